// InputMapper.h -- turns SDL events (keyboard, mouse, game controllers, touch) into the platform input
// layer's axes and buttons, and hands clicks and taps on the UI to the UI system's pointer routing.
#pragma once

#include <SDL.h>

#include <map>
#include <set>
#include <string>

#include "engine/math/Vec.h"
#include "frontend/Settings.h"

namespace engine {
class World;
class Button;
}  // namespace engine

namespace frontend {

// Action to key name before the settings' overrides (movement keys are the MoveForward/Back/Left/Right actions).
const std::map<std::string, std::string>& defaultBindings();

class InputMapper {
  public:
    explicit InputMapper(engine::World& world, const Settings& settings = {});

    void setScreen(int width, int height) { screen_ = {static_cast<float>(width), static_cast<float>(height)}; }
    // Framebuffer pixels per window point for mouse positions (above 1 on high-density displays).
    void setPointScale(float scale) { pointScale_ = scale > 0 ? scale : 1.0f; }
    // Captured: the mouse looks and fires; free: it points at the UI. Only play with nothing open (the input
    // layer's pointer-lock wish) takes it, on a click on the world; Esc frees it.
    bool mouseCaptured() const { return captured_; }
    void setMouseCaptured(bool on) {
        captured_ = on;
        lockLost_ = false;
    }
    // Once per frame after the events: a screen, pause or pop-up that opened frees the mouse at once, and when
    // play goes on again (RESUME) the mouse is taken back if that screen was what freed it.
    void syncPointerLock();

    void handle(const SDL_Event& e);
    // Per-frame work: the right stick turns the view by its deflection times the frame time.
    void frame(float realDelta);
    // Lets go of everything (focus lost): no key stays held while the player is elsewhere.
    void releaseAll();

    // Buttons currently held down by a pointer, for the pressed tint.
    std::set<const engine::Button*> pressedButtons() const;
    // The key or button an action is on, after the settings' overrides.
    const std::map<int, std::string>& keyBindings() const { return keys_; }

  private:
    struct Finger {
        enum class Role { Ui, Stick, Look } role;
        engine::Vec2 origin;
        engine::Vec2 last;
        const engine::Button* button = nullptr;
    };
    void key(SDL_Scancode code, bool down);
    // The last input decides whether the on-screen touch controls are shown: a touch shows them, a mouse, key
    // or pad hides them.
    void usedTouch(bool touch);
    void releaseMouseActions();
    void action(const std::string& name, bool down);
    void updateMoveAxes();
    void uiDown(engine::Vec2 point, int pointerId, const engine::Button** pressed);
    engine::Vec2 toScreen(int x, int y) const {
        return {static_cast<float>(x) * pointScale_, screen_.y - static_cast<float>(y) * pointScale_};
    }

    engine::World& world_;
    float mouseSensitivity_;
    float touchSensitivity_;
    engine::Vec2 screen_{1280, 720};
    float pointScale_ = 1.0f;
    bool captured_ = false;
    // The game took the mouse back (a screen opened) while it was captured.
    bool lockLost_ = false;
    std::map<int, std::string> keys_;        // scancode -> action
    std::map<int, std::string> mouseKeys_;   // SDL mouse button -> action
    std::set<std::string> moveHeld_;
    // Movement keys pressed since the last frame(); those of them already let go (tapped_), and the taps of the
    // gap before, held through one frame and let go at the next frame() (tapDue_).
    std::set<std::string> pressedSinceFrame_, tapped_, tapDue_;
    bool uiMouseDown_ = false;
    const engine::Button* mousePressed_ = nullptr;
    std::map<SDL_FingerID, Finger> fingers_;
    engine::Vec2 rightStick_;
    engine::Vec2 leftStick_;
    bool leftTrigger_ = false, rightTrigger_ = false;
};

}  // namespace frontend
