// BoxCollider.cpp -- the box shape: reflection and closest point.
#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsInternal.h"
#include "engine/reflect/Reflect.h"

namespace engine {

// Publishes the box's fields to reflection and finds the closest point by clamping in the local
// frame, where the box is axis-aligned, then returning to world space.
void BoxCollider::reflect(TypeBuilder<BoxCollider>& t) {
    t.field("center", &BoxCollider::center).field("size", &BoxCollider::size);
}
FPS_REGISTER(BoxCollider)

Vec3 BoxCollider::closestPoint(const Vec3& point) const {
    // Absolute values keep the lower clamp limit below the upper one when a size is negative.
    const Vec3 half{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f, std::fabs(size.z) * 0.5f};
    const Vec3 local = toLocal(point);
    return toWorld(engine::max(center - half, engine::min(center + half, local)));
}

}  // namespace engine
