// CharacterController.h -- an upright capsule moved by code with sweeps: slides on walls, climbs steps and slopes.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

enum class CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr bool any(CollisionFlags f) { return f != CollisionFlags::None; }

// Moves only when told to (move); rigid bodies bump into it, triggers see it, ray casts hit it. The capsule
// stays upright whatever the object's rotation and keeps skinWidth of air between itself and what it touches.
class CharacterController : public Collider {
    FPS_COMPONENT(CharacterController, Collider)
public:
    float radius = 0.5f;
    // End to end; change it (with center) at any time to crouch.
    float height = 2.0f;
    // Offset of the capsule's middle from the object's position, in the object's frame.
    Vec3 center{0, 0, 0};
    // Steepest walkable ground, degrees from level.
    float slopeLimit = 45.0f;
    // Highest ledge climbed without jumping.
    float stepOffset = 0.3f;
    float skinWidth = 0.08f;

    // Moves by `motion` (world space) as far as the world allows, sliding along what it meets.
    CollisionFlags move(const Vec3& motion);
    CollisionFlags collisionFlags() const { return flags_; }
    // Touched something below during the last move.
    bool isGrounded() const { return any(flags_ & CollisionFlags::Below); }
    // Displacement of the last move over the frame time (zero when no time passed).
    Vec3 velocity() const { return velocity_; }
    // Whether a capsule of `newHeight` standing on the current foot point would fit (to stand up from a crouch).
    bool canStandUp(float newHeight) const;

    // Capsule geometry in world space after scale: centre point, radius and total height.
    Vec3 worldCenter() const;
    float worldRadius() const;
    float worldHeight() const;

    ColliderKind kind() const override { return ColliderKind::Character; }
    Vec3 closestPoint(const Vec3& point) const override;

private:
    CollisionFlags flags_ = CollisionFlags::None;
    Vec3 velocity_;
};

}  // namespace engine
