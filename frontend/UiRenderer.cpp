// UiRenderer.cpp -- canvas traversal, image fills, text layout and the 2-D batcher.
#include "frontend/UiRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "frontend/FontAtlas.h"
#include "frontend/GlUtil.h"
#include "frontend/PictureLibrary.h"
#include "platform/effects/CombatText.h"

namespace frontend {

using engine::Color;
using engine::UiBox;
using engine::Vec2;

namespace {

// Gathers coloured, textured triangles in one float list and sends it to OpenGL when the texture
// or the clip box changes, so the order of calls is the order of painting. render() brackets a
// frame with begin() and end(), draws combat text first, then walks the root canvases depth first,
// so children cover their parents. Shapes call useTexture() before adding vertices, because the
// pending list belongs to a single texture. create() has to succeed before the first begin().
const char* kVertex = R"(#version 330 core
layout(location=0) in vec2 aPos;
layout(location=1) in vec2 aUv;
layout(location=2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv; out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
})";

// The texel is multiplied by the vertex colour, so a plain rectangle needs just a white texture
// and no second program.
const char* kFragment = R"(#version 330 core
in vec2 vUv; in vec4 vColor;
uniform sampler2D uTex;
out vec4 frag;
void main() { frag = texture(uTex, vUv) * vColor; })";

// Unity-like tints for a button's own graphic.
constexpr Color kPressedTint{0.78f, 0.78f, 0.78f, 1.0f};
constexpr Color kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};

// Point on the border of the unit square [-1, 1]^2 in direction `a` (radians, 0 = up, clockwise).
Vec2 squarePoint(float a) {
    const Vec2 d{std::sin(a), std::cos(a)};
    // Dividing by the larger component pushes the circle point out to the square's edge: at 45
    // degrees (0.707, 0.707) becomes (1, 1). Sine and cosine are never both near zero, so m stays
    // at about 0.7 or more.
    const float m = std::max(std::fabs(d.x), std::fabs(d.y));
    return d / m;
}

}  // namespace

std::vector<Vec2> radialFillTriangles(const UiBox& box, float fill) {
    std::vector<Vec2> out;
    fill = std::clamp(fill, 0.0f, 1.0f);
    if (fill <= 0) return out;
    // A fill of 0.25 gives a quarter turn, which ends at the middle of the right edge.
    const float total = fill * 2.0f * engine::kPi;
    // Angles every 1/64 turn plus the square's corners, so the fan follows the rectangle exactly.
    std::vector<float> angles;
    constexpr int kSteps = 64;
    for (int i = 0; i <= kSteps; ++i) {
        const float a = 2.0f * engine::kPi * static_cast<float>(i) / kSteps;
        // The end angle is left out here because it is added once below; at a full fill the last
        // step is therefore dropped too.
        if (a >= total) break;
        angles.push_back(a);
    }
    for (int k = 0; k < 4; ++k) {
        const float corner = engine::kPi * (0.25f + 0.5f * static_cast<float>(k));
        if (corner < total) angles.push_back(corner);
    }
    angles.push_back(total);
    // The corners were appended after the steps, and the fan joins neighbouring entries, so the
    // list has to be in order.
    std::sort(angles.begin(), angles.end());
    const Vec2 c = box.center(), half = box.size() * 0.5f;
    auto at = [&](float a) {
        // Each axis is scaled by its own half size, so the square's corners land on the box's
        // corners even when it is not square: in a 200 x 100 box, 45 degrees reaches (100, 50)
        // from the centre.
        const Vec2 p = squarePoint(a);
        return Vec2{c.x + p.x * half.x, c.y + p.y * half.y};
    };
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        // The corners fall on steps 8, 24, 40 and 56 as well, give or take rounding, so this drops
        // the empty slivers between such twins.
        if (angles[i + 1] - angles[i] < 1e-6f) continue;
        out.insert(out.end(), {c, at(angles[i]), at(angles[i + 1])});
    }
    return out;
}

UiRenderer::UiRenderer(PictureLibrary& pictures, FontAtlas& font) : pictures_(pictures), font_(font) {}

// Names still at zero are skipped, so destruction also works after a create() that failed early.
// The GL context must still be current.
UiRenderer::~UiRenderer() {
    if (program_) glDeleteProgram(program_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
}

bool UiRenderer::create(std::string* error) {
    program_ = compileProgram(kVertex, kFragment, error);
    if (!program_) return false;
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    // A vertex is eight floats, 32 bytes: position at 0, texture coordinates at 8, colour at 16.
    // vertex() must write them in the same order, and flush() counts on eight per vertex.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 32, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(8));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(16));
    glBindVertexArray(0);
    if (!font_.loaded() && !font_.load(error)) return false;
    return true;
}

void UiRenderer::begin(int width, int height) {
    width_ = width;
    height_ = height;
    drawCalls_ = 0;
    verts_.clear();
    texture_ = 0;
    // setClip() skips changes that match clip_, so this reset has to go together with switching
    // the scissor test off below.
    clip_ = {};
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // Alpha takes the source at full weight: a half-transparent shape over an opaque pixel leaves
    // 0.5 + 0.5 = 1, where the colour factors would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniform2f(uniformLocation(program_, "uScreen"), static_cast<float>(width), static_cast<float>(height));
    glUniform1i(uniformLocation(program_, "uTex"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
}

void UiRenderer::end() {
    // The last batch must go out while blending, scissor and vertex array are still set for it.
    flush();
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glBindVertexArray(0);
}

void UiRenderer::flush() {
    if (verts_.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    if (verts_.size() > capacity_) {
        // Capacity counts floats and doubles the need, so 600 floats reserve 1200 and slightly
        // larger batches later reuse the buffer.
        capacity_ = verts_.size() * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(float)), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(verts_.size() * sizeof(float)), verts_.data());
    glBindTexture(GL_TEXTURE_2D, texture_ ? texture_ : pictures_.white());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts_.size() / 8));
    ++drawCalls_;
    verts_.clear();
}

void UiRenderer::useTexture(unsigned texture) {
    // Zero is turned into the white texture before comparing, so plain rectangles in a row share
    // one batch.
    if (texture == 0) texture = pictures_.white();
    if (texture != texture_) {
        // flush() binds texture_, so the waiting triangles must be drawn before it changes.
        flush();
        texture_ = texture;
    }
}

void UiRenderer::setClip(const Clip& clip) {
    // When both clips are off their boxes don't matter, and an unchanged clip keeps the batch
    // going.
    if (clip.on == clip_.on && (!clip.on || (clip.box.min == clip_.box.min && clip.box.max == clip_.box.max)))
        return;
    // Waiting triangles were added under the old clip and must be drawn with it.
    flush();
    clip_ = clip;
    if (!clip.on) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    // Rounding outward keeps partly covered pixels: 10.4 to 20.2 becomes 10 to 21, a width of 11.
    const int x0 = static_cast<int>(std::floor(clip.box.min.x)), y0 = static_cast<int>(std::floor(clip.box.min.y));
    const int x1 = static_cast<int>(std::ceil(clip.box.max.x)), y1 = static_cast<int>(std::ceil(clip.box.max.y));
    // OpenGL rejects negative sizes; a zero size hides everything instead.
    glScissor(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
}

void UiRenderer::vertex(float x, float y, float u, float v, Color c) {
    verts_.insert(verts_.end(), {x, y, u, v, c.r, c.g, c.b, c.a});
}

void UiRenderer::rect(const UiBox& b, Color c, unsigned texture) {
    useTexture(texture);
    vertex(b.min.x, b.min.y, 0, 0, c);
    vertex(b.max.x, b.min.y, 1, 0, c);
    vertex(b.max.x, b.max.y, 1, 1, c);
    vertex(b.min.x, b.min.y, 0, 0, c);
    vertex(b.max.x, b.max.y, 1, 1, c);
    vertex(b.min.x, b.max.y, 0, 1, c);
}

void UiRenderer::text(std::string_view s, const UiBox& box, float px, Color color, bool bold,
                      engine::TextAlignment alignment, bool wrap) {
    if (s.empty() || px <= 0.5f) return;
    useTexture(font_.texture());
    const auto lines = font_.wrapLines(s, px, bold, box.size().x, wrap);
    const float lh = font_.lineHeight(px);
    const float total = lh * static_cast<float>(lines.size());
    const int a = static_cast<int>(alignment);
    // The alignment values run in rows of three from top left, so 5 gives row 1, column 2: middle
    // height, right edge.
    const int row = a / 3, col = a % 3;
    float top = box.max.y;
    // Three 20-pixel lines in a box from 0 to 100 start at 50 + 30 = 80. Text taller than the box
    // spills out evenly above and below.
    if (row == 1) top = box.center().y + total * 0.5f;
    if (row == 2) top = box.min.y + total;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const TextLine& l = lines[i];
        float x = box.min.x;
        if (col == 1) x = box.center().x - l.width * 0.5f;
        if (col == 2) x = box.max.x - l.width;
        // Whole pixels keep small labels crisp.
        x = std::round(x);
        const float baseline = std::round(top - static_cast<float>(i) * lh - font_.ascent(px));
        float pen = x;
        // decodeUtf8() moves k past the character it read, which is why the loop has no step of
        // its own.
        for (std::size_t k = 0; k < l.text.size();) {
            const char32_t ch = FontAtlas::decodeUtf8(l.text, k);
            GlyphQuad q;
            if (font_.glyph(ch, bold, px, pen, q)) {
                // Glyph y grows downward from the baseline; the screen's grows upward.
                const float y0 = baseline - q.y1, y1 = baseline - q.y0;
                // The lower screen edge takes v1, since the flip above swapped top and bottom.
                vertex(q.x0, y0, q.u0, q.v1, color);
                vertex(q.x1, y0, q.u1, q.v1, color);
                vertex(q.x1, y1, q.u1, q.v0, color);
                vertex(q.x0, y0, q.u0, q.v1, color);
                vertex(q.x1, y1, q.u1, q.v0, color);
                vertex(q.x0, y1, q.u0, q.v0, color);
            }
            // The pen moves on even when there was no quad to draw, so such characters still take
            // up their width.
            pen += font_.advance(ch, bold, px);
        }
    }
}

// Canvases with equal sortOrder keep the order in which the world lists them.
void UiRenderer::render(engine::World& world, int width, int height) {
    begin(width, height);
    const Vec2 screen{static_cast<float>(width), static_cast<float>(height)};
    std::vector<engine::Canvas*> canvases;
    for (engine::Canvas* c : world.findObjectsOfType<engine::Canvas>())
        // Canvases under another canvas are drawn as part of it; a canvas inside a plain object (a HUD
        // template's root, say) is drawn on its own.
        if (c->isActiveAndEnabled() && c->isScreenSpace() &&
            !(c->gameObject()->parent() && c->gameObject()->parent()->getComponentInParent<engine::Canvas>()))
            canvases.push_back(c);
    // Nested canvases draw with their root; only roots are listed, ordered as hit-testing orders them.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const engine::Canvas* a, const engine::Canvas* b) { return a->sortOrder < b->sortOrder; });
    // Drawn before the canvases, so the interface covers the floating numbers.
    drawCombatText(world, screen);
    const engine::UiSystem* ui = world.findSystem<engine::UiSystem>();
    // Without a UiSystem the touch controls are drawn.
    hideTouchControls_ = ui && !ui->touchControlsShown();
    for (engine::Canvas* c : canvases) drawObject(*c->gameObject(), screen, {});
    end();
}

// Each early return leaves out the whole subtree. The clip is passed by value, so a scroll view's
// narrower box ends with its own children.
void UiRenderer::drawObject(engine::GameObject& o, Vec2 screen, Clip clip) {
    if (!o.activeInHierarchy()) return;
    if (hideTouchControls_ && engine::UiSystem::isTouchControl(o)) return;
    const engine::UiLayout layout = engine::UiRect::layoutOf(o, screen);
    if (!layout.valid()) return;
    const UiBox box = layout.screenBox();
    // Set again for each object, because a sibling's subtree may have left a narrower clip behind.
    setClip(clip);

    Color tint = Color::white;
    if (const auto* b = o.getComponent<engine::Button>()) {
        // Disabled wins over pressed. The tint covers this object's own graphics; children start
        // again from white.
        if (!b->canClick()) tint = kDisabledTint;
        else if (pressed_.count(b)) tint = kPressedTint;
    }
    const auto* slider = o.getComponent<engine::Slider>();
    for (auto& comp : o.components()) {
        if (!comp->enabled()) continue;
        if (comp->is<engine::Image>()) {
            const auto* img = static_cast<const engine::Image*>(comp.get());
            const Color c = img->color * tint;
            const unsigned tex = pictures_.texture(img->displayedPicture());
            const float fill = img->fillAmount();
            switch (img->fillMethod) {
                case engine::FillMethod::None: rect(box, c, tex); break;
                case engine::FillMethod::Horizontal:
                case engine::FillMethod::Vertical: {
                    if (fill <= 0) break;
                    const bool h = img->fillMethod == engine::FillMethod::Horizontal;
                    UiBox part = box;
                    if (h) part.max.x = box.min.x + box.size().x * fill;
                    else part.max.y = box.min.y + box.size().y * fill;
                    useTexture(tex);
                    // The picture is cropped, not squeezed: at fill 0.25 a 200-pixel box shows 50
                    // pixels with the picture's left quarter.
                    const float u = h ? fill : 1.0f, v = h ? 1.0f : fill;
                    vertex(part.min.x, part.min.y, 0, 0, c);
                    vertex(part.max.x, part.min.y, u, 0, c);
                    vertex(part.max.x, part.max.y, u, v, c);
                    vertex(part.min.x, part.min.y, 0, 0, c);
                    vertex(part.max.x, part.max.y, u, v, c);
                    vertex(part.min.x, part.max.y, 0, v, c);
                    break;
                }
                case engine::FillMethod::Radial360: {
                    useTexture(tex);
                    const Vec2 size = box.size();
                    for (const Vec2& p : radialFillTriangles(box, fill)) {
                        // Coordinates follow the position in the box, so the picture stays still
                        // while the fan opens; a box of no width would divide by zero.
                        const float u = size.x > 0 ? (p.x - box.min.x) / size.x : 0;
                        const float v = size.y > 0 ? (p.y - box.min.y) / size.y : 0;
                        vertex(p.x, p.y, u, v, c);
                    }
                    break;
                }
            }
        } else if (comp->is<engine::Text>()) {
            const auto* t = static_cast<const engine::Text*>(comp.get());
            const float px = static_cast<float>(t->fontSize) * layout.pixelScale().y;
            text(t->shownText(), box, px, t->color * tint, t->bold, t->alignment);
        }
    }
    // Sliders draw their own groove, fill and knob over whatever picture their object has, so a value is
    // always visible; their children (caption, value label) draw on top.
    if (slider && slider->enabled()) {
        const float t = slider->normalizedValue();
        const float hgt = box.size().y;
        // The groove takes 30% of the height and the knob 90%: 12 and 36 pixels for a 40-pixel
        // slider.
        UiBox track{{box.min.x, box.center().y - hgt * 0.15f}, {box.max.x, box.center().y + hgt * 0.15f}};
        rect(track, Color{0.15f, 0.15f, 0.18f, 0.9f} * tint);
        UiBox filled = track;
        filled.max.x = track.min.x + track.size().x * t;
        rect(filled, Color{0.35f, 0.7f, 1.0f, 1.0f} * tint);
        // The knob is centred on the end of the fill, so at either extreme half of it reaches past
        // the box.
        const float kx = track.min.x + track.size().x * t, r = hgt * 0.45f;
        rect({{kx - r, box.center().y - r}, {kx + r, box.center().y + r}}, Color::white * tint,
             pictures_.texture("circle"));
    }
    // Applies to the children alone, as the object's own graphics are already queued under the
    // incoming clip.
    if (o.getComponent<engine::ScrollRect>()) {
        if (clip.on) {
            clip.box.min = engine::max(clip.box.min, box.min);
            // Nested views intersect. If 0 to 100 meets 120 to 200, the maximum is raised to 120,
            // giving an empty box, not an inverted one.
            clip.box.max = engine::max(engine::min(clip.box.max, box.max), clip.box.min);
        } else {
            clip = {true, box};
        }
    }
    for (const auto& child : o.children()) drawObject(*child, screen, clip);
}

void UiRenderer::drawCombatText(engine::World& world, Vec2 screen) {
    const auto* texts = world.findSystem<platform::CombatText>();
    engine::Camera* cam = engine::Camera::main(world);
    if (!texts || !cam || texts->texts().empty()) return;
    // Set on the camera itself before projecting, so the points match this framebuffer's shape.
    cam->aspect = screen.y > 0 ? screen.x / screen.y : 1;
    const float scale = screen.y / 720.0f;
    for (const platform::FloatingText& t : texts->texts()) {
        const engine::Vec3 v = cam->worldToViewportPoint(t.position);
        // Points at or behind the near plane have no sensible place on the screen.
        if (v.z <= cam->nearClip) continue;
        const Vec2 at{v.x * screen.x, v.y * screen.y};
        // Sizes are relative to a 720-pixel height: size 1 is 26 pixels there and 39 at 1080.
        const float px = 26.0f * t.size * scale;
        Color c = t.color;
        c.a *= t.alpha();
        // The box serves to centre the text on the point; wrapping is off, so longer text simply
        // runs past its sides.
        const UiBox box{{at.x - 200, at.y - px}, {at.x + 200, at.y + px}};
        // A dark copy underneath keeps the number readable on bright walls.
        text(t.text, {box.min + Vec2{2, -2}, box.max + Vec2{2, -2}}, px, Color{0, 0, 0, c.a * 0.6f},
             t.style == platform::CombatTextStyle::Critical, engine::TextAlignment::MiddleCenter, false);
        text(t.text, box, px, c, t.style == platform::CombatTextStyle::Critical, engine::TextAlignment::MiddleCenter,
             false);
    }
}

}  // namespace frontend
