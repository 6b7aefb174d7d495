// BoxCollider.h -- an oriented box around a centre point in the object's frame.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
    FPS_COMPONENT(BoxCollider, Collider)
public:
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};

    ColliderKind kind() const override { return ColliderKind::Box; }
    Vec3 closestPoint(const Vec3& point) const override;
};

}  // namespace engine
