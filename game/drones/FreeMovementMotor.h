// FreeMovementMotor.h -- drives a ground drone toward its wished velocity and turns it about the vertical.
#pragma once

#include "game/drones/MovementMotor.h"

namespace engine {
class Animator;
}

namespace game {

class AI;

class FreeMovementMotor : public MovementMotor {
    FPS_COMPONENT(FreeMovementMotor, MovementMotor)
  public:
    // Top speed, metres per second.
    float walkingSpeed = 5;
    // Acceleration factor toward the wished velocity.
    float walkingSnappyness = 50;
    // From heading error (degrees) to turning rate.
    float turningSmoothing = 0.3f;
    // No driving while spinning faster than 3 rad/s.
    bool stopOnTurning = false;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<AI> _ai;

    AI* ai();
    engine::Animator* animator();
    bool aiReady();

    void fixedUpdate() override;
    void onDisable() override;
};

}  // namespace game
