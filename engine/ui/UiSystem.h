// UiSystem.h -- the UI service: clicks by object, hit-testing screen points, and routing touches to targets.
#pragma once

#include <map>
#include <string_view>

#include "engine/core/World.h"
#include "engine/math/Vec.h"

namespace engine {

class Button;
class Graphic;
class PointerTarget;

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

    // The screen the last touch came from (the reference resolution until then); layout questions that have
    // no screen of their own use it.
    Vec2 screenSize() const { return screen_; }
    void setScreenSize(Vec2 screen) { screen_ = screen; }

    void sceneUnloading() override { pointers_.clear(); }

  private:
    struct Pointer {
        Ref<PointerTarget> target;
        Vec2 last;
    };
    World& world_;
    Vec2 screen_{1280, 720};
    std::map<int, Pointer> pointers_;
};

}  // namespace engine
