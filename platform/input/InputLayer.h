// InputLayer.h -- the touch-input layer the game reads (stick, look pad, on-screen buttons), and the device
// table.
#pragma once

#include <string_view>

#include "engine/core/World.h"
#include "platform/input/InputTable.h"

namespace platform {

class InputLayer : public engine::System {
  public:
    // Early among the services: it only latches state, and only at frame ends.
    static constexpr int kOrder = 100;
    explicit InputLayer(engine::World& world);
    static InputLayer& of(engine::World& world) { return world.system<InputLayer>(); }

    // The on-screen layer: axes Horizontal, Vertical, Mouse X, Mouse Y; buttons Run1, Jump, Aim, Crouch,
    // Fire1, Reload, ThrowGrenade, Melee.
    InputTable& touch() { return touch_; }
    // The device's own keys and sticks (Inventory, Horizontal, Vertical), which the weapon wheel reads apart
    // from the touch layer.
    InputTable& device() { return device_; }

    float getAxis(std::string_view name) { return touch_.getAxis(name); }
    bool getButton(std::string_view name) { return touch_.getButton(name); }
    bool getButtonDown(std::string_view name) { return touch_.getButtonDown(name); }
    bool getButtonUp(std::string_view name) { return touch_.getButtonUp(name); }

    bool setAxis(std::string_view name, float value) { return touch_.setAxis(name, value); }
    bool addAxisDelta(std::string_view name, float delta) { return touch_.addAxisDelta(name, delta); }
    bool press(std::string_view name) { return touch_.press(name); }
    bool release(std::string_view name) { return touch_.release(name); }
    // A hold is a press without a scheduled release; kept as its own word for scenario steps.
    bool hold(std::string_view name) { return touch_.press(name); }
    bool tap(std::string_view name) { return touch_.tap(name); }

    // Whether play wants the pointer held for looking: a level being played with no screen, pause or pop-up
    // open. The level's HUD sets it every frame; it is off in menus and from every scene change, so a desktop
    // front end never takes the mouse away from a menu.
    void setPointerLockWanted(bool wanted) { pointerLockWanted_ = wanted; }
    bool pointerLockWanted() const { return pointerLockWanted_; }

    void lateStep() override;
    // Fingers on the old scene's controls do not stay down in the new one.
    void sceneUnloading() override;

  private:
    InputTable touch_;
    InputTable device_;
    bool pointerLockWanted_ = false;
};

}  // namespace platform
