// MovementMotor.h -- stores a drone behaviour's wish; the derived motors turn it into forces.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec.h"
#include "game/drones/IMovementMotor.h"

namespace engine {
class Rigidbody;
}

namespace game {

class MovementMotor : public engine::Component, public IMovementMotor {
    FPS_COMPONENT(MovementMotor, engine::Component)
  public:
    engine::Vec3 _movementDirection;
    engine::Vec3 _movementTarget;
    engine::Vec3 _facingDirection;
    engine::Ref<engine::Rigidbody> _rigidbody;

    engine::Vec3 movementDirection() const override { return _movementDirection; }
    void setMovementDirection(engine::Vec3 v) override { _movementDirection = v; }
    engine::Vec3 movementTarget() const override { return _movementTarget; }
    void setMovementTarget(engine::Vec3 v) override { _movementTarget = v; }
    engine::Vec3 facingDirection() const override { return _facingDirection; }
    void setFacingDirection(engine::Vec3 v) override { _facingDirection = v; }

    // The rigid body on the motor's object, looked up on first use.
    engine::Rigidbody* rigidbody();
};

}  // namespace game
