// PhysicsQueries.cpp -- ray casts, sphere casts and overlaps by layer mask.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

// ---- queries ----------------------------------------------------------------------------------------------------

namespace {

// Answers ray casts, sphere casts and overlap tests against the Bullet world. Each query puts its
// layer mask and trigger choice into a QueryFilter inside a callback struct, which refuses objects
// early and checks the exact collider again when a hit arrives. Rays travel through FastRay and
// sphere probes through SphereOverlap; both solve simple shapes directly and hand the others to
// Bullet. Casts normalize the direction and cap the length, then turn Bullet's hit fraction, 0 to
// 1 along the path, back into a distance.
struct QueryFilter {
    std::uint32_t mask = kAllLayers;
    bool triggers = true;
    const btCollisionObject* exclude = nullptr;

    bool passesObject(const btCollisionObject* o) const {
        if (o == exclude) return false;
        if (!triggers && isTriggerObject(o)) return false;
        if (o->getUserIndex() == kUserCollider) return accepts(static_cast<ColliderSlot*>(o->getUserPointer())->owner);
        // A compound body may carry colliders on different layers, so it passes here as a whole
        // and each child is judged by accepts once a hit names it. Objects with any other index
        // are refused.
        return o->getUserIndex() == kUserBody;
    }
    bool accepts(const Collider* c) const {
        return c && (mask & layerBit(c->gameObject()->layer())) != 0;
    }
};

// Turns a local normal by the object's rotation and makes it unit length. A normal too short to
// divide by becomes straight up, so callers do not receive NaN.
btVector3 worldNormal(const btCollisionObject* o, const btVector3& n, bool inWorld) {
    btVector3 w = inWorld ? n : o->getWorldTransform().getBasis() * n;
    const btScalar len = w.length();
    return len > 1e-6f ? w / len : btVector3(0, 1, 0);
}

// Bullet's compound casts put the child index in m_triangleIndex. Hits without shape info, such as
// those FastRay reports itself, count as child 0.
int childOf(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : 0; }

// Ray test with exact answers for boxes and spheres (most of a level) and Bullet's general cast for the rest;
// Bullet's own rayTest runs an iterative convex cast even for boxes, which dominates query cost.
struct FastRay : btBroadphaseRayCallback {
    FastRay(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result)
        : from_(from), to_(to), result_(result) {
        fromT_.setIdentity();
        fromT_.setOrigin(from);
        toT_.setIdentity();
        toT_.setOrigin(to);
        // The two ends must differ, or normalizing divides by zero; raycast and raycastAll turn
        // away zero directions and lengths first.
        const btVector3 delta = to - from;
        const btVector3 dir = delta.normalized();
        for (int i = 0; i < 3; ++i) {
            // Prepares the values the broadphase uses for its own box tests. A zero component gets
            // a huge inverse in place of a division by zero. For a ray from the origin to (0, 0,
            // -10) the inverses are (huge, huge, -1), the signs (0, 0, 1) and m_lambda_max is 10.
            m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0 ? 1u : 0u;
        }
        m_lambda_max = dir.dot(delta);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        // A hit at the very start cannot be beaten, so the remaining objects are passed over
        // untested.
        if (result_.m_closestHitFraction == btScalar(0)) return false;
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!result_.needsCollision(const_cast<btBroadphaseProxy*>(proxy))) return true;
        const btCollisionShape* shape = obj->getCollisionShape();
        const btTransform& t = obj->getWorldTransform();
        btScalar fraction = 0;
        btVector3 normal;
        switch (shape->getShapeType()) {
            case BOX_SHAPE_PROXYTYPE:
                // Bullet keeps a box shrunk by its collision margin; asking for the extents with
                // margin gives the full size back.
                if (rayBox(t, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), fraction, normal))
                    report(obj, fraction, normal);
                break;
            case SPHERE_SHAPE_PROXYTYPE:
                if (raySphere(t.getOrigin(), static_cast<const btSphereShape*>(shape)->getRadius(), fraction, normal))
                    report(obj, fraction, normal);
                break;
            case CAPSULE_SHAPE_PROXYTYPE:
                if (rayCapsule(t, *static_cast<const btCapsuleShape*>(shape), fraction, normal))
                    report(obj, fraction, normal);
                break;
            // Meshes and hulls end up here, and so does a compound even if its children are boxes,
            // because the outer shape's type is what counts. Bullet adds these hits to result_
            // directly, without passing through report.
            default: btCollisionWorld::rayTestSingle(fromT_, toT_, const_cast<btCollisionObject*>(obj), shape, t, result_);
        }
        return true;
    }

private:
    void report(const btCollisionObject* obj, btScalar fraction, const btVector3& normal) {
        // At equal fractions the first hit found stays. The bound starts at 1, so a surface
        // touched exactly at the ray's end is not reported.
        if (fraction >= result_.m_closestHitFraction) return;
        btCollisionWorld::LocalRayResult r(obj, nullptr, normal, fraction);
        result_.addSingleResult(r, true);
    }

    // Slab test in the box's frame; a ray starting inside the box does not hit it.
    bool rayBox(const btTransform& t, const btVector3& half, btScalar& fraction, btVector3& normal) const {
        // Rotation and translation keep lengths, so a fraction found in the box's frame also holds
        // in the world.
        const btVector3 o = t.invXform(from_);
        const btVector3 d = t.getBasis().transpose() * (to_ - from_);
        // The ray is inside the box between its latest entry and its earliest exit over the three
        // axes. For half extents of 1 and a ray from (-3, 0, 0) moving by (6, 0, 0), x gives 1/3
        // and 2/3, so the hit is at 1/3 with normal (-1, 0, 0).
        btScalar enter = -BT_LARGE_FLOAT, exit = BT_LARGE_FLOAT;
        int axis = -1;
        for (int i = 0; i < 3; ++i) {
            // A ray parallel to these two faces would divide by almost zero. It either runs
            // between them, and the axis sets no limit, or it misses the box.
            if (std::fabs(d[i]) < btScalar(1e-12)) {
                if (o[i] < -half[i] || o[i] > half[i]) return false;
                continue;
            }
            btScalar a = (-half[i] - o[i]) / d[i], b = (half[i] - o[i]) / d[i];
            if (a > b) std::swap(a, b);
            if (a > enter) {
                enter = a;
                axis = i;
            }
            exit = std::min(exit, b);
            if (enter > exit) return false;
        }
        // No axis means the ray hardly moves at all. A negative entry means the start is inside
        // the box or already past it, and an entry above 1 means the ray stops short.
        if (axis < 0 || enter < 0 || enter > 1) return false;
        btVector3 n(0, 0, 0);
        n[axis] = d[axis] > 0 ? btScalar(-1) : btScalar(1);
        fraction = enter;
        normal = t.getBasis() * n;
        return true;
    }

    // Characters are capsules: a ray cast from inside one (a player's own eye) must not hit it.
    bool rayCapsule(const btTransform& t, const btCapsuleShape& cap, btScalar& fraction, btVector3& normal) const {
        const int axis = cap.getUpAxis();
        const btScalar h = cap.getHalfHeight(), r = cap.getRadius();
        const btVector3 o = t.invXform(from_);
        const btVector3 d = t.getBasis().transpose() * (to_ - from_);
        btVector3 onAxis(0, 0, 0);
        // Measures from the nearest point of the capsule's core segment. With h and r both 0.5, a
        // start 0.8 along the axis and 0.2 beside it clamps to 0.5; the squared distance 0.09 +
        // 0.04 = 0.13 is below 0.25, so it is inside.
        onAxis[axis] = std::clamp(o[axis], -h, h);
        if ((o - onAxis).length2() < r * r) return false;
        // Lies beyond the valid range of 0 to 1, so any real hit replaces it and a value still
        // above 1 at the end means a miss.
        btScalar best = 2;
        btVector3 n(0, 1, 0);
        btVector3 o2 = o, d2 = d;
        // Without the axis component the side wall becomes a circle in a plane. If nothing of the
        // direction is left, the ray runs along the axis and can meet just the end caps.
        o2[axis] = 0;
        d2[axis] = 0;
        const btScalar a = d2.dot(d2), b = o2.dot(d2), c = o2.dot(o2) - r * r;
        if (a > btScalar(1e-12)) {
            const btScalar disc = b * b - a * c;
            if (disc >= 0) {
                const btScalar sCyl = (-b - std::sqrt(disc)) / a;
                // The formula describes an endless cylinder, so a hit past the half height is
                // dropped and left to the caps.
                if (sCyl >= 0 && sCyl <= 1 && std::fabs(o[axis] + d[axis] * sCyl) <= h) {
                    best = sCyl;
                    n = (o2 + d2 * sCyl) / r;
                }
            }
        }
        // Whole spheres are tested although half of each lies within the capsule. That inner half
        // cannot win wrongly: a ray from outside crosses the capsule's real surface first, and the
        // smallest fraction is kept.
        for (const btScalar end : {-h, h}) {
            btVector3 centre(0, 0, 0);
            centre[axis] = end;
            btScalar sCap = 0;
            btVector3 nCap;
            if (raySphereLocal(o - centre, d, r, sCap, nCap) && sCap < best) {
                best = sCap;
                n = nCap;
            }
        }
        if (best > 1) return false;
        fraction = best;
        normal = t.getBasis() * n;
        return true;
    }

    // Solves for the first crossing, with m the ray's start relative to the centre. For m = (-3,
    // 0, 0), d = (6, 0, 0) and r = 1, a is 36, b is -18 and cc is 8, so disc is 36, s is (18 - 6)
    // / 36 = 1/3 and n is (-1, 0, 0). A negative cc means the start is inside the sphere, which
    // counts as no hit.
    static bool raySphereLocal(const btVector3& m, const btVector3& d, btScalar r, btScalar& s, btVector3& n) {
        const btScalar a = d.dot(d), b = m.dot(d), cc = m.dot(m) - r * r;
        if (cc < 0 || a < btScalar(1e-12)) return false;
        const btScalar disc = b * b - a * cc;
        if (disc < 0) return false;
        s = (-b - std::sqrt(disc)) / a;
        if (s < 0 || s > 1) return false;
        n = (m + d * s) / r;
        return true;
    }

    bool raySphere(const btVector3& c, btScalar r, btScalar& fraction, btVector3& normal) const {
        return raySphereLocal(from_ - c, to_ - from_, r, fraction, normal);
    }

    btVector3 from_, to_;
    btTransform fromT_, toT_;
    btCollisionWorld::RayResultCallback& result_;
};


struct ClosestRay : btCollisionWorld::RayResultCallback {
    QueryFilter filter;
    Collider* collider = nullptr;
    btVector3 normal{0, 1, 0};
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.passesObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider* c = colliderOf(r.m_collisionObject, childOf(r.m_localShapeInfo));
        // The filter is asked again because only now is the child of a compound known. Returning
        // the old bound for a refused hit keeps an unwanted child from hiding a wanted collider
        // behind it.
        if (!filter.accepts(c) || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        collider = c;
        normal = worldNormal(r.m_collisionObject, r.m_hitNormalLocal, normalInWorldSpace);
        return r.m_hitFraction;
    }
};

// Collects one hit per collider, the nearest. The bound is returned without being lowered, so
// colliders behind the first are still reported.
struct AllRays : btCollisionWorld::RayResultCallback {
    QueryFilter filter;
    std::vector<RaycastHit>* out = nullptr;
    Vec3 from, to;
    float length = 0;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.passesObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider* c = colliderOf(r.m_collisionObject, childOf(r.m_localShapeInfo));
        if (!filter.accepts(c)) return m_closestHitFraction;
        const float d = r.m_hitFraction * length;
        RaycastHit* slot = nullptr;
        // One mesh may report several triangles along the ray; a later one replaces the stored hit
        // only if it is nearer. The search is linear in the number of colliders hit so far.
        for (RaycastHit& h : *out)
            if (h.collider == c) slot = &h;
        if (slot && slot->distance <= d) return m_closestHitFraction;
        if (!slot) slot = &out->emplace_back();
        slot->collider = c;
        slot->distance = d;
        slot->point = lerpUnclamped(from, to, r.m_hitFraction);
        slot->normal = fromBt(worldNormal(r.m_collisionObject, r.m_hitNormalLocal, normalInWorldSpace));
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;
    }
};

struct ClosestSweep : btCollisionWorld::ConvexResultCallback {
    QueryFilter filter;
    Collider* collider = nullptr;
    btVector3 normal{0, 1, 0};
    btVector3 point{0, 0, 0};
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.passesObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        Collider* c = colliderOf(r.m_hitCollisionObject, childOf(r.m_localShapeInfo));
        if (!filter.accepts(c) || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        collider = c;
        normal = worldNormal(r.m_hitCollisionObject, r.m_hitNormalLocal, normalInWorldSpace);
        // Despite its name, Bullet delivers this point in world space for convex sweeps, so it
        // needs no transform.
        point = r.m_hitPointLocal;
        return r.m_hitFraction;
    }
};

// Gathers distinct colliders either into a growing list, when list is set, or into a caller's
// buffer of fixed capacity. The filter, the output and, for Bullet's contact tests, query must be
// set before the test starts.
struct Overlaps : btCollisionWorld::ContactResultCallback {
    QueryFilter filter;
    const btCollisionObject* query = nullptr;
    Collider** buffer = nullptr;
    std::size_t capacity = 0;
    std::vector<Collider*>* list = nullptr;
    std::size_t count = 0;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.passesObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet also reports points that are near but still apart; a positive distance is such a
        // gap. Exact touching, at 0, counts as overlap.
        if (cp.getDistance() > 0) return 0;
        // The probe can be on either side of the result, so the other object and its child index
        // must be taken from the same side.
        const bool firstIsQuery = w0->getCollisionObject() == query;
        const btCollisionObject* other = firstIsQuery ? w1->getCollisionObject() : w0->getCollisionObject();
        add(colliderOf(other, firstIsQuery ? index1 : index0));
        return 0;
    }
    void add(Collider* c) {
        if (!filter.accepts(c)) return;
        if (list) {
            // Several contact points or triangles can name the same collider, and it should be
            // listed once.
            if (std::find(list->begin(), list->end(), c) == list->end()) list->push_back(c);
            count = list->size();
        } else {
            if (std::find(buffer, buffer + count, c) != buffer + count) return;
            // A full buffer drops further colliders and count stays at the capacity, so a result
            // equal to the capacity may stand for more overlaps.
            if (count < capacity) buffer[count++] = c;
        }
    }
};

// Needs a non-null collider; callers return early when nothing was hit.
RaycastHit makeHit(Collider* c, const Vec3& point, const Vec3& normal, float distance) {
    RaycastHit h;
    h.collider = c;
    h.gameObject = c->gameObject();
    h.rigidbody = c->attachedRigidbody();
    h.point = point;
    h.normal = normal;
    h.distance = distance;
    return h;
}

}  // namespace

void fastRayTest(const btCollisionWorld& world, const btVector3& from, const btVector3& to,
                 btCollisionWorld::RayResultCallback& result) {
    FastRay ray(from, to, result);
    const_cast<btCollisionWorld&>(world).getBroadphase()->rayTest(from, to, ray);
}

std::optional<RaycastHit> PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                std::uint32_t layerMask, QueryTriggers triggers) const {
    const Vec3 dir = direction.normalized();
    // Keeps the end point finite when the caller asks for an unlimited distance.
    maxDistance = std::min(maxDistance, 1e5f);
    // Written as a negation so that a NaN distance is refused along with zero and negative ones.
    if (dir == Vec3::zero || !(maxDistance > 0)) return std::nullopt;
    ClosestRay cb;
    cb.filter = {layerMask, impl_->hitTriggers(triggers), nullptr};
    const Vec3 to = origin + dir * maxDistance;
    fastRayTest(impl_->dynamics, toBt(origin), toBt(to), cb);
    if (!cb.collider) return std::nullopt;
    // A fraction of 0.25 on a ray of length 40 gives a distance of 10.
    const float d = cb.m_closestHitFraction * maxDistance;
    return makeHit(cb.collider, origin + dir * d, fromBt(cb.normal), d);
}

int PhysicsWorld::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                             std::vector<RaycastHit>& out, std::uint32_t layerMask, QueryTriggers triggers) const {
    out.clear();
    const Vec3 dir = direction.normalized();
    maxDistance = std::min(maxDistance, 1e5f);
    if (dir == Vec3::zero || !(maxDistance > 0)) return 0;
    AllRays cb;
    cb.filter = {layerMask, impl_->hitTriggers(triggers), nullptr};
    cb.out = &out;
    cb.from = origin;
    cb.to = origin + dir * maxDistance;
    cb.length = maxDistance;
    fastRayTest(impl_->dynamics, toBt(cb.from), toBt(cb.to), cb);
    // Filled in once per collider after the walk, not each time a nearer hit replaces a stored
    // one.
    for (RaycastHit& h : out) {
        h.gameObject = h.collider->gameObject();
        h.rigidbody = h.collider->attachedRigidbody();
    }
    // Equal distances are ordered by instance id, so the order does not depend on how the
    // broadphase visited the objects.
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance != b.distance ? a.distance < b.distance
                                        : a.collider->instanceId() < b.collider->instanceId();
    });
    return static_cast<int>(out.size());
}

std::optional<RaycastHit> PhysicsWorld::sphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                                   float maxDistance, std::uint32_t layerMask,
                                                   QueryTriggers triggers) const {
    const Vec3 dir = direction.normalized();
    maxDistance = std::min(maxDistance, 1e5f);
    if (dir == Vec3::zero || !(maxDistance > 0)) return std::nullopt;
    // A zero or negative radius becomes 0.001, which leaves Bullet a real shape to sweep.
    btSphereShape sphere(std::max(radius, 1e-3f));
    ClosestSweep cb;
    cb.filter = {layerMask, impl_->hitTriggers(triggers), nullptr};
    const btTransform from(btQuaternion::getIdentity(), toBt(origin));
    const btTransform to(btQuaternion::getIdentity(), toBt(origin + dir * maxDistance));
    impl_->dynamics.convexSweepTest(&sphere, from, to, cb);
    if (!cb.collider) return std::nullopt;
    // The distance is how far the sphere's centre travels, not how far away the contact is. A
    // sphere of radius 0.5 sent straight at a wall 5 away reports about 4.5, with its point on the
    // wall.
    return makeHit(cb.collider, fromBt(cb.point), fromBt(cb.normal), cb.m_closestHitFraction * maxDistance);
}

namespace {
// Broadphase walk for sphere probes with exact sphere-box and sphere-sphere answers; other shapes (meshes,
// capsules, bodies) go through Bullet's pair test.
struct SphereOverlap : btBroadphaseAabbCallback {
    SphereOverlap(btCollisionWorld& w, btCollisionObject& p, Overlaps& c, const btVector3& centre, btScalar radius)
        : world(w), probe(p), cb(c), center(centre), r(radius) {}
    btCollisionWorld& world;
    btCollisionObject& probe;
    Overlaps& cb;
    btVector3 center;
    btScalar r;
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (o == &probe || !cb.needsCollision(const_cast<btBroadphaseProxy*>(proxy))) return true;
        const btCollisionShape* shape = o->getCollisionShape();
        const btTransform& t = o->getWorldTransform();
        switch (shape->getShapeType()) {
            case BOX_SHAPE_PROXYTYPE: {
                const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
                const btVector3 local = t.invXform(center);
                // Clamping the centre to the box gives the box's nearest point, or the centre
                // itself when inside. With half extents of 1, radius 0.6 and centre (1.5, 0, 0),
                // that is (1, 0, 0), and 0.25 <= 0.36 means overlap.
                btVector3 nearest = local;
                nearest.setMax(-half);
                nearest.setMin(half);
                if ((local - nearest).length2() <= r * r) cb.add(colliderOf(o, 0));
                break;
            }
            case SPHERE_SHAPE_PROXYTYPE: {
                const btScalar sum = r + static_cast<const btSphereShape*>(shape)->getRadius();
                // Comparing squares avoids a square root, and spheres that just touch count.
                if ((t.getOrigin() - center).length2() <= sum * sum) cb.add(colliderOf(o, 0));
                break;
            }
            default: world.contactPairTest(&probe, o, cb);
        }
        return true;
    }
};

// Tests a temporary object that is never added to the world. The shape and the probe have to live
// only until this returns, as the callback stores colliders and not the probe. The cast is needed
// because Bullet's contact tests are not const.
int overlapWith(const btDiscreteDynamicsWorld& world, btCollisionShape& shape, const btTransform& t,
                Overlaps& cb) {
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(t);
    // Must be set before any test, because addSingleResult uses it to tell the probe from the
    // other object.
    cb.query = &probe;
    auto& w = const_cast<btDiscreteDynamicsWorld&>(world);
    if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        // The sphere's bounding box limits the walk to objects whose broadphase bounds meet it.
        btVector3 lo, hi;
        shape.getAabb(t, lo, hi);
        SphereOverlap walk(w, probe, cb, t.getOrigin(), static_cast<btSphereShape&>(shape).getRadius());
        w.getBroadphase()->aabbTest(lo, hi, walk);
    } else {
        w.contactTest(&probe, cb);
    }
    return static_cast<int>(cb.count);
}
}  // namespace

// Writes at most out.size() colliders, in the order the broadphase yields them, and returns how
// many were written. An empty span therefore gives 0 even where something overlaps.
int PhysicsWorld::overlapSphere(const Vec3& center, float radius, std::span<Collider*> out,
                                std::uint32_t layerMask, QueryTriggers triggers) const {
    btSphereShape sphere(std::max(radius, 1e-3f));
    Overlaps cb;
    cb.filter = {layerMask, impl_->hitTriggers(triggers), nullptr};
    cb.buffer = out.data();
    cb.capacity = out.size();
    return overlapWith(impl_->dynamics, sphere, btTransform(btQuaternion::getIdentity(), toBt(center)), cb);
}

int PhysicsWorld::overlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out,
                                std::uint32_t layerMask, QueryTriggers triggers) const {
    out.clear();
    btSphereShape sphere(std::max(radius, 1e-3f));
    Overlaps cb;
    cb.filter = {layerMask, impl_->hitTriggers(triggers), nullptr};
    cb.list = &out;
    overlapWith(impl_->dynamics, sphere, btTransform(btQuaternion::getIdentity(), toBt(center)), cb);
    // Bullet visits objects in its own order; callers get a stable one.
    std::sort(out.begin(), out.end(), [](const Collider* a, const Collider* b) { return a->instanceId() < b->instanceId(); });
    return static_cast<int>(out.size());
}

bool PhysicsWorld::checkSphere(const Vec3& center, float radius, std::uint32_t layerMask,
                               QueryTriggers triggers) const {
    // One place is enough for a yes or no; further colliders are dropped.
    Collider* one[1] = {nullptr};
    return overlapSphere(center, radius, std::span<Collider*>(one), layerMask, triggers) > 0;
}

bool PhysicsWorld::checkCapsule(const Vec3& start, const Vec3& end, float radius, std::uint32_t layerMask,
                                QueryTriggers triggers) const {
    const Vec3 axis = end - start;
    const float len = axis.length();
    // Bullet's capsule height is the distance between the cap centres, so start and end are those
    // centres and the caps reach beyond them. From (0, 0, 0) to (0, 1, 0) with radius 0.5, the
    // capsule spans y from -0.5 to 1.5.
    btCapsuleShape capsule(std::max(radius, 1e-3f), len);
    // The shape stands along Y and has to be turned onto the segment. If the ends coincide there
    // is no direction to turn to, and the shape is practically a sphere anyway.
    const Quat q = len > 1e-6f ? Quat::fromToRotation(Vec3::up, axis) : Quat::identity();
    Collider* one[1] = {nullptr};
    Overlaps cb;
    cb.filter = {layerMask, impl_->hitTriggers(triggers), nullptr};
    cb.buffer = one;
    cb.capacity = 1;
    return overlapWith(impl_->dynamics, capsule, toBtTransform((start + end) * 0.5f, q), cb) > 0;
}

}  // namespace engine
