// UiSystem.h -- the UI service: clicks by object, hit-testing screen points, and routing touches to targets.
#pragma once

#include <map>
#include <string_view>

#include "engine/core/Object.h"

#include "engine/core/World.h"
#include "engine/math/Vec.h"

namespace engine {

class Button;
class Graphic;
class PointerTarget;

// A one-line entry that takes text typed on a physical keyboard (on a phone the game's own key pad does).
class TextEntry {
  public:
    virtual ~TextEntry() = default;
    // `utf8` as typed; the entry keeps what it accepts.
    virtual void typeText(std::string_view utf8) = 0;
    virtual void eraseLast() = 0;
};

enum class ClickResult { Clicked, NoButton, Inactive, NotInteractable };
std::string_view describe(ClickResult r);

struct UiHit {
    // The top-most touch-catching graphic under the point; null when the point hits no UI.
    Graphic* graphic = nullptr;
    // The nearest enabled touch target at or above that graphic (what receives the touch), and the button
    // among them if it is one.
    PointerTarget* target = nullptr;
    Button* button = nullptr;
    explicit operator bool() const { return graphic != nullptr; }
};

class UiSystem : public System {
  public:
    static constexpr int kOrder = 900;
    explicit UiSystem(World& world) : world_(world) {}

    // Clicks the Button on `object` as a tap would, without any hit-test.
    ClickResult click(GameObject& object);

    // The graphic drawn on top at `point` (screen pixels, origin bottom-left): highest canvas sort order
    // first, then the later one in hierarchy order, as later siblings draw over earlier ones.
    UiHit hitTest(Vec2 point, Vec2 screen) const;

    // Touches from the front end. A click is a down and an up over the same button. Unknown ids are ignored.
    void pointerDown(Vec2 point, Vec2 screen, int pointerId = 0);
    void pointerMove(Vec2 point, Vec2 screen, int pointerId = 0);
    void pointerUp(Vec2 point, Vec2 screen, int pointerId = 0);
    // True while a touch that started on a UI target is held: the game should not treat it as a look drag.
    bool isPointerCaptured(int pointerId) const { return pointers_.count(pointerId) != 0; }

    // Whether on-screen touch controls are drawn and take touches. On by default (a phone, a test); the desktop
    // front end turns them off while the last input came from a mouse, keys or a gamepad.
    bool touchControlsShown() const { return touchControlsShown_; }
    void setTouchControlsShown(bool shown) { touchControlsShown_ = shown; }
    // True when `object` is a touch control or inside one, and touch controls are hidden: it is neither drawn
    // nor hit.
    bool hiddenAsTouchControl(const GameObject& object) const;
    // True when one of `object`'s own enabled touch targets is a touch control.
    static bool isTouchControl(const GameObject& object);

    // The screen the last touch came from (the reference resolution until then); layout questions that have
    // no screen of their own use it.
    Vec2 screenSize() const { return screen_; }
    void setScreenSize(Vec2 screen) { screen_ = screen; }

    // The entry typed text goes to: the last one that asked while shown. `owner` is the object the entry lives
    // on, so an entry that goes away without saying so is never reached.
    void focusTextEntry(Object& owner, TextEntry& entry) {
        entryOwner_ = &owner;
        entry_ = &entry;
    }
    void releaseTextEntry(const TextEntry& entry) {
        if (entry_ == &entry) entry_ = nullptr;
    }
    // True when typed text has somewhere to go (the front end then turns its text input on).
    bool wantsText() const { return entry_ && entryOwner_; }
    // Feeds from the front end; false when no entry takes them.
    bool typeText(std::string_view utf8) {
        if (!wantsText()) return false;
        entry_->typeText(utf8);
        return true;
    }
    bool eraseText() {
        if (!wantsText()) return false;
        entry_->eraseLast();
        return true;
    }

    void sceneUnloading() override {
        pointers_.clear();
        entry_ = nullptr;
    }

  private:
    struct Pointer {
        Ref<PointerTarget> target;
        Vec2 last;
    };
    World& world_;
    Vec2 screen_{1280, 720};
    std::map<int, Pointer> pointers_;
    Ref<Object> entryOwner_;
    TextEntry* entry_ = nullptr;
    bool touchControlsShown_ = true;
};

}  // namespace engine
