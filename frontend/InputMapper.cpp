// InputMapper.cpp -- default bindings and the event translation.
#include "frontend/InputMapper.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "platform/input/InputLayer.h"

namespace frontend {

namespace {

// Actions the movement keys drive as axes rather than buttons.
constexpr const char* kMoveActions[] = {"MoveForward", "MoveBack", "MoveLeft", "MoveRight"};

}  // namespace

// Turns SDL events into named actions, axis values and UI pointer calls. The constructor resolves
// action-to-key names into lookup maps, and handle() then routes each event: movement actions
// gather in moveHeld_ and are merged with the left stick by updateMoveAxes(), other actions press
// or release an entry in an input table, and clicks and touches on a control go to the UI system.
// frame() belongs after a frame's events, because it ends short taps and applies the stored
// right-stick deflection. The captured_ flag decides whether the mouse looks and fires or points
// at the UI, and syncPointerLock() keeps it in step with the game.
const std::map<std::string, std::string>& defaultBindings() {
    static const std::map<std::string, std::string> b{
        {"MoveForward", "W"},     {"MoveBack", "S"},         {"MoveLeft", "A"},     {"MoveRight", "D"},
        {"Jump", "Space"},        {"Crouch", "C"},           {"Run1", "Left Shift"}, {"Reload", "R"},
        {"ThrowGrenade", "G"},    {"Melee", "V"},            {"Inventory", "Tab"},  {"Fire1", "Mouse Left"},
        {"Aim", "Mouse Right"}};
    return b;
}

namespace {

// Rescales what lies beyond the dead zone so output starts at 0 at the edge instead of jumping to
// 0.18, and still reaches 1 at full deflection. For example 0.59 gives (0.59 - 0.18) / 0.82 = 0.5,
// and -0.59 gives -0.5.
float deadzone(float v) {
    constexpr float kDead = 0.18f;
    if (std::fabs(v) < kDead) return 0;
    return (v - std::copysign(kDead, v)) / (1 - kDead);
}

// Sint16 reaches -32768, which divided by 32767 falls just below -1, hence the clamp.
float stickValue(Sint16 raw) {
    return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
}

}  // namespace

InputMapper::InputMapper(engine::World& world, const Settings& settings)
    : world_(world), mouseSensitivity_(settings.mouseSensitivity), touchSensitivity_(settings.touchSensitivity) {
    // Settings replace defaults by action name, so an action has one key, and actions absent from
    // the defaults are bound too.
    std::map<std::string, std::string> bindings = defaultBindings();
    for (const auto& [action, keyName] : settings.bindings) bindings[action] = keyName;
    // The map iterates in action-name order and a later assignment overwrites an earlier one. If
    // Crouch and Jump are both set to Space, Jump gets the key.
    for (const auto& [action, keyName] : bindings) {
        // Mouse buttons are matched by name first, because SDL's scancode lookup knows only
        // keyboard keys and would report them as unknown.
        if (keyName == "Mouse Left") mouseKeys_[SDL_BUTTON_LEFT] = action;
        else if (keyName == "Mouse Right") mouseKeys_[SDL_BUTTON_RIGHT] = action;
        else if (keyName == "Mouse Middle") mouseKeys_[SDL_BUTTON_MIDDLE] = action;
        else if (const SDL_Scancode code = SDL_GetScancodeFromName(keyName.c_str()); code != SDL_SCANCODE_UNKNOWN)
            keys_[code] = action;
        else engine::log().warning("Unknown key \"" + keyName + "\" bound to " + action);
    }
    // Arrow keys steer the device table's own axes too (the weapon wheel).
    keys_.emplace(SDL_SCANCODE_UP, "MoveForward");
    // emplace() leaves an existing entry alone, so an arrow key that the settings gave to another
    // action keeps that action.
    keys_.emplace(SDL_SCANCODE_DOWN, "MoveBack");
    keys_.emplace(SDL_SCANCODE_LEFT, "MoveLeft");
    keys_.emplace(SDL_SCANCODE_RIGHT, "MoveRight");
}

// Single entry point for keys, mouse buttons, triggers and pad buttons. Movement names change the
// held set and recompute the axes; other names go straight to a table as press or release.
void InputMapper::action(const std::string& name, bool down) {
    auto& layer = platform::InputLayer::of(world_);
    if (std::find(std::begin(kMoveActions), std::end(kMoveActions), name) != std::end(kMoveActions)) {
        if (down) {
            moveHeld_.insert(name);
            // Remembers that the press is newer than the last frame(), which is how the release
            // below tells a short tap from a key held across a frame.
            pressedSinceFrame_.insert(name);
        } else if (pressedSinceFrame_.count(name)) {
            // Down and up between two frames: held through the coming frame, so a tap still moves once.
            tapped_.insert(name);
        } else {
            // The press was already seen by a frame, so the release takes effect at once and no
            // delayed release is left pending.
            moveHeld_.erase(name);
            tapDue_.erase(name);
        }
        updateMoveAxes();
        return;
    }
    // Inventory is the one button that goes to the device table; the other non-movement actions go
    // to the touch table.
    platform::InputTable& table = name == "Inventory" ? layer.device() : layer.touch();
    if (down) table.press(name);
    else table.release(name);
}

void InputMapper::updateMoveAxes() {
    auto& layer = platform::InputLayer::of(world_);
    // Opposite keys cancel out, and keys add to the stick before clamping: MoveRight with the
    // stick at 0.5 gives 1.5, clamped to 1.
    const float h = std::clamp((moveHeld_.count("MoveRight") ? 1.0f : 0.0f) - (moveHeld_.count("MoveLeft") ? 1.0f : 0.0f) +
                                   leftStick_.x, -1.0f, 1.0f);
    const float v = std::clamp((moveHeld_.count("MoveForward") ? 1.0f : 0.0f) - (moveHeld_.count("MoveBack") ? 1.0f : 0.0f) +
                                   leftStick_.y, -1.0f, 1.0f);
    // While a finger steers, its deflection owns the touch table's axes. Writing the key and pad
    // values there would overwrite it, so only the device table is updated.
    bool stickFinger = false;
    for (const auto& [id, f] : fingers_) stickFinger |= f.role == Finger::Role::Stick;
    if (!stickFinger) {
        layer.touch().setAxis("Horizontal", h);
        layer.touch().setAxis("Vertical", v);
    }
    layer.device().setAxis("Horizontal", h);
    layer.device().setAxis("Vertical", v);
}

void InputMapper::usedTouch(bool touch) {
    world_.system<engine::UiSystem>().setTouchControlsShown(touch);
    // Fingers have no cursor to hide; a captured mouse would only swallow the next click.
    if (touch && captured_) {
        // Must come before the mouse is freed: once captured_ is false, button releases take the
        // UI path in handle() and no longer reach action(), so a held Fire1 would stay down.
        releaseMouseActions();
        setMouseCaptured(false);
    }
}

// Releases every mouse-bound action whether or not it is held, since no record is kept of which
// mouse buttons are down.
void InputMapper::releaseMouseActions() {
    for (const auto& [button, name] : mouseKeys_) action(name, false);
}

void InputMapper::syncPointerLock() {
    const bool wanted = platform::InputLayer::of(world_).pointerLockWanted();
    if (captured_ && !wanted) {
        releaseMouseActions();
        captured_ = false;
        // Marks a loss caused by the game. Esc and touch go through setMouseCaptured(), which
        // clears this flag, so the branch below does not undo those.
        lockLost_ = true;
    } else if (lockLost_ && wanted) {
        lockLost_ = false;
        // With touch controls on screen the mouse stays free. The flag is spent either way, so
        // taking the mouse then needs a new click on the world.
        captured_ = !world_.system<engine::UiSystem>().touchControlsShown();
    }
}

void InputMapper::key(SDL_Scancode code, bool down) {
    // Escape is handled before the binding lookup, so an action bound to it does not fire. Its
    // release is swallowed as well.
    if (code == SDL_SCANCODE_ESCAPE) {
        if (down) {
            setMouseCaptured(false);
            releaseAll();
        }
        return;
    }
    if (auto it = keys_.find(code); it != keys_.end()) action(it->second, down);
}

// Reports the button to tint, or null if the hit is not a clickable button. The hit test runs
// before pointerDown(), so the result is what lay under the pointer before the UI reacted to the
// press.
void InputMapper::uiDown(engine::Vec2 point, int pointerId, const engine::Button** pressed) {
    auto& ui = world_.system<engine::UiSystem>();
    const engine::UiHit hit = ui.hitTest(point, screen_);
    if (pressed) *pressed = hit.button && hit.button->canClick() ? hit.button : nullptr;
    ui.pointerDown(point, screen_, pointerId);
}

void InputMapper::handle(const SDL_Event& e) {
    auto& layer = platform::InputLayer::of(world_);
    auto& ui = world_.system<engine::UiSystem>();
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.type == SDL_KEYDOWN) usedTouch(false);
            // Held, Backspace keeps erasing like in any text box.
            if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_BACKSPACE && ui.eraseText()) break;
            // Repeats must not reach action(): a repeat would mark a long-held movement key as
            // freshly pressed, and a release in the same frame would then be treated as a tap and
            // held one frame longer.
            if (e.key.repeat) break;
            key(e.key.keysym.scancode, e.type == SDL_KEYDOWN);
            break;
        case SDL_TEXTINPUT:
            ui.typeText(e.text.text);
            break;
        case SDL_MOUSEMOTION:
            // SDL also sends touches as synthetic mouse events. Taking them here would process a
            // finger twice and hide the touch controls it had just shown.
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            usedTouch(false);
            if (captured_) {
                layer.addAxisDelta("Mouse X", static_cast<float>(e.motion.xrel) * mouseSensitivity_);
                // SDL's yrel grows downwards, so it is negated to make an upward movement
                // positive.
                layer.addAxisDelta("Mouse Y", -static_cast<float>(e.motion.yrel) * mouseSensitivity_);
            } else if (uiMouseDown_) {
                // A free mouse sends moves only while a press that began on the UI is still down.
                ui.pointerMove(toScreen(e.motion.x, e.motion.y), screen_, 0);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (down) usedTouch(false);
            const engine::Vec2 p = toScreen(e.button.x, e.button.y);
            if (!captured_) {
                if (down && e.button.button == SDL_BUTTON_LEFT) {
                    if (ui.hitTest(p, screen_).target) {
                        uiMouseDown_ = true;
                        uiDown(p, 0, &mousePressed_);
                    } else if (layer.pointerLockWanted()) {
                        // A click on the world (not on a control) during play takes the mouse for looking
                        // around; on a menu or a screen it does nothing, so every button still works.
                        setMouseCaptured(true);
                    }
                } else if (!down && e.button.button == SDL_BUTTON_LEFT && uiMouseDown_) {
                    // The release goes to the UI wherever the cursor is now, so a press that began
                    // on a control always gets its matching pointerUp().
                    uiMouseDown_ = false;
                    mousePressed_ = nullptr;
                    ui.pointerUp(p, screen_, 0);
                }
                break;
            }
            // Reached only while captured. The press that took the mouse broke out above, so that
            // click does not itself trigger an action.
            if (auto it = mouseKeys_.find(e.button.button); it != mouseKeys_.end()) action(it->second, down);
            break;
        }
        case SDL_FINGERDOWN: {
            // Shown before the hit-test, so the first touch can land on a control that was hidden.
            usedTouch(true);
            // SDL gives finger positions as 0 to 1 from the top left, while screen points here
            // count up from the bottom. On a 720-high screen y = 0.25 becomes 540.
            const engine::Vec2 p{e.tfinger.x * screen_.x, (1 - e.tfinger.y) * screen_.y};
            // The offset keeps finger ids apart from the mouse, which is pointer 0. Motion, lift
            // and releaseAll() must compute the id the same way for the UI to match them to this
            // press.
            const int id = 1000 + static_cast<int>(e.tfinger.fingerId & 0xFFFF);
            // The role is settled here and lasts until the finger lifts: a control wins, then the
            // left half of the screen steers, and the rest looks around. Sliding across the middle
            // does not change it.
            Finger f{Finger::Role::Look, p, p, nullptr};
            if (ui.hitTest(p, screen_).target) {
                f.role = Finger::Role::Ui;
                uiDown(p, id, &f.button);
            } else if (p.x < screen_.x * 0.5f) {
                f.role = Finger::Role::Stick;
            }
            fingers_[e.tfinger.fingerId] = f;
            break;
        }
        case SDL_FINGERMOTION: {
            auto it = fingers_.find(e.tfinger.fingerId);
            // releaseAll() forgets fingers that may still be on the glass; their later events end
            // here until they touch down again.
            if (it == fingers_.end()) break;
            Finger& f = it->second;
            const engine::Vec2 p{e.tfinger.x * screen_.x, (1 - e.tfinger.y) * screen_.y};
            const int id = 1000 + static_cast<int>(e.tfinger.fingerId & 0xFFFF);
            if (f.role == Finger::Role::Ui) {
                ui.pointerMove(p, screen_, id);
            } else if (f.role == Finger::Role::Stick) {
                // Full deflection at an eighth of the screen's height from where the thumb landed.
                const float radius = std::max(screen_.y * 0.125f, 1.0f);
                engine::Vec2 d = (p - f.origin) / radius;
                // Caps the length rather than each axis, so a long diagonal drag keeps its
                // direction.
                if (d.length() > 1) d = d.normalized();
                layer.touch().setAxis("Horizontal", d.x);
                layer.touch().setAxis("Vertical", d.y);
            } else {
                // Only the movement since the previous event counts. The y axis was flipped above,
                // so unlike the mouse delta it needs no negation.
                const engine::Vec2 d = p - f.last;
                layer.addAxisDelta("Mouse X", d.x * touchSensitivity_);
                layer.addAxisDelta("Mouse Y", d.y * touchSensitivity_);
            }
            f.last = p;
            break;
        }
        case SDL_FINGERUP: {
            auto it = fingers_.find(e.tfinger.fingerId);
            if (it == fingers_.end()) break;
            const engine::Vec2 p{e.tfinger.x * screen_.x, (1 - e.tfinger.y) * screen_.y};
            const Finger::Role role = it->second.role;
            // Erased before updateMoveAxes(), which would otherwise still find a stick finger and
            // leave the touch axes at their last deflection. Once it is gone they fall back to
            // keys and pad.
            fingers_.erase(it);
            if (role == Finger::Role::Ui) ui.pointerUp(p, screen_, 1000 + static_cast<int>(e.tfinger.fingerId & 0xFFFF));
            else if (role == Finger::Role::Stick) updateMoveAxes();
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            const float v = stickValue(e.caxis.value);
            // Only a deflection past the dead zone counts as use, so a drifting stick does not
            // hide the touch controls.
            if (deadzone(v) != 0) usedTouch(false);
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX: leftStick_.x = deadzone(v); updateMoveAxes(); break;
                // SDL reports a stick pushed up as negative, hence the minus sign here and for the
                // right stick.
                case SDL_CONTROLLER_AXIS_LEFTY: leftStick_.y = -deadzone(v); updateMoveAxes(); break;
                // Only stored: a stick held still sends no further events, so frame() turns the
                // view from this value.
                case SDL_CONTROLLER_AXIS_RIGHTX: rightStick_.x = deadzone(v); break;
                case SDL_CONTROLLER_AXIS_RIGHTY: rightStick_.y = -deadzone(v); break;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: {
                    const bool right = e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
                    bool& held = right ? rightTrigger_ : leftTrigger_;
                    // Separate press and release points so a trigger resting mid-way does not chatter.
                    const bool now = held ? v > 0.3f : v > 0.5f;
                    if (now != held) {
                        held = now;
                        action(right ? "Fire1" : "Aim", now);
                    }
                    break;
                }
                default: break;
            }
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            if (down) usedTouch(false);
            // Pad buttons map to fixed action names; the settings' bindings affect only keys and
            // mouse buttons. A button without a name is ignored.
            const char* name = nullptr;
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_A: name = "Jump"; break;
                case SDL_CONTROLLER_BUTTON_B: name = "Crouch"; break;
                case SDL_CONTROLLER_BUTTON_X: name = "Reload"; break;
                case SDL_CONTROLLER_BUTTON_Y: name = "Inventory"; break;
                case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: name = "ThrowGrenade"; break;
                case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: name = "Melee"; break;
                case SDL_CONTROLLER_BUTTON_LEFTSTICK: name = "Run1"; break;
                case SDL_CONTROLLER_BUTTON_RIGHTSTICK: name = "Melee"; break;
                default: break;
            }
            if (name) action(name, down);
            break;
        }
        default: break;
    }
}

// A tap between frames lasts exactly one frame: the first call moves it from tapped_ to tapDue_
// with the key still held, and the next call removes it from moveHeld_.
void InputMapper::frame(float realDelta) {
    // Taps held through the last frame are let go now, unless pressed again since.
    bool changed = false;
    for (const std::string& name : tapDue_)
        if (!pressedSinceFrame_.count(name)) changed |= moveHeld_.erase(name) > 0;
    // The swap makes the new taps due at the next call and leaves the old ones in tapped_, which
    // is why that set is then cleared.
    tapDue_.swap(tapped_);
    tapped_.clear();
    pressedSinceFrame_.clear();
    if (changed) updateMoveAxes();

    // Has to follow the tap handling, which must run even when the right stick is centred.
    if (rightStick_.sqrLength() <= 0) return;
    // Full deflection turns about as fast as a brisk mouse sweep.
    constexpr float kStickLookRate = 18.0f;
    auto& layer = platform::InputLayer::of(world_);
    // Scaling by frame time makes the turn independent of frame rate: full deflection adds 0.3 per
    // frame at 60 frames a second and 0.6 at 30, so 18 per second either way.
    layer.addAxisDelta("Mouse X", rightStick_.x * kStickLookRate * realDelta);
    layer.addAxisDelta("Mouse Y", rightStick_.y * kStickLookRate * realDelta);
}

void InputMapper::releaseAll() {
    auto& layer = platform::InputLayer::of(world_);
    layer.touch().releaseAll();
    layer.device().releaseAll();
    moveHeld_.clear();
    pressedSinceFrame_.clear();
    tapped_.clear();
    tapDue_.clear();
    // The sticks read as centred until their next axis event, even if they are physically still
    // deflected.
    leftStick_ = rightStick_ = {};
    leftTrigger_ = rightTrigger_ = false;
    auto& ui = world_.system<engine::UiSystem>();
    // Ends the UI press at a point outside the screen instead of at the cursor's last position.
    // The fingers below get the same, and must do so before fingers_ is cleared.
    if (uiMouseDown_) ui.pointerUp({-1, -1}, screen_, 0);
    for (const auto& [id, f] : fingers_)
        if (f.role == Finger::Role::Ui) ui.pointerUp({-1, -1}, screen_, 1000 + static_cast<int>(id & 0xFFFF));
    fingers_.clear();
    uiMouseDown_ = false;
    mousePressed_ = nullptr;
}

// Gathers the mouse's button and those under UI fingers. Being a set, it lists a button once even
// when two pointers hold it.
std::set<const engine::Button*> InputMapper::pressedButtons() const {
    std::set<const engine::Button*> out;
    if (mousePressed_) out.insert(mousePressed_);
    for (const auto& [id, f] : fingers_)
        if (f.button) out.insert(f.button);
    return out;
}

}  // namespace frontend
