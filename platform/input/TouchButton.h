// TouchButton.h -- an on-screen button that holds a named input button while a finger is on it.
#pragma once

#include <string>

#include "engine/ui/PointerTarget.h"

namespace platform {

class TouchButton : public engine::PointerTarget {
    FPS_COMPONENT(TouchButton, engine::PointerTarget)
  public:
    std::string button = "Fire1";
    // Feed the device table instead of the touch layer.
    bool device = false;

    bool isPressed() const { return pressed_; }
    bool isTouchControl() const override { return true; }
    void onPointerDown(const engine::PointerEvent& e) override;
    void onPointerUp(const engine::PointerEvent& e, bool over) override;
    // Hidden mid-press (a menu opening): the button must not stay held.
    void onDisable() override;

  private:
    void let();
    bool pressed_ = false;
};

}  // namespace platform
