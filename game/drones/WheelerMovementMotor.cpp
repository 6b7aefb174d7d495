// WheelerMovementMotor.cpp -- wheels roll with the distance driven and counter-roll when the drone turns.
#include "game/drones/WheelerMovementMotor.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quat.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Reflect.h"

namespace game {

// Spins the wheels and feeds the animator from how the body really moved, whatever moved it. start
// takes the first sample of position and yaw, and update compares against it, turns the wheels and
// stores the new sample for the next frame.
void WheelerMovementMotor::reflect(engine::TypeBuilder<WheelerMovementMotor>& t) {
    t.field("horizontalAxisScale", &WheelerMovementMotor::horizontalAxisScale)
        .field("verticalAxisScale", &WheelerMovementMotor::verticalAxisScale)
        .field("rightWheel", &WheelerMovementMotor::rightWheel)
        .field("leftWheel", &WheelerMovementMotor::leftWheel)
        .field("wheelMoveSpeed", &WheelerMovementMotor::wheelMoveSpeed)
        .field("wheelTurnSpeed", &WheelerMovementMotor::wheelTurnSpeed)
        .field("oldPosition", &WheelerMovementMotor::oldPosition)
        .field("oldAngle", &WheelerMovementMotor::oldAngle);
}
FPS_REGISTER(WheelerMovementMotor)

void WheelerMovementMotor::start() {
    // Without this sample the first update would measure from the default position and spin the
    // wheels for a distance never driven.
    oldPosition = gameObject()->position();
    oldAngle = gameObject()->eulerAngles().y;
}

void WheelerMovementMotor::update() {
    if (!aiReady()) return;
    engine::GameObject& self = *gameObject();
    const engine::Vec3 forward = self.forward();
    // Keeps only the part of the movement along the drone's forward axis, so sliding sideways does
    // not roll the wheels.
    const engine::Vec3 s = engine::project(self.position() - oldPosition, forward);
    // A length has no sign; the angle tells reversing from driving forward.
    const float sign = engine::angle(s, forward) > 90.0f ? -1.0f : 1.0f;
    const float yaw = self.eulerAngles().y;
    // Takes the short way across the wrap: from 350 to 10 degrees is 20, not -340.
    const float dyaw = engine::deltaAngle(oldAngle, yaw);
    const float roll = sign * s.length() * wheelMoveSpeed;
    // The yaw term enters with opposite signs. A roll of 2 with 10 degrees of yaw at turn speed 1
    // gives -8 on the right and 12 on the left.
    if (rightWheel) rightWheel->rotate({roll - dyaw * wheelTurnSpeed, 0, 0});
    if (leftWheel) leftWheel->rotate({roll + dyaw * wheelTurnSpeed, 0, 0});
    oldAngle = yaw;
    oldPosition = self.position();
    if (engine::Animator* a = animator()) {
        engine::Rigidbody* rb = rigidbody();
        if (rb && a->hasParameter("horizontal")) a->setFloat("horizontal", rb->angularVelocity().y * horizontalAxisScale);
        // Speed here is unsigned, so reversing also gives a positive "vertical".
        if (rb && a->hasParameter("vertical")) a->setFloat("vertical", rb->velocity().length() * verticalAxisScale);
    }
}

}  // namespace game
