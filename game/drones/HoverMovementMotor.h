// HoverMovementMotor.h -- flies a drone at a hover height under forces, turning and banking with torques.
#pragma once

#include "game/drones/MovementMotor.h"

namespace game {

class AI;

class HoverMovementMotor : public MovementMotor {
    FPS_COMPONENT(HoverMovementMotor, MovementMotor)
  public:
    static constexpr int kIgnoredRayLayer = 24;
    // Ground clearance the drone keeps, metres.
    float hoverHeight = 1.2f;
    float flyingSpeed = 5;
    float flyingSnappyness = 2;
    // Steer the heading.
    bool turn = true;
    // Largest heading correction per step, degrees.
    float turningSpeed = 3;
    float turningSnappyness = 3;
    // Roll torque factor when moving sideways.
    float bankingAmount = 1;
    engine::Ref<AI> _ai;

    AI* ai();
    bool aiReady();

    void fixedUpdate() override;
    void onCollisionEnter(const engine::Collision& collision) override;
    void onCollisionExit(const engine::Collision& collision) override;
    void onDisable() override;

  private:
    // Contacts with fixed scenery (colliders without a body) going on now.
    int sceneryContacts_ = 0;
};

}  // namespace game
