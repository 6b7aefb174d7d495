// UiRenderer.h -- draws the screen-space canvases over the 3-D picture (images with fills, texts, sliders,
// buttons with their pressed and disabled tints, clipped scroll views), floating combat text and the
// developer overlay, batched by texture.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBox.h"

namespace engine {
class World;
class GameObject;
class Button;
}  // namespace engine

namespace frontend {

class FontAtlas;
class PictureLibrary;

// Triangles (x, y pairs, three points each) covering `fill` of `box` clockwise from the top centre, as a
// Radial360 image shows it.
std::vector<engine::Vec2> radialFillTriangles(const engine::UiBox& box, float fill);

class UiRenderer {
  public:
    UiRenderer(PictureLibrary& pictures, FontAtlas& font);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    bool create(std::string* error = nullptr);
    // Buttons held down right now (drawn with the pressed tint).
    void setPressed(std::set<const engine::Button*> pressed) { pressed_ = std::move(pressed); }

    // Canvases and combat text of the world, on a `width` x `height` framebuffer.
    void render(engine::World& world, int width, int height);

    // ---- immediate drawing in screen pixels (origin bottom-left), flushed by end() --------------------------
    void begin(int width, int height);
    void rect(const engine::UiBox& box, engine::Color color, unsigned texture = 0);
    // Draws `text` inside `box` with the alignment; wraps at the box's width when `wrap`.
    void text(std::string_view text, const engine::UiBox& box, float px, engine::Color color, bool bold,
              engine::TextAlignment alignment, bool wrap = true);
    void end();
    int drawCalls() const { return drawCalls_; }

  private:
    struct Clip {
        bool on = false;
        engine::UiBox box;
    };
    void drawObject(engine::GameObject& o, engine::Vec2 screen, Clip clip);
    void drawCombatText(engine::World& world, engine::Vec2 screen);
    void vertex(float x, float y, float u, float v, engine::Color c);
    void useTexture(unsigned texture);
    void setClip(const Clip& clip);
    void flush();

    PictureLibrary& pictures_;
    FontAtlas& font_;
    std::set<const engine::Button*> pressed_;
    unsigned program_ = 0, vao_ = 0, vbo_ = 0;
    std::size_t capacity_ = 0;
    std::vector<float> verts_;
    unsigned texture_ = 0;
    Clip clip_;
    int width_ = 0, height_ = 0;
    int drawCalls_ = 0;
    // This pass leaves out the on-screen touch controls (the player is on a mouse, keys or a pad).
    bool hideTouchControls_ = false;
};

}  // namespace frontend
