// FreeMovementMotor.cpp -- ground driving by acceleration-mode forces, heading by angular velocity.
#include "game/drones/FreeMovementMotor.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Reflect.h"
#include "game/drones/AI.h"

namespace game {

// Steers the rigidbody in each fixed step while the AI is ready: a force closes the gap between
// wished and actual velocity, then the angular velocity is set outright to close the heading
// error. Directions come from the base motor's fields, and the AI is looked up once and kept.
// While the AI is not ready the body is left alone.
void FreeMovementMotor::reflect(engine::TypeBuilder<FreeMovementMotor>& t) {
    t.field("walkingSpeed", &FreeMovementMotor::walkingSpeed)
        .field("walkingSnappyness", &FreeMovementMotor::walkingSnappyness)
        .field("turningSmoothing", &FreeMovementMotor::turningSmoothing)
        .field("stopOnTurning", &FreeMovementMotor::stopOnTurning)
        .field("_animator", &FreeMovementMotor::_animator)
        .field("_ai", &FreeMovementMotor::_ai);
}
FPS_REGISTER(FreeMovementMotor)

AI* FreeMovementMotor::ai() {
    if (!_ai) _ai = gameObject()->getComponentInChildren<AI>(true);
    return _ai.get();
}

engine::Animator* FreeMovementMotor::animator() {
    if (!_animator) _animator = getComponent<engine::Animator>();
    return _animator.get();
}

bool FreeMovementMotor::aiReady() {
    AI* a = ai();
    return a && a->IsReady();
}

void FreeMovementMotor::fixedUpdate() {
    if (!aiReady()) return;
    engine::Rigidbody* rb = rigidbody();
    if (!rb) return;
    // At 4 m/s with 5 wished along the same line, the gap of 1 times 50 asks for 50 m/s², whatever
    // the mass.
    engine::Vec3 dv = _movementDirection * walkingSpeed - rb->velocity();
    // Under gravity the vertical gap is dropped, or the motor would fight the fall.
    if (rb->useGravity) dv.y = 0;
    const engine::Vec3 spin = rb->angularVelocity();
    if (!stopOnTurning || spin.sqrLength() < 9) rb->addForce(dv * walkingSnappyness, engine::ForceMode::Acceleration);

    // Without a facing wish the drone looks where it is going.
    const engine::Vec3 face = _facingDirection == engine::Vec3{} ? _movementDirection : _facingDirection;
    if (face == engine::Vec3{}) {
        rb->setAngularVelocity(engine::Vec3{});
        return;
    }
    const engine::Vec3 up = engine::Vec3::up;
    const engine::Vec3 fwd = engine::projectOnPlane(gameObject()->forward(), up);
    const engine::Vec3 want = engine::projectOnPlane(face, up);
    float a = engine::angle(fwd, want);
    // The angle has no sign; the cross product's side of the vertical tells which way to turn. An
    // error of 10 degrees at 0.3 gives 3 rad/s.
    if (engine::dot(up, engine::cross(fwd, want)) < 0) a = -a;
    rb->setAngularVelocity(up * (a * turningSmoothing));
}

void FreeMovementMotor::onDisable() {
    if (engine::Rigidbody* rb = rigidbody()) {
        rb->setVelocity(engine::Vec3{});
        rb->setAngularVelocity(engine::Vec3{});
    }
}

}  // namespace game
