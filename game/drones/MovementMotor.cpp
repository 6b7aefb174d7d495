// MovementMotor.cpp -- the stored wish.
#include "game/drones/MovementMotor.h"

#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Reflect.h"

namespace game {

// Exposes the stored wish for reflection and finds the rigid body that derived motors push.
void MovementMotor::reflect(engine::TypeBuilder<MovementMotor>& t) {
    t.field("movementDirection", &MovementMotor::_movementDirection)
        .field("movementTarget", &MovementMotor::_movementTarget)
        .field("facingDirection", &MovementMotor::_facingDirection)
        .field("_rigidbody", &MovementMotor::_rigidbody);
}
FPS_REGISTER(MovementMotor)

engine::Rigidbody* MovementMotor::rigidbody() {
    // An empty reference is searched for again on the next call, so callers must cope with null
    // until a body exists.
    if (!_rigidbody) _rigidbody = getComponent<engine::Rigidbody>();
    return _rigidbody.get();
}

}  // namespace game
