// IMovementMotor.h -- the wish a drone behaviour hands its motor: where to go and where to face.
#pragma once

#include "engine/math/Vec.h"

namespace engine {
class GameObject;
}

namespace game {

class IMovementMotor {
  public:
    virtual ~IMovementMotor() = default;
    // Normally of length 0 to 1.
    virtual engine::Vec3 movementDirection() const = 0;
    virtual void setMovementDirection(engine::Vec3 v) = 0;
    // Stored only; no motor steers by it.
    virtual engine::Vec3 movementTarget() const = 0;
    virtual void setMovementTarget(engine::Vec3 v) = 0;
    // Zero: face the movement direction.
    virtual engine::Vec3 facingDirection() const = 0;
    virtual void setFacingDirection(engine::Vec3 v) = 0;

    static IMovementMotor* of(const engine::GameObject* object);
};

}  // namespace game
