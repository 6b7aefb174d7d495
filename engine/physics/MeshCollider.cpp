// MeshCollider.cpp -- the triangle mesh shape: reflection, mesh edits and closest point.
#include "engine/physics/MeshCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsInternal.h"
#include "engine/reflect/Reflect.h"

namespace engine {

// Exposes the triangle data to reflection, counts its replacements, and answers closest-point
// queries from the vertices' bounding box instead of the triangles.
void MeshCollider::reflect(TypeBuilder<MeshCollider>& t) {
    t.field("vertices", &MeshCollider::vertices)
        .field("indices", &MeshCollider::indices)
        .field("convex", &MeshCollider::convex);
}
FPS_REGISTER(MeshCollider)

void MeshCollider::setMesh(std::vector<Vec3> newVertices, std::vector<int> newIndices) {
    vertices = std::move(newVertices);
    indices = std::move(newIndices);
    ++revision_;
}

Vec3 MeshCollider::closestPoint(const Vec3& point) const {
    if (vertices.empty()) return gameObject()->position();
    Vec3 lo = vertices.front(), hi = vertices.front();
    for (const Vec3& v : vertices) {
        lo = engine::min(lo, v);
        hi = engine::max(hi, v);
    }
    // The clamp happens in the object's frame: with bounds 0 to 1 on each axis, local (3, 0.5, -2)
    // becomes (1, 0.5, 0), and an inside point stays put.
    return toWorld(engine::max(lo, engine::min(hi, toLocal(point))));
}

}  // namespace engine
