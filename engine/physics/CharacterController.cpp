// CharacterController.cpp -- collide-and-slide movement of an upright capsule with Bullet convex sweeps.
#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsInternal.h"
#include "engine/reflect/Reflect.h"

namespace engine {

// Moves an upright capsule by sweeping it through the Bullet world and placing it where the sweeps
// end. move rebuilds an edited shape, pushes the capsule out of overlaps, then tries the motion
// up, sideways and down, repeating it without the step raise if the landing is unsuitable. The
// result goes to the game object, the physics slot and the Bullet body, which must agree before
// the next move. Sweeps, ground rays and overlap tests share one filter, so they agree on what can
// block. canStandUp tests a separate probe capsule and moves nothing.
void CharacterController::reflect(TypeBuilder<CharacterController>& t) {
    t.field("radius", &CharacterController::radius)
        .field("height", &CharacterController::height)
        .field("center", &CharacterController::center)
        .field("slopeLimit", &CharacterController::slopeLimit)
        .field("stepOffset", &CharacterController::stepOffset)
        .field("skinWidth", &CharacterController::skinWidth)
        .readOnly("isGrounded", &CharacterController::isGrounded)
        .readOnly("velocity", &CharacterController::velocity)
        .op("Move", &CharacterController::move)
        .op("CanStandUp", &CharacterController::canStandUp);
}
FPS_REGISTER(CharacterController)

float CharacterController::worldRadius() const {
    const Vec3 s = gameObject()->lossyScale();
    return std::fabs(radius) * std::max(std::fabs(s.x), std::fabs(s.z));
}

float CharacterController::worldHeight() const {
    // At least two radii, so the straight part between the caps never gets a negative length.
    return std::max(std::fabs(height * gameObject()->lossyScale().y), 2 * worldRadius());
}

Vec3 CharacterController::worldCenter() const { return colliderPose(*this, worldPose(*gameObject())).position; }

Vec3 CharacterController::closestPoint(const Vec3& point) const {
    const Vec3 c = worldCenter();
    const float r = worldRadius();
    // The segment follows world up, not the object's rotation. Height 2 and radius 0.5 give 0.5.
    const float half = worldHeight() * 0.5f - r;
    return closestOnSphere(closestOnSegment(c - Vec3::up * half, c + Vec3::up * half, point), r, point);
}

namespace {

bool isPartOf(const GameObject* o, const GameObject* owner) { return o && (o == owner || o->isChildOf(owner)); }

// Whether the capsule should ignore `o`: itself, triggers, colliders riding on its own object and layers told
// not to collide with its own.
bool ignored(const btCollisionObject* o, const btCollisionObject* self, const GameObject* owner) {
    if (o == self || isTriggerObject(o)) return true;
    if (const PhysicsWorld* pw = owner->world() ? owner->world()->findSystem<PhysicsWorld>() : nullptr)
        if (pw->layerCollisionIgnored(owner->layer(), layerOfObject(o))) return true;
    // The user index tells which slot type the user pointer holds, so it must be checked before
    // the cast.
    if (o->getUserIndex() == kUserCollider)
        return isPartOf(static_cast<const ColliderSlot*>(o->getUserPointer())->owner->gameObject(), owner);
    if (o->getUserIndex() == kUserBody)
        return isPartOf(static_cast<const RigidbodySlot*>(o->getUserPointer())->owner->gameObject(), owner);
    return false;
}

struct SweepHit {
    bool hit = false;
    float fraction = 1;
    Vec3 normal{0, 1, 0};
    Vec3 point;
};

// Keeps the earliest hit that faces the motion. `dir` must be set before the sweep: left at zero,
// its dot product with any normal is 0 and every hit is rejected.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    const btCollisionObject* self = nullptr;
    const GameObject* owner = nullptr;
    btVector3 dir{0, 0, 0};
    SweepHit best;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return !ignored(static_cast<const btCollisionObject*>(proxy->m_clientObject), self, owner);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        // Bullet may give the normal in the hit object's frame; it is turned to world space so it
        // can be compared with `dir`.
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A zero normal cannot be normalized. Returning the unchanged fraction skips this hit and
        // lets the sweep go on.
        if (n.length2() < 1e-12f) return m_closestHitFraction;
        n.normalize();
        // Surfaces we are moving away from (or along) cannot block us; this keeps sliding along walls smooth.
        if (n.dot(dir) > -1e-3f || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        best.hit = true;
        best.fraction = r.m_hitFraction;
        best.normal = fromBt(n);
        // Despite its name, Bullet's convex sweep gives this point in world space, so it needs no
        // transform.
        best.point = fromBt(r.m_hitPointLocal);
        return r.m_hitFraction;
    }
};

struct ProbeRay : btCollisionWorld::ClosestRayResultCallback {
    ProbeRay(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {}
    const btCollisionObject* self = nullptr;
    const GameObject* owner = nullptr;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return !ignored(static_cast<const btCollisionObject*>(proxy->m_clientObject), self, owner);
    }
};

// Keeps only the deepest overlap, as a positive depth and the direction that moves `self` out of
// it.
struct Penetration : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self = nullptr;
    const GameObject* owner = nullptr;
    float depth = 0;
    btVector3 push{0, 0, 0};
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return !ignored(static_cast<const btCollisionObject*>(proxy->m_clientObject), self, owner);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const float d = cp.getDistance();
        // Bullet's distance is negative in an overlap: -0.03 becomes a depth of 0.03. Contacts
        // within 0.0001 count as touching, not overlapping.
        if (d >= -1e-4f || -d <= depth) return 0;
        depth = -d;
        // The normal points from the second object towards the first.
        push = w0->getCollisionObject() == self ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        return 0;
    }
};

// One move of the capsule: an up pass (jump and step height), a sliding side pass and a down pass that lands.
class Mover {
public:
    Mover(btDiscreteDynamicsWorld& world, btRigidBody& self, const GameObject* owner, const CharacterController& cc)
        : world_(world), self_(self), owner_(owner) {
        shape_ = static_cast<btConvexShape*>(self.getCollisionShape());
        // A minimum skin keeps some air before surfaces even when the setting is zero or negative.
        skin_ = std::max(cc.skinWidth, 1e-3f);
        // Slopes are compared as cosines: a limit of 45 degrees gives about 0.707, and a ground
        // normal whose y is at least that is walkable.
        cosLimit_ = std::cos(std::clamp(cc.slopeLimit, 0.0f, 90.0f) * kDeg2Rad);
        stepOffset_ = std::max(cc.stepOffset, 0.0f);
    }

    struct Result {
        Vec3 end;
        CollisionFlags flags = CollisionFlags::None;
        bool landedSteep = false;
        // Height of the ground first landed on by the down pass.
        float landHeight = -1e30f;
    };

    Result attempt(const Vec3& start, const Vec3& motion, float raise) const {
        Result out;
        Vec3 c = start;
        if (motion.y > 0) {
            SweepHit h;
            c = vertical(c, motion.y, &h);
            if (h.hit) out.flags = out.flags | CollisionFlags::Above;
        }
        float raised = 0;
        if (raise > 0) {
            // No hit is asked for, so bumping a ceiling during the step raise does not report
            // Above.
            const Vec3 up = vertical(c, raise, nullptr);
            // A low ceiling can cut the raise short, so only the height gained is taken back
            // later.
            raised = up.y - c.y;
            c = up;
        }
        c = slide(c, {motion.x, 0, motion.z}, out.flags);
        // With motion.y at -0.1 and a raise that gained 0.2, this sweeps 0.3 down. A plain jump
        // has 0 here, so it cannot land in the same move.
        c = down(c, std::max(-motion.y, 0.0f) + raised, out);
        out.end = c;
        return out;
    }

    // Pushes the capsule out of whatever it overlaps (a door closed on it, a crouch released under a beam).
    Vec3 recover(Vec3 c) const {
        // Leaving one surface can push the capsule into another, so the deepest contact is looked
        // for again, up to four times.
        for (int i = 0; i < 4; ++i) {
            // The contact test reads the body's own transform, so the body must be at `c` first.
            place(c);
            Penetration cb;
            cb.self = &self_;
            cb.owner = owner_;
            world_.contactTest(&self_, cb);
            if (cb.depth <= 0) break;
            c += fromBt(cb.push) * (cb.depth + 1e-3f);
        }
        return c;
    }

    void place(const Vec3& c) const {
        self_.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(c)));
        // Without a fresh bounding box the broadphase would still look for neighbours around the
        // old position.
        world_.updateSingleAabb(&self_);
    }

private:
    // Sweeps `length` plus the skin along unit `dir`; the hit's fraction is turned into a distance.
    SweepHit sweep(const Vec3& from, const Vec3& dir, float length, float& hitDistance) const {
        SweepCallback cb;
        cb.self = &self_;
        cb.owner = owner_;
        cb.dir = toBt(dir);
        // Looking one skin farther finds a surface just past the end of the move, which must also
        // keep its air gap.
        const float reach = length + skin_;
        world_.convexSweepTest(shape_, btTransform(btQuaternion::getIdentity(), toBt(from)),
                               btTransform(btQuaternion::getIdentity(), toBt(from + dir * reach)), cb);
        hitDistance = cb.best.fraction * reach;
        return cb.best;
    }

    // Distance to travel (at most `length`) so that `skin_` of air stays between the capsule and the surface.
    float travel(const SweepHit& h, const Vec3& dir, float hitDistance, float length) const {
        // A gap measured along the normal costs more distance at an angle: skin 0.08 stops 0.08
        // short head on and 0.16 short at a facing of 0.5. The floor of 0.2 caps this at five
        // skins for grazing hits.
        const float facing = std::max(-dot(dir, h.normal), 0.2f);
        // The lower limit of 0 keeps a capsule already inside the skin from being moved backwards.
        return std::clamp(hitDistance - skin_ / facing, 0.0f, length);
    }

    Vec3 vertical(const Vec3& c, float dy, SweepHit* out) const {
        // Returns before `out` is written, so the caller's hit keeps its default of no hit.
        if (std::fabs(dy) < 1e-6f) return c;
        const Vec3 dir{0, dy > 0 ? 1.0f : -1.0f, 0};
        float at = 0;
        const SweepHit h = sweep(c, dir, std::fabs(dy), at);
        if (out) *out = h;
        if (!h.hit) return c + dir * std::fabs(dy);
        return c + dir * travel(h, dir, at, std::fabs(dy));
    }

    Vec3 slide(Vec3 c, const Vec3& delta, CollisionFlags& flags) const {
        Vec3 rem = delta;
        // Each round spends what the last surface left over; four rounds bound the work in tight
        // corners.
        for (int i = 0; i < 4; ++i) {
            const float len = rem.length();
            if (len < 1e-5f) break;
            const Vec3 dir = rem / len;
            float at = 0;
            const SweepHit h = sweep(c, dir, len, at);
            if (!h.hit) {
                c += rem;
                break;
            }
            flags = flags | CollisionFlags::Sides;
            const float go = travel(h, dir, at, len);
            c += dir * go;
            Vec3 n = h.normal;
            // Too steep to walk: a wall, so sliding along it must not lift the capsule.
            if (n.y < cosLimit_) {
                n.y = 0;
                n = n.normalized();
                // A normal that pointed straight up or down has no horizontal part left, so there
                // is no wall to slide along.
                if (n == Vec3::zero) break;
            }
            const Vec3 left = dir * (len - go);
            // Removes the part going into the surface: a rest of (0.6, 0, 0.8) against normal (-1,
            // 0, 0) becomes (0, 0, 0.8). A walkable slope keeps its normal's y, so the rest climbs
            // it.
            rem = left - n * dot(left, n);
            // A rest that no longer advances along the wanted motion would make the capsule jitter
            // in a corner.
            if (dot(rem, delta) <= 0) break;
        }
        return c;
    }

    Vec3 down(Vec3 c, float dist, Result& out) const {
        Vec3 rem{0, -dist, 0};
        for (int i = 0; i < 3; ++i) {
            const float len = rem.length();
            if (len < 1e-6f) break;
            const Vec3 dir = rem / len;
            float at = 0;
            const SweepHit h = sweep(c, dir, len, at);
            if (!h.hit) {
                c += rem;
                break;
            }
            out.flags = out.flags | CollisionFlags::Below;
            const float go = travel(h, dir, at, len);
            c += dir * go;
            // Starts at the sweep's contact height; surfaceSlopeCos replaces it when its ray finds
            // the face.
            float groundY = h.point.y;
            const bool walkable = surfaceSlopeCos(h, groundY) >= cosLimit_;
            // Only the first landing decides whether a step is accepted; sliding on afterwards
            // does not change that.
            if (i == 0) {
                out.landedSteep = !walkable;
                out.landHeight = groundY;
            }
            // Stopping here drops the remaining fall, so the capsule does not creep down walkable
            // slopes.
            if (walkable) break;
            // Steep ground: slide down along it.
            const Vec3 left = dir * (len - go);
            rem = left - h.normal * dot(left, h.normal);
            // Ends the slide once the rest no longer leads downwards.
            if (rem.y > -1e-6f) break;
        }
        return c;
    }

    // A capsule resting on an edge reports the edge's rounded normal; the face under the contact tells whether
    // it is a step top (walkable) or a steep slope.
    float surfaceSlopeCos(const SweepHit& h, float& groundY) const {
        Vec3 side{h.normal.x, 0, h.normal.z};
        // Shifts the probe 0.02 against the horizontal normal, into the obstacle, so the ray meets
        // the face behind the edge rather than passing beside it.
        side = side.normalized() * -0.02f;
        const Vec3 from = h.point + side + Vec3::up * 0.05f;
        const Vec3 to = h.point + side - Vec3::up * 0.1f;
        ProbeRay ray(toBt(from), toBt(to));
        ray.self = &self_;
        ray.owner = owner_;
        world_.rayTest(toBt(from), toBt(to), ray);
        // With nothing under the probe, the sweep's own normal decides and `groundY` keeps its
        // value.
        if (!ray.hasHit()) return h.normal.y;
        groundY = ray.m_hitPointWorld.y();
        btVector3 n = ray.m_hitNormalWorld;
        if (n.length2() < 1e-12f) return h.normal.y;
        n.normalize();
        // The flatter reading wins, so a rounded edge normal does not make a step top look steep.
        return std::max(n.y(), h.normal.y);
    }

    btDiscreteDynamicsWorld& world_;
    btRigidBody& self_;
    const GameObject* owner_;
    btConvexShape* shape_ = nullptr;
    float skin_ = 0.08f;
    float cosLimit_ = 0.7f;
    float stepOffset_ = 0.3f;

public:
    float stepOffset() const { return stepOffset_; }
};

}  // namespace

CollisionFlags CharacterController::move(const Vec3& motion) {
    GameObject* go = gameObject();
    const float dt = world().clock().deltaTime();
    PhysicsWorld* pw = world().findSystem<PhysicsWorld>();
    // Without a physics slot or world there is nothing to sweep against, so the object takes the
    // whole motion.
    if (!physicsSlot(*this) || !pw) {
        go->setPosition(go->position() + motion);
        velocity_ = dt > 0 ? motion / dt : Vec3::zero;
        flags_ = CollisionFlags::None;
        return flags_;
    }
    PhysicsWorld::Impl& impl = pw->impl();
    // Height, radius or scale edited (crouching): the capsule is rebuilt before it moves.
    if (shapeKeyOf(*this, worldPose(*go).scale) != physicsSlot(*this)->key) {
        impl.unplace(*physicsSlot(*this), true);
        impl.place(*physicsSlot(*this), true);
    }
    // The slot may hold no body even after a rebuild, and the mover needs one.
    if (!physicsSlot(*this)->object) {
        go->setPosition(go->position() + motion);
        return flags_ = CollisionFlags::None;
    }
    // Created after the rebuild because it keeps a reference to the body and a pointer to its
    // shape.
    Mover mover(impl.dynamics, *physicsSlot(*this)->object, go, *this);
    const Vec3 before = worldCenter();
    const Vec3 start = mover.recover(before);

    // Steps are tried only from the ground, with sideways motion and no upward motion, so a jump
    // gets no extra lift.
    const bool canStep = mover.stepOffset() > 0 && isGrounded() && motion.y <= 0 &&
                         Vec3{motion.x, 0, motion.z}.sqrLength() > 1e-10f;
    Mover::Result r = mover.attempt(start, motion, canStep ? mover.stepOffset() : 0.0f);
    // Stepping onto ground too steep to stand on would climb slopes in hops, and landing on the rounded edge
    // of a ledge higher than the step offset would climb it: both fall back to a plain move.
    const float foot = start.y - worldHeight() * 0.5f;
    // With the foot at 0 and a step offset of 0.3, landing at 0.35 is retried and at 0.3 is kept.
    // If nothing was landed on, landHeight stays far below and the first attempt stands.
    if (canStep && (r.landedSteep || r.landHeight > foot + mover.stepOffset() + 1e-3f))
        r = mover.attempt(start, motion, 0.0f);

    // Applied as a difference because the object's origin need not be the capsule's centre.
    // Measuring from `before` includes the push out of overlaps.
    go->setPosition(go->position() + (r.end - before));
    const Pose p = colliderPose(*this, worldPose(*go));
    physicsSlot(*this)->position = p.position;
    physicsSlot(*this)->rotation = p.rotation;
    // Sweeps do not move the body, which recover left near the start, so it is placed at the end
    // here.
    mover.place(p.position);
    velocity_ = dt > 0 ? (r.end - before) / dt : Vec3::zero;
    flags_ = r.flags;
    return flags_;
}

bool CharacterController::canStandUp(float newHeight) const {
    PhysicsWorld* pw = world().findSystem<PhysicsWorld>();
    // Without a physics body nothing can block standing up.
    if (!pw || !physicsSlot(*this) || !physicsSlot(*this)->object) return true;
    const float r = worldRadius();
    const float h = std::max(std::fabs(newHeight * gameObject()->lossyScale().y), 2 * r);
    const Vec3 c = worldCenter();
    // The feet stay put and the capsule grows upwards: centre 0.5 at height 1 puts the foot at 0,
    // so height 2 centres the probe at 1.
    const float foot = c.y - worldHeight() * 0.5f;
    // Bullet takes the length between the cap centres: height 2 and radius 0.5 give 1.
    btCapsuleShape shape(r, h - 2 * r);
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(Vec3{c.x, foot + h * 0.5f, c.z})));
    Penetration cb;
    // Names the controller's own body rather than the probe, so the filter leaves out the body the
    // probe overlaps.
    cb.self = physicsSlot(*this)->object.get();
    cb.owner = gameObject();
    pw->impl().dynamics.contactTest(&probe, cb);
    // A depth up to 0.001 is accepted, so merely resting on the floor does not count as blocked.
    return cb.depth <= 1e-3f;
}

}  // namespace engine
