// CapsuleCollider.h -- a capsule (cylinder with round ends) along one of the object's axes.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
    FPS_COMPONENT(CapsuleCollider, Collider)
public:
    Vec3 center{0, 0, 0};
    float radius = 0.5f;
    // End to end, round caps included; never less than two radii.
    float height = 2.0f;
    // The axis the capsule runs along: 0 = X, 1 = Y, 2 = Z.
    int direction = 1;

    ColliderKind kind() const override { return ColliderKind::Capsule; }
    Vec3 closestPoint(const Vec3& point) const override;
};

}  // namespace engine
