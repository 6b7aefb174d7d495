// Rigidbody.cpp -- the body's settings, forces and velocities, talking to its Bullet body when it has one.
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <limits>

#include "engine/physics/PhysicsInternal.h"
#include "engine/reflect/Reflect.h"

namespace engine {

// Passes a body's settings, velocities and forces on to its Bullet body through slot_, which is
// null while no body exists. The calls that change motion, apart from sleep and wakeUp, first run
// refreshed so edited fields count, then leave Bullet alone if there is no slot or the body is
// kinematic, and otherwise act and wake the body. Velocities set without a body are kept as
// pending values, while forces and torques are dropped.
Rigidbody::~Rigidbody() = default;

// Velocities go through getter and setter so that an edit reaches the live body; the plain fields
// are written directly and take effect when settings are next applied.
void Rigidbody::reflect(TypeBuilder<Rigidbody>& t) {
    t.field("mass", &Rigidbody::mass)
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag)
        .field("useGravity", &Rigidbody::useGravity)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("freezeRotation", &Rigidbody::freezeRotation)
        .field("constraints", &Rigidbody::constraints)
        .property("velocity", &Rigidbody::velocity, &Rigidbody::setVelocity)
        .property("angularVelocity", &Rigidbody::angularVelocity, &Rigidbody::setAngularVelocity)
        .readOnly("sleeping", &Rigidbody::isSleeping)
        .op("Sleep", &Rigidbody::sleep)
        .op("WakeUp", &Rigidbody::wakeUp);
}
FPS_REGISTER(Rigidbody)

void Rigidbody::onEnable() { world().system<PhysicsWorld>().addRigidbody(*this); }

// Looks the physics system up with a null check, so switching off does nothing in a world that has
// none.
void Rigidbody::onDisable() {
    if (auto* pw = world().findSystem<PhysicsWorld>()) pw->removeRigidbody(*this);
}

void Rigidbody::onDestroy() {
    if (auto* pw = world().findSystem<PhysicsWorld>()) pw->removeRigidbody(*this);
}

namespace {
// Settings edited since the last step (mass, kinematic...) must hold before a force is applied.
RigidbodySlot* refreshed(Rigidbody& rb, RigidbodySlot* slot) {
    // Callers still test slot_ themselves afterwards, since a null slot just passes through.
    if (!slot) return nullptr;
    if (auto* pw = rb.world().findSystem<PhysicsWorld>()) pw->impl().applySettings(*slot, false);
    return slot;
}
}  // namespace

// While a body exists the simulated value wins; the pending one is only what was last asked for.
Vec3 Rigidbody::velocity() const { return slot_ ? fromBt(slot_->body->getLinearVelocity()) : pendingVelocity_; }

void Rigidbody::setVelocity(Vec3 v) {
    pendingVelocity_ = v;
    refreshed(*this, slot_);
    // Tested after refreshed, so a fresh edit of isKinematic already counts here.
    if (!slot_ || slot_->kinematic) return;
    slot_->body->setLinearVelocity(toBt(v));
    // Bullet does not wake a sleeping body when its velocity is set, so without this the change
    // would have no visible effect.
    slot_->body->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
    return slot_ ? fromBt(slot_->body->getAngularVelocity()) : pendingAngularVelocity_;
}

void Rigidbody::setAngularVelocity(Vec3 w) {
    pendingAngularVelocity_ = w;
    refreshed(*this, slot_);
    if (!slot_ || slot_->kinematic) return;
    slot_->body->setAngularVelocity(toBt(w));
    slot_->body->activate(true);
}

// Bullet divides by mass, so the mass-independent modes multiply by it first. With mass 2 and a
// VelocityChange of 3, the impulse is 6 and the velocity changes by 3; an Impulse of 3 changes it
// by 1.5.
void Rigidbody::addForce(const Vec3& force, ForceMode mode) {
    refreshed(*this, slot_);
    if (!slot_ || slot_->kinematic) return;
    btRigidBody& b = *slot_->body;
    const float m = slot_->mass;
    switch (mode) {
        case ForceMode::Force: b.applyCentralForce(toBt(force)); break;
        case ForceMode::Acceleration: b.applyCentralForce(toBt(force * m)); break;
        case ForceMode::Impulse: b.applyCentralImpulse(toBt(force)); break;
        case ForceMode::VelocityChange: b.applyCentralImpulse(toBt(force * m)); break;
    }
    b.activate(true);
}

void Rigidbody::addTorque(const Vec3& torque, ForceMode mode) {
    refreshed(*this, slot_);
    if (!slot_ || slot_->kinematic) return;
    btRigidBody& b = *slot_->body;
    // Mass-independent modes scale by the inertia so every body turns the same.
    const btVector3 t = toBt(torque);
    switch (mode) {
        case ForceMode::Force: b.applyTorque(t); break;
        case ForceMode::Impulse: b.applyTorqueImpulse(t); break;
        case ForceMode::Acceleration:
            // The body offers the inverse inertia tensor in world axes; inverting it gives the
            // inertia, which cancels out when Bullet turns torque into angular acceleration.
            b.applyTorque(b.getInvInertiaTensorWorld().inverse() * t);
            break;
        case ForceMode::VelocityChange:
            b.applyTorqueImpulse(b.getInvInertiaTensorWorld().inverse() * t);
            break;
    }
    b.activate(true);
}

void Rigidbody::addForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode) {
    refreshed(*this, slot_);
    if (!slot_ || slot_->kinematic) return;
    btRigidBody& b = *slot_->body;
    // Bullet wants the point of attack relative to the centre of mass, in world axes. A push with
    // zero offset causes no spin.
    const btVector3 rel = toBt(position) - b.getCenterOfMassPosition();
    const float m = slot_->mass;
    switch (mode) {
        case ForceMode::Force: b.applyForce(toBt(force), rel); break;
        case ForceMode::Acceleration: b.applyForce(toBt(force * m), rel); break;
        case ForceMode::Impulse: b.applyImpulse(toBt(force), rel); break;
        case ForceMode::VelocityChange: b.applyImpulse(toBt(force * m), rel); break;
    }
    b.activate(true);
}

// The radius check also protects the division in the falloff. Direction and strength use different
// points: strength depends on the distance from position to the colliders, direction on the
// lowered push point and the centre of mass.
void Rigidbody::addExplosionForce(float force, const Vec3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    refreshed(*this, slot_);
    if (!slot_ || slot_->kinematic || radius <= 0) return;
    // Distance is measured to the nearest point of the body's colliders, so big bodies feel it at their surface.
    Vec3 nearest = fromBt(slot_->body->getCenterOfMassPosition());
    float best = std::numeric_limits<float>::max();
    for (const ColliderSlot* s : slot_->children) {
        const Vec3 p = s->owner->closestPoint(position);
        const float d = distance(p, position);
        if (d < best) {
            best = d;
            nearest = p;
        }
    }
    // Without colliders the centre of mass stands in as the nearest point.
    if (slot_->children.empty()) best = distance(nearest, position);
    if (best >= radius) return;
    // With position at the origin, upwardsModifier 4 and the centre of mass at (3, 0, 0), the push
    // comes from (0, -4, 0) and points along (0.6, 0.8, 0).
    const Vec3 from = position - Vec3::up * upwardsModifier;
    Vec3 dir = (fromBt(slot_->body->getCenterOfMassPosition()) - from).normalized();
    if (dir == Vec3::zero) dir = Vec3::up;
    // Force 100 with radius 10 and distance 4 gives 60.
    const float strength = force * (1.0f - best / radius);
    addForceAtPosition(dir * strength, nearest, mode);
}

bool Rigidbody::isSleeping() const {
    return slot_ && slot_->body->getActivationState() == ISLAND_SLEEPING;
}

// Clears both velocities first, so the body does not pick up its old motion when woken.
void Rigidbody::sleep() {
    if (!slot_ || slot_->kinematic) return;
    slot_->body->setLinearVelocity(btVector3(0, 0, 0));
    slot_->body->setAngularVelocity(btVector3(0, 0, 0));
    slot_->body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::wakeUp() {
    // Passing true makes Bullet activate kinematic bodies too, which it would otherwise skip.
    if (slot_) slot_->body->activate(true);
}

// Moves the object, not the Bullet body, so it also works before a body exists.
void Rigidbody::movePosition(const Vec3& position) {
    if (gameObject()) gameObject()->setPosition(position);
}

void Rigidbody::moveRotation(const Quat& rotation) {
    if (gameObject()) gameObject()->setRotation(rotation);
}

}  // namespace engine
