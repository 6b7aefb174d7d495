// PhysicsInternal.h -- the Bullet side of the physics sources; private to engine/physics/*.cpp.
#pragma once

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

inline btVector3 toBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat fromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// World pose of an object without shear, composed the way GameObject composes its matrices.
struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale{1, 1, 1};
};
Pose worldPose(const GameObject& o);
// Pose of `o` in the frame of its ancestor `anc` (position in anc's unscaled local units times anc's scale is
// applied by the caller). Composed from local values only, so it is bit-identical while nothing between moves.
Pose poseInAncestor(const GameObject& o, const GameObject& anc);
btTransform toBtTransform(const Vec3& p, const Quat& q);
// Bullet's ray test, with exact answers of our own for boxes, spheres and capsules (the shapes most of a level
// is made of); other shapes go to Bullet's general cast. Results go to `result` as from btCollisionWorld::rayTest.
void fastRayTest(const btCollisionWorld& world, const btVector3& from, const btVector3& to,
                 btCollisionWorld::RayResultCallback& result);

// Broadphase groups: pairs are only formed where an event or a physical response can come out of them.
namespace group {
inline constexpr int Dynamic = 1 << 0;
inline constexpr int StaticSolid = 1 << 1;
inline constexpr int Kinematic = 1 << 2;
inline constexpr int Character = 1 << 3;
inline constexpr int StaticTrigger = 1 << 4;
inline constexpr int KinematicTrigger = 1 << 5;
int maskFor(int g);
}  // namespace group

// btCollisionObject user index: what the user pointer points at.
inline constexpr int kUserCollider = 1;
inline constexpr int kUserBody = 2;

struct RigidbodySlot;

// Shape parameters compared each step to notice edits made by code.
using ShapeKey = std::array<float, 12>;

struct ColliderSlot {
    Collider* owner = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    // Mesh data kept alive for Bullet's triangle mesh shapes.
    std::unique_ptr<btTriangleMesh> mesh;
    // Set for static colliders, triggers and characters; solid colliders under a body live in its compound.
    std::unique_ptr<btRigidBody> object;
    RigidbodySlot* attached = nullptr;
    // The object's parent when placed: a new parent may mean a new owning body.
    const GameObject* parent = nullptr;
    int group = 0;
    ShapeKey key{};
    bool builtAsTrigger = false;
    // Pose last pushed to Bullet.
    Vec3 position;
    Quat rotation;
    // Compound children: transform relative to the body's object last used.
    Vec3 localPosition;
    Quat localRotation;
};

struct RigidbodySlot {
    Rigidbody* owner = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderSlot*> children;  // compound child i is children[i]
    std::vector<ColliderSlot*> triggers;  // trigger colliders attached to this body
    // Object pose written after the last step, to notice teleports by code.
    Vec3 writtenLocalPosition;
    Quat writtenLocalRotation;
    bool wrote = false;
    // Settings last applied.
    bool kinematic = false;
    float mass = -1;
    bool useGravity = true;
    int constraints = -1;
    Vec3 preStepVelocity;
};

// One touching pair of colliders, low instance id first.
struct ContactPair {
    std::uint64_t a = 0, b = 0;
    Ref<Collider> ca, cb;
    bool trigger = false;
    float minDistance = 0;
    Vec3 point;
    Vec3 normalOnB;  // from b towards a
};

// Drops broadphase pairs between layers told not to collide (and keeps the group filter Bullet would apply).
struct LayerFilter : btOverlapFilterCallback {
    const std::uint32_t* matrix = nullptr;  // matrix[a] bit b set: layers a and b do not interact
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// The layer a Bullet object answers to: its collider's object, or the body's object for compound bodies.
int layerOfObject(const btCollisionObject* o);

struct PhysicsWorld::Impl {
    explicit Impl(World& w);
    ~Impl();

    World& world;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
    Vec3 gravity{0, -9.81f, 0};
    bool queriesHitTriggers = true;
    std::uint32_t ignoredLayers[32] = {};
    LayerFilter layerFilter;
    bool layersInteract(int a, int b) const {
        return a < 0 || b < 0 || a > 31 || b > 31 || (ignoredLayers[a] & (1u << b)) == 0;
    }

    std::vector<std::unique_ptr<ColliderSlot>> colliders;
    std::vector<std::unique_ptr<RigidbodySlot>> bodies;

    std::vector<ContactPair> previous, current;
    std::vector<ContactPair> exitScratch, enterScratch, nextScratch;
    // Set while a scene is being cleared: its colliders leave without exit hooks.
    bool unloading = false;

    // ---- registration ---------------------------------------------------------------------------------------
    RigidbodySlot* findBodyFor(const Collider& c) const;
    void place(ColliderSlot& s, bool rebuild);
    void unplace(ColliderSlot& s, bool rebuild);
    void buildShape(ColliderSlot& s, bool forCompound);
    void createStandalone(ColliderSlot& s);
    void destroyStandalone(ColliderSlot& s);
    // Wakes sleeping bodies whose bounds meet the box (level geometry moved, added or removed under them).
    void wakeBodiesIn(const btVector3& lo, const btVector3& hi);
    void rebuildBody(RigidbodySlot& b);
    void applySettings(RigidbodySlot& b, bool force);
    void addBodyToWorld(RigidbodySlot& b);
    // Takes the touching pairs of `c` out of the pair set and returns them.
    std::vector<ContactPair> purgePairs(const Collider& c);

    // ---- stepping -------------------------------------------------------------------------------------------
    void sync(bool includeStatic);
    void syncStandalone(ColliderSlot& s, const Pose& object);
    void writeBack();
    void collectPairs();
    void deliverEvents();

    // ---- queries --------------------------------------------------------------------------------------------
    bool hitTriggers(QueryTriggers t) const {
        return t == QueryTriggers::UseGlobal ? queriesHitTriggers : t == QueryTriggers::Collide;
    }
};

// Runs the enter or exit hooks of a pair on each side still in the world.
void deliverContact(const ContactPair& p, bool enter);

// The collider behind a Bullet object (and compound child index); null when unknown.
Collider* colliderOf(const btCollisionObject* o, int childIndex);
bool isTriggerObject(const btCollisionObject* o);
ShapeKey shapeKeyOf(const Collider& c, const Vec3& scale);
// Pose of a collider's shape: its centre point in the world and its object's rotation.
Pose colliderPose(const Collider& c, const Pose& object);

// ---- closest-point helpers for the shapes ---------------------------------------------------------------------
inline float maxScale(const Vec3& s) { return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}); }

inline Vec3 closestOnSegment(const Vec3& a, const Vec3& b, const Vec3& p) {
    const Vec3 ab = b - a;
    const float len2 = dot(ab, ab);
    if (len2 < 1e-12f) return a;
    return a + ab * clamp01(dot(p - a, ab) / len2);
}

inline Vec3 closestOnSphere(const Vec3& c, float r, const Vec3& p) {
    const Vec3 d = p - c;
    const float len = d.length();
    return len <= r ? p : c + d * (r / len);
}

}  // namespace engine
