// SphereCollider.cpp -- the sphere shape: reflection and closest point.
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsInternal.h"
#include "engine/reflect/Reflect.h"

namespace engine {

// Exposes the sphere's centre and radius to reflection and finds the closest point on the sphere
// as scaled in the world.
void SphereCollider::reflect(TypeBuilder<SphereCollider>& t) {
    t.field("center", &SphereCollider::center).field("radius", &SphereCollider::radius);
}
FPS_REGISTER(SphereCollider)

Vec3 SphereCollider::closestPoint(const Vec3& point) const {
    // Radius -0.5 under scale (1, 3, 2) counts as 1.5.
    return closestOnSphere(toWorld(center), std::fabs(radius) * maxScale(gameObject()->lossyScale()), point);
}

}  // namespace engine
