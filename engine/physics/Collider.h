// Collider.h -- base of every shape the physics world collides with, queries and reports contacts for.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace engine {

class Rigidbody;
struct ColliderSlot;

enum class ColliderKind { Box, Sphere, Capsule, Mesh, Character };

// A collider with no Rigidbody on its object or an ancestor is static level geometry (moving it by code is still
// picked up at the next physics step). Under a Rigidbody, solid colliders join that body; trigger colliders
// follow their object and report to the body's object too. Shapes follow the object's world scale.
class Collider : public Component {
    FPS_COMPONENT(Collider, Component)
public:
    Collider() = default;
    ~Collider() override;

    // A trigger reports enter/exit but never blocks anything.
    bool isTrigger = false;

    virtual ColliderKind kind() const = 0;
    // The point of this collider closest to `point` (world space); `point` itself when inside. Mesh colliders
    // answer with their local bounding box.
    virtual Vec3 closestPoint(const Vec3& point) const = 0;

    // The Rigidbody this collider belongs to, if any (only once the collider is in the physics world).
    Rigidbody* attachedRigidbody() const;
    // True while the collider takes part in simulation and queries.
    bool inPhysicsWorld() const { return slot_ != nullptr; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

protected:
    // Between world space and the object's own (scaled) frame, for the closest-point answers.
    Vec3 toLocal(const Vec3& worldPoint) const;
    Vec3 toWorld(const Vec3& localPoint) const;

private:
    // The physics world's bookkeeping for this collider; null while it is out of the world.
    friend ColliderSlot*& physicsSlot(Collider& c) { return c.slot_; }
    friend ColliderSlot* physicsSlot(const Collider& c) { return c.slot_; }
    ColliderSlot* slot_ = nullptr;
};

}  // namespace engine
