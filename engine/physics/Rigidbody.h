// Rigidbody.h -- a simulated body: its object is moved by physics (dynamic) or drives the body (kinematic).
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace engine {

struct RigidbodySlot;

enum class ForceMode {
    Force,           // newtons, spread over the step (mass matters)
    Acceleration,    // like Force, ignoring mass
    Impulse,         // an instant change of momentum (mass matters)
    VelocityChange,  // an instant change of velocity, ignoring mass
};

// Bits of Rigidbody::constraints.
namespace RigidbodyConstraints {
inline constexpr int None = 0;
inline constexpr int FreezePositionX = 1 << 1;
inline constexpr int FreezePositionY = 1 << 2;
inline constexpr int FreezePositionZ = 1 << 3;
inline constexpr int FreezeRotationX = 1 << 4;
inline constexpr int FreezeRotationY = 1 << 5;
inline constexpr int FreezeRotationZ = 1 << 6;
inline constexpr int FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
inline constexpr int FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
inline constexpr int FreezeAll = FreezePosition | FreezeRotation;
}  // namespace RigidbodyConstraints

// Solid colliders on this object and on descendants without a Rigidbody of their own form one compound body.
// Settings are plain fields and may be changed at any time; they are applied at the next physics step.
class Rigidbody : public Component {
    FPS_COMPONENT(Rigidbody, Component)
public:
    Rigidbody() = default;
    ~Rigidbody() override;

    float mass = 1.0f;
    // Fraction of velocity lost per second (velocity *= 1 - drag * dt each step).
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    // Shorthand for all three FreezeRotation bits.
    bool freezeRotation = false;
    int constraints = RigidbodyConstraints::None;

    // World-space linear velocity (m/s) and angular velocity (radians/s about a world axis).
    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 w);

    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode = ForceMode::Force);
    // Pushes away from `position` with `force` scaled down linearly with the distance from `position` to the
    // closest point of this body's colliders (full at 0, none at `radius` or beyond). A positive
    // upwardsModifier moves the point the push comes from that far below `position`, lifting the body.
    void addExplosionForce(float force, const Vec3& position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    bool isSleeping() const;
    void sleep();
    void wakeUp();

    // Kinematic bodies: moves the object (and so the body at the next step) to the given pose.
    void movePosition(const Vec3& position);
    void moveRotation(const Quat& rotation);

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class PhysicsWorld;
    friend RigidbodySlot*& physicsSlot(Rigidbody& r) { return r.slot_; }
    friend RigidbodySlot* physicsSlot(const Rigidbody& r) { return r.slot_; }
    RigidbodySlot* slot_ = nullptr;
    // Velocity asked for before the body existed, applied when it is created.
    Vec3 pendingVelocity_;
    Vec3 pendingAngularVelocity_;
};

}  // namespace engine
