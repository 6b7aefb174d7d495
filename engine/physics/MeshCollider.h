// MeshCollider.h -- a triangle mesh: exact static level geometry, or its convex hull under a Rigidbody.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider : public Collider {
    FPS_COMPONENT(MeshCollider, Collider)
public:
    // Object-space vertices and three indices per triangle.
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    // Moving bodies can only carry convex shapes, so under a Rigidbody the hull is used whatever this says.
    bool convex = false;

    // Replaces the triangles; the physics shape is rebuilt at the next step.
    void setMesh(std::vector<Vec3> newVertices, std::vector<int> newIndices);
    // Bumped by setMesh; edit the lists directly and call markChanged() to get the same effect.
    void markChanged() { ++revision_; }
    std::uint32_t revision() const { return revision_; }

    ColliderKind kind() const override { return ColliderKind::Mesh; }
    Vec3 closestPoint(const Vec3& point) const override;

private:
    std::uint32_t revision_ = 0;
};

}  // namespace engine
