// TouchStick.h -- an on-screen stick (axis levels) or look pad (per-frame axis deltas) fed by a finger.
#pragma once

#include <string>

#include "engine/math/Vec.h"
#include "engine/ui/PointerTarget.h"

namespace platform {

class TouchStick : public engine::PointerTarget {
    FPS_COMPONENT(TouchStick, engine::PointerTarget)
  public:
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    // Stick: the finger's offset from the element's centre, over `radius` canvas units, clamped to the unit
    // circle, held until the finger lifts. Look pad: the finger's movement times `sensitivity` per canvas
    // unit, for one frame each.
    bool lookPad = false;
    float radius = 100.0f;
    float sensitivity = 0.1f;

    engine::Vec2 value() const { return value_; }
    bool isTouchControl() const override { return true; }
    void onPointerDown(const engine::PointerEvent& e) override;
    void onPointerMove(const engine::PointerEvent& e) override;
    void onPointerUp(const engine::PointerEvent& e, bool over) override;
    void onDisable() override;

  private:
    void feed(const engine::PointerEvent& e);
    void centre();
    engine::Vec2 value_;
    bool active_ = false;
};

}  // namespace platform
