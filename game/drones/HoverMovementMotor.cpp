// HoverMovementMotor.cpp -- hovering by acceleration-mode forces, heading and bank by torques.
#include "game/drones/HoverMovementMotor.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Reflect.h"
#include "game/drones/AI.h"

namespace game {

// Turns the stored movement and facing wishes into physics each fixed step, once the AI is ready.
// fixedUpdate first drives the velocity toward the wish, with lift when something lies close
// below, then works out the rotation still missing and applies it as torque plus bank. The
// collision callbacks keep a count of scenery contacts, which fixedUpdate reads to push the drone
// upward.
void HoverMovementMotor::reflect(engine::TypeBuilder<HoverMovementMotor>& t) {
    t.field("hoverHeight", &HoverMovementMotor::hoverHeight)
        .field("flyingSpeed", &HoverMovementMotor::flyingSpeed)
        .field("flyingSnappyness", &HoverMovementMotor::flyingSnappyness)
        .field("turn", &HoverMovementMotor::turn)
        .field("turningSpeed", &HoverMovementMotor::turningSpeed)
        .field("turningSnappyness", &HoverMovementMotor::turningSnappyness)
        .field("bankingAmount", &HoverMovementMotor::bankingAmount)
        .field("_ai", &HoverMovementMotor::_ai);
}
FPS_REGISTER(HoverMovementMotor)

namespace {
constexpr float kUnstickSpeed = 50;

// Angle (degrees, 0..180) and unit axis of a rotation.
void toAngleAxis(engine::Quat q, float& degrees, engine::Vec3& axis) {
    // q and -q are the same rotation; the one with positive w takes the short way round, so w =
    // -0.5 gives 120 degrees instead of 240.
    if (q.w < 0) q = engine::Quat{-q.x, -q.y, -q.z, -q.w};
    const float s = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    degrees = 2.0f * std::atan2(s, q.w) * engine::kRad2Deg;
    // A rotation near zero has no usable axis and s is too small to divide by; up can stand in
    // because the angle is near zero too.
    axis = s > 1e-6f ? engine::Vec3{q.x / s, q.y / s, q.z / s} : engine::Vec3::up;
}
}  // namespace

AI* HoverMovementMotor::ai() {
    if (!_ai) _ai = gameObject()->getComponentInChildren<AI>(true);
    return _ai.get();
}

bool HoverMovementMotor::aiReady() {
    AI* a = ai();
    return a && a->IsReady();
}

void HoverMovementMotor::fixedUpdate() {
    if (!aiReady()) return;
    engine::Rigidbody* rb = rigidbody();
    if (!rb) return;
    engine::GameObject& self = *gameObject();
    const float dt = world().clock().fixedDeltaTime();
    engine::Vec3 wished = _movementDirection * flyingSpeed;
    // The drone's own layer is left out: the ray starts inside its own body.
    const std::uint32_t mask = ~(engine::layerBit(kIgnoredRayLayer) | engine::layerBit(self.layer()));
    if (world().system<engine::PhysicsWorld>().raycast(self.position(), engine::Vec3::down, hoverHeight, mask,
                                                      engine::QueryTriggers::Ignore))
        wished += engine::Vec3::up * (dt * flyingSpeed);
    // Pulls in proportion to the velocity error, whatever the mass: 5 m/s short at
    // flyingSnappyness 2 gives 10 m/s per second. It also brakes the drone when the wish is zero.
    rb->addForce((wished - rb->velocity()) * flyingSnappyness, engine::ForceMode::Acceleration);
    if (sceneryContacts_ > 0) rb->setVelocity(rb->velocity() + engine::Vec3::up * (dt * kUnstickSpeed));

    if (!turn) return;
    const engine::Vec3 face = _facingDirection == engine::Vec3{} ? _movementDirection : _facingDirection;
    if (face == engine::Vec3{}) return;
    const engine::Quat current = self.rotation();
    // The world-space turn that carries the current rotation to the wanted one: delta * current =
    // wanted.
    const engine::Quat delta = engine::Quat::lookRotation(face, engine::Vec3::up) * current.inverse();
    float degrees = 0;
    engine::Vec3 axis;
    toAngleAxis(delta.normalized(), degrees, axis);
    // With the default turningSpeed an error of 90 is capped at 3 while one of 2 stays 2, so the
    // turn eases off near the heading.
    const engine::Vec3 wishedSpin = axis * engine::clamp(degrees, -turningSpeed, turningSpeed);
    const engine::Vec3 torque = (wishedSpin - rb->angularVelocity()) * turningSnappyness +
                                self.forward() * (engine::dot(_movementDirection, -self.right()) * bankingAmount);
    rb->addTorque(torque, engine::ForceMode::Force);
}

void HoverMovementMotor::onCollisionEnter(const engine::Collision& collision) {
    if (collision.collider && !collision.collider->attachedRigidbody()) ++sceneryContacts_;
}

// The test against zero matters after onDisable, which clears the count: an exit for a contact
// begun earlier must not take it negative.
void HoverMovementMotor::onCollisionExit(const engine::Collision& collision) {
    if (collision.collider && !collision.collider->attachedRigidbody() && sceneryContacts_ > 0) --sceneryContacts_;
}

void HoverMovementMotor::onDisable() { sceneryContacts_ = 0; }

}  // namespace game
