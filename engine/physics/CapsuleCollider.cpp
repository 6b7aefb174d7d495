// CapsuleCollider.cpp -- the capsule shape: reflection and closest point.
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsInternal.h"
#include "engine/reflect/Reflect.h"

namespace engine {

// Publishes the fields to reflection and finds the closest point by picking the nearest point on
// the capsule's core segment, then treating it as a sphere centre.
void CapsuleCollider::reflect(TypeBuilder<CapsuleCollider>& t) {
    t.field("center", &CapsuleCollider::center)
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
}
FPS_REGISTER(CapsuleCollider)

Vec3 CapsuleCollider::closestPoint(const Vec3& point) const {
    const int axis = std::clamp(direction, 0, 2);
    const Vec3 s = gameObject()->lossyScale();
    // The larger scale across the axis keeps the section round: scale (2, 1, 3) along Y gives 3.
    const float radial = axis == 0   ? std::max(std::fabs(s.y), std::fabs(s.z))
                         : axis == 1 ? std::max(std::fabs(s.x), std::fabs(s.z))
                                     : std::max(std::fabs(s.x), std::fabs(s.y));
    const float r = std::fabs(radius) * radial;
    // Height 2 and radius 0.5 leave 0.5 each way; a height under two radii leaves 0, a sphere.
    const float half = std::max(std::fabs(height * s[axis]) * 0.5f - r, 0.0f);
    Vec3 dir;
    dir[axis] = 1;
    dir = gameObject()->rotation() * dir;
    const Vec3 c = toWorld(center);
    return closestOnSphere(closestOnSegment(c - dir * half, c + dir * half, point), r, point);
}

}  // namespace engine
