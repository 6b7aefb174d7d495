// SphereCollider.h -- a sphere around a centre point in the object's frame.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
    FPS_COMPONENT(SphereCollider, Collider)
public:
    Vec3 center{0, 0, 0};
    // Scaled by the largest axis of the object's world scale.
    float radius = 0.5f;

    ColliderKind kind() const override { return ColliderKind::Sphere; }
    Vec3 closestPoint(const Vec3& point) const override;
};

}  // namespace engine
