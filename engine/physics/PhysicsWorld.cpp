// PhysicsWorld.cpp -- registration of colliders and bodies with Bullet, the fixed step, contact events, queries.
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

// ---- shared helpers ---------------------------------------------------------------------------------------------

Pose worldPose(const GameObject& o) {
    // A root object's local values already are its world values. Below a parent, the child's
    // offset is scaled, then rotated, then moved: a child at local (1, 0, 0) under an unrotated
    // parent at (10, 0, 0) with scale 2 lands at (12, 0, 0). Scales multiply per component, so a
    // rotated child of an unevenly scaled parent gets no shear.
    if (!o.parent()) return {o.localPosition(), o.localRotation(), o.localScale()};
    const Pose p = worldPose(*o.parent());
    return {p.position + p.rotation * scale(p.scale, o.localPosition()), p.rotation * o.localRotation(),
            scale(p.scale, o.localScale())};
}

namespace {

// Pose of `o` in the frame of its ancestor `anc` (position in anc's unscaled local units times anc's scale is
// applied by the caller). Composed from local values only, so it is bit-identical while nothing between moves.
Pose poseInAncestor(const GameObject& o, const GameObject& anc) {
    if (&o == &anc) return {};
    const GameObject* parent = o.parent();
    // The walk stops just below anc, so anc's own scale is not in the result; rebuildBody
    // multiplies it in. If anc is not above o, the walk ends at the root and the pose is relative
    // to the world.
    if (!parent || parent == &anc) return {o.localPosition(), o.localRotation(), o.localScale()};
    const Pose p = poseInAncestor(*parent, anc);
    return {p.position + p.rotation * scale(p.scale, o.localPosition()), p.rotation * o.localRotation(),
            scale(p.scale, o.localScale())};
}

Vec3 absVec(const Vec3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float maxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

// Meshes get a zero offset, so their vertices alone decide where the shape sits around the object.
Vec3 colliderCenter(const Collider& c) {
    switch (c.kind()) {
        case ColliderKind::Box: return static_cast<const BoxCollider&>(c).center;
        case ColliderKind::Sphere: return static_cast<const SphereCollider&>(c).center;
        case ColliderKind::Capsule: return static_cast<const CapsuleCollider&>(c).center;
        case ColliderKind::Character: return static_cast<const CharacterController&>(c).center;
        case ColliderKind::Mesh: break;
    }
    return {};
}

// Bullet expects a unit quaternion, so the rotation is normalised here once for the callers.
btTransform toBtTransform(const Vec3& p, const Quat& q) { return btTransform(toBt(q.normalized()), toBt(p)); }

}  // namespace

// The centre offset is scaled and rotated with the object before it is added: centre (0, 1, 0) on
// an unrotated object at (5, 0, 0) with scale 2 gives (5, 2, 0). For a character only the
// resulting rotation is reset; its offset still turns with the object.
Pose colliderPose(const Collider& c, const Pose& object) {
    Pose out = object;
    out.position = object.position + object.rotation * scale(object.scale, colliderCenter(c));
    // Characters stay upright whatever their object's rotation.
    if (c.kind() == ColliderKind::Character) out.rotation = Quat::identity();
    return out;
}

// Fingerprint of what gets baked into a shape, compared exactly by sync to decide on a rebuild.
// Scale belongs here because shapes are built at world scale, and the centre because a body's
// compound stores it in the child transform. A new shape parameter that is not added to the key
// would have no effect until something else changed.
ShapeKey shapeKeyOf(const Collider& c, const Vec3& s) {
    // Zero-filled, so slots a kind does not use compare equal from one step to the next.
    ShapeKey k{};
    k[0] = static_cast<float>(c.kind());
    k[1] = s.x;
    k[2] = s.y;
    k[3] = s.z;
    const Vec3 center = colliderCenter(c);
    k[4] = center.x;
    k[5] = center.y;
    k[6] = center.z;
    switch (c.kind()) {
        case ColliderKind::Box: {
            const auto& b = static_cast<const BoxCollider&>(c);
            k[7] = b.size.x;
            k[8] = b.size.y;
            k[9] = b.size.z;
            break;
        }
        case ColliderKind::Sphere: k[7] = static_cast<const SphereCollider&>(c).radius; break;
        case ColliderKind::Capsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(c);
            k[7] = cap.radius;
            k[8] = cap.height;
            k[9] = static_cast<float>(cap.direction);
            break;
        }
        case ColliderKind::Mesh: {
            const auto& m = static_cast<const MeshCollider&>(c);
            // The revision stands in for the vertex and index contents, which are not compared
            // themselves; only their counts are.
            k[7] = static_cast<float>(m.revision());
            k[8] = static_cast<float>(m.vertices.size());
            k[9] = static_cast<float>(m.indices.size());
            k[10] = m.convex ? 1.0f : 0.0f;
            break;
        }
        case ColliderKind::Character: {
            const auto& cc = static_cast<const CharacterController&>(c);
            k[7] = cc.radius;
            k[8] = cc.height;
            break;
        }
    }
    return k;
}

// The user index tells which slot type the user pointer holds, so it must be tested before the
// cast. For a body, childIndex picks the collider and relies on rebuildBody adding compound
// children in the order of b->children.
Collider* colliderOf(const btCollisionObject* o, int childIndex) {
    if (!o) return nullptr;
    if (o->getUserIndex() == kUserCollider) return static_cast<ColliderSlot*>(o->getUserPointer())->owner;
    if (o->getUserIndex() == kUserBody) {
        auto* b = static_cast<RigidbodySlot*>(o->getUserPointer());
        if (b->children.empty()) return nullptr;
        // Bullet reports -1 when the shape hit is no compound, as for a body that uses its single
        // collider's shape directly. That and other out-of-range values mean the first child.
        if (childIndex < 0 || childIndex >= static_cast<int>(b->children.size())) childIndex = 0;
        return b->children[static_cast<std::size_t>(childIndex)]->owner;
    }
    return nullptr;
}

// The flag is set by createStandalone for triggers only, and triggers have an object of their own
// even when they ride on a body. A whole object is therefore either trigger or solid.
bool isTriggerObject(const btCollisionObject* o) {
    return (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

// The broadphase filter wants both sides to accept each other, so this table must stay symmetric:
// when one group gains another in its mask, the other needs the matching entry. Characters leave
// out solid level geometry, kinematic bodies and other characters, so Bullet makes no contacts for
// those pairs.
int group::maskFor(int g) {
    using namespace group;
    switch (g) {
        case Dynamic: return Dynamic | StaticSolid | StaticTrigger | Kinematic | KinematicTrigger | Character;
        case StaticSolid: return Dynamic | KinematicTrigger;
        case StaticTrigger: return Dynamic | Kinematic | Character | KinematicTrigger;
        case Kinematic: return Dynamic | StaticTrigger | KinematicTrigger;
        case KinematicTrigger:
            return Dynamic | StaticSolid | StaticTrigger | Kinematic | KinematicTrigger | Character;
        case Character: return Dynamic | StaticTrigger | KinematicTrigger;
        default: return 0;
    }
}

// ---- Impl: registration -----------------------------------------------------------------------------------------

int layerOfObject(const btCollisionObject* o) {
    if (o->getUserIndex() == kUserCollider)
        return static_cast<const ColliderSlot*>(o->getUserPointer())->owner->gameObject()->layer();
    if (o->getUserIndex() == kUserBody)
        return static_cast<const RigidbodySlot*>(o->getUserPointer())->owner->gameObject()->layer();
    return -1;
}

// Runs when the broadphase is about to form a pair, so a pair that already exists is not asked
// again; ignoreLayerCollision re-adds objects for that reason. A set bit means ignored: for layers
// 3 and 5 the test is matrix[3] & 32. Looking at one row is enough because ignoreLayerCollision
// sets both.
bool LayerFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0 ||
        (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0)
        return false;
    const int a = layerOfObject(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const int b = layerOfObject(static_cast<const btCollisionObject*>(p1->m_clientObject));
    return a < 0 || b < 0 || (matrix[a] & (1u << b)) == 0;
}

PhysicsWorld::Impl::Impl(World& w) : world(w) {
    dynamics.setGravity(toBt(gravity));
    layerFilter.matrix = ignoredLayers;
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&layerFilter);
    // Sleeping and static objects keep their bounds; moves made by code update them one by one.
    dynamics.setForceUpdateAllAabbs(false);
    // Room for a busy level's contacts from the start, so the first fights do not grow these lists step by step.
    constexpr std::size_t kContactRoom = 256;
    for (auto* list : {&previous, &current, &exitScratch, &enterScratch, &nextScratch}) list->reserve(kContactRoom);
}

// Clearing the slot pointers leaves the components unregistered, so a later removeCollider or
// removeRigidbody on them finds no slot and returns. Bodies are destroyed before the collider
// slots because a body's collision shape points at shapes those slots own.
PhysicsWorld::Impl::~Impl() {
    for (auto& b : bodies) {
        if (b->body && b->body->isInWorld()) dynamics.removeRigidBody(b->body.get());
        physicsSlot(*b->owner) = nullptr;
    }
    for (auto& s : colliders) {
        if (s->object && s->object->isInWorld()) dynamics.removeRigidBody(s->object.get());
        physicsSlot(*s->owner) = nullptr;
    }
    for (auto& b : bodies) b->body.reset();
    colliders.clear();
    bodies.clear();
}

// Finds the nearest body at or above the collider's object. A rigidbody counts only once it has a
// slot, which is why addRigidbody sets the slot before asking and removeRigidbody clears it before
// placing colliders again. Characters do not belong to a body, even below one.
RigidbodySlot* PhysicsWorld::Impl::findBodyFor(const Collider& c) const {
    if (c.kind() == ColliderKind::Character) return nullptr;
    for (const GameObject* o = c.gameObject(); o; o = o->parent()) {
        for (auto& comp : o->components()) {
            if (comp->isDestroyed() || !comp->is<Rigidbody>()) continue;
            if (RigidbodySlot* s = physicsSlot(static_cast<const Rigidbody&>(*comp))) return s;
        }
    }
    return nullptr;
}

// Builds the shape at world scale and leaves s.shape null when a mesh gives no usable points or
// triangles; place and createStandalone both check for that. The old shape is freed first, so
// nothing in the world may still point at it when this is called.
void PhysicsWorld::Impl::buildShape(ColliderSlot& s, bool forCompound) {
    s.shape.reset();
    s.mesh.reset();
    const Collider& c = *s.owner;
    const Vec3 sc = worldPose(*c.gameObject()).scale;
    switch (c.kind()) {
        case ColliderKind::Box: {
            const auto& b = static_cast<const BoxCollider&>(c);
            Vec3 half = absVec(scale(b.size, sc)) * 0.5f;
            // A floor of one millimetre per half extent keeps a flat or zero-sized box from
            // becoming degenerate. Sizes go through absVec, so mirrored scales work too.
            half = max(half, Vec3{1e-3f, 1e-3f, 1e-3f});
            auto box = std::make_unique<btBoxShape>(toBt(half));
            // Bullet's box margin sits inside the box; thin boxes need a thinner one.
            box->setMargin(std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z})));
            s.shape = std::move(box);
            break;
        }
        case ColliderKind::Sphere: {
            // A sphere cannot be squashed, so the largest axis scale applies: radius 0.5 under
            // scale (1, 3, 2) becomes 1.5.
            const float r = std::fabs(static_cast<const SphereCollider&>(c).radius) *
                            std::max({std::fabs(sc.x), std::fabs(sc.y), std::fabs(sc.z)});
            s.shape = std::make_unique<btSphereShape>(std::max(r, 1e-3f));
            break;
        }
        case ColliderKind::Capsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(c);
            const int axis = std::clamp(cap.direction, 0, 2);
            // The radius follows the larger scale of the two axes across the capsule, the height
            // the scale along it.
            const float radialScale = axis == 0 ? maxAbs(sc.y, sc.z) : axis == 1 ? maxAbs(sc.x, sc.z) : maxAbs(sc.x, sc.y);
            const float r = std::max(std::fabs(cap.radius) * radialScale, 1e-3f);
            // The height includes both round ends, while Bullet wants only the straight part.
            // Radius 0.5 and height 2 give a straight part of 1; height 0.6 is raised to 1 first,
            // which leaves 0 and so a sphere.
            const float h = std::max(std::fabs(cap.height * sc[axis]), 2 * r);
            if (axis == 0)
                s.shape = std::make_unique<btCapsuleShapeX>(r, h - 2 * r);
            else if (axis == 1)
                s.shape = std::make_unique<btCapsuleShape>(r, h - 2 * r);
            else
                s.shape = std::make_unique<btCapsuleShapeZ>(r, h - 2 * r);
            break;
        }
        case ColliderKind::Character: {
            const auto& cc = static_cast<const CharacterController&>(c);
            const float r = std::max(cc.worldRadius(), 1e-3f);
            s.shape = std::make_unique<btCapsuleShape>(r, std::max(cc.worldHeight() - 2 * r, 0.0f));
            break;
        }
        case ColliderKind::Mesh: {
            const auto& m = static_cast<const MeshCollider&>(c);
            const int nv = static_cast<int>(m.vertices.size());
            // Bullet's static triangle mesh shape cannot move with a dynamic body, so a mesh that
            // joins a body becomes its convex hull even when the collider is not marked convex.
            // Hollows in the mesh are filled in that case.
            if (forCompound || m.convex) {
                auto hull = std::make_unique<btConvexHullShape>();
                // Passing false skips the bounds update per point; recalcLocalAabb then does it
                // once for the whole hull.
                for (const Vec3& v : m.vertices) hull->addPoint(toBt(scale(v, sc)), false);
                if (hull->getNumPoints() == 0) break;
                hull->recalcLocalAabb();
                s.shape = std::move(hull);
                break;
            }
            auto mesh = std::make_unique<btTriangleMesh>();
            // Reads whole triples only, so one or two leftover indices are ignored, and a triangle
            // naming a vertex outside the list is dropped rather than read out of range.
            for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
                const int a = m.indices[i], b = m.indices[i + 1], d = m.indices[i + 2];
                if (a < 0 || b < 0 || d < 0 || a >= nv || b >= nv || d >= nv) continue;
                mesh->addTriangle(toBt(scale(m.vertices[static_cast<std::size_t>(a)], sc)),
                                  toBt(scale(m.vertices[static_cast<std::size_t>(b)], sc)),
                                  toBt(scale(m.vertices[static_cast<std::size_t>(d)], sc)), false);
            }
            if (mesh->getNumTriangles() == 0) break;
            s.shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
            // The BVH shape keeps a pointer to the triangle data instead of a copy, so the slot
            // must hold the mesh as long as the shape.
            s.mesh = std::move(mesh);
            break;
        }
    }
}

// Gives a collider its own massless Bullet object: level geometry, triggers and characters. Solid
// colliders on a body do not come here, since they live in the body's shape; isDynamicSide relies
// on that. A trigger on a body is kinematic because it has to follow the body from step to step.
void PhysicsWorld::Impl::createStandalone(ColliderSlot& s) {
    if (!s.shape) return;
    const Collider& c = *s.owner;
    const bool character = c.kind() == ColliderKind::Character;
    const bool trigger = s.builtAsTrigger && !character;
    s.group = character ? group::Character
              : trigger ? (s.attached ? group::KinematicTrigger : group::StaticTrigger)
                        : group::StaticSolid;
    const bool kinematic = s.group == group::Character || s.group == group::KinematicTrigger;
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, s.shape.get());
    s.object = std::make_unique<btRigidBody>(info);
    btRigidBody& o = *s.object;
    int flags = o.getCollisionFlags();
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    o.setCollisionFlags(flags);
    // The pose is remembered in the slot so that syncStandalone can tell by exact comparison
    // whether the object has moved since.
    const Pose p = colliderPose(c, worldPose(*c.gameObject()));
    s.position = p.position;
    s.rotation = p.rotation;
    o.setWorldTransform(toBtTransform(p.position, p.rotation));
    o.setInterpolationWorldTransform(o.getWorldTransform());
    o.setUserPointer(&s);
    o.setUserIndex(kUserCollider);
    dynamics.addRigidBody(&o, s.group, group::maskFor(s.group));
    if (kinematic) {
        // Must come after addRigidBody, which puts massless bodies to sleep. Staying active keeps
        // the bounds of these moving objects refreshed, as the world updates only active ones
        // during a step.
        o.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        btVector3 lo, hi;
        o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
        // A new static object may appear inside or under a sleeping body, which would otherwise
        // not notice it.
        wakeBodiesIn(lo, hi);
    }
}

void PhysicsWorld::Impl::destroyStandalone(ColliderSlot& s) {
    if (!s.object) return;
    if (s.object->isInWorld()) {
        const btBroadphaseProxy* proxy = s.object->getBroadphaseHandle();
        // The bounds are copied because removing the body destroys its broadphase proxy, and they
        // are still needed to wake what rested there.
        const btVector3 lo = proxy->m_aabbMin, hi = proxy->m_aabbMax;
        dynamics.removeRigidBody(s.object.get());
        if (!s.object->isKinematicObject()) wakeBodiesIn(lo, hi);
    }
    s.object.reset();
}

// Wakes the sleeping dynamic bodies whose bounds touch the box. Static and kinematic objects are
// passed over, and bodies already awake are left alone so their sleep timer is not restarted.
void PhysicsWorld::Impl::wakeBodiesIn(const btVector3& lo, const btVector3& hi) {
    struct Waker : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (btRigidBody* rb = btRigidBody::upcast(o); rb && !rb->isStaticOrKinematicObject() && !rb->isActive())
                rb->activate(true);
            return true;
        }
    } waker;
    // A resting body may hover a hair above its support, so the box grows by five centimetres on
    // each side to reach it.
    const btVector3 pad(0.05f, 0.05f, 0.05f);
    broadphase.aabbTest(lo - pad, hi + pad, waker);
}

// Decides where a collider lives: a solid one with a body above it becomes a child of that body's
// shape, anything else gets its own object. Expects a slot that is new or has been through
// unplace, as it would otherwise be listed twice. Pass rebuild as false when the caller rebuilds
// the body once afterwards.
void PhysicsWorld::Impl::place(ColliderSlot& s, bool rebuild) {
    Collider& c = *s.owner;
    RigidbodySlot* b = findBodyFor(c);
    s.attached = b;
    s.parent = c.gameObject()->parent();
    s.builtAsTrigger = c.isTrigger;
    // Recorded before the shape is built, so an empty mesh that yields no shape is not tried again
    // on each step but only after its key changes.
    s.key = shapeKeyOf(c, worldPose(*c.gameObject()).scale);
    if (b && !c.isTrigger) {
        buildShape(s, true);
        if (!s.shape) return;
        b->children.push_back(&s);
        if (rebuild) rebuildBody(*b);
        return;
    }
    buildShape(s, false);
    if (b) b->triggers.push_back(&s);
    createStandalone(s);
}

// Undoes place. The order matters: leave the body's lists, rebuild its compound without this
// shape, take down the own object, and only then free the shape and the mesh data under it. With
// rebuild false the caller must already have dealt with the body.
void PhysicsWorld::Impl::unplace(ColliderSlot& s, bool rebuild) {
    if (RigidbodySlot* b = s.attached) {
        std::erase(b->triggers, &s);
        const auto before = b->children.size();
        std::erase(b->children, &s);
        // The compound points at this shape: it must be rebuilt before the shape goes.
        if (b->children.size() != before && rebuild) rebuildBody(*b);
    }
    destroyStandalone(s);
    s.shape.reset();
    s.mesh.reset();
    s.attached = nullptr;
}

// Bullet fixes the collision group when a body is added, so a change between kinematic and dynamic
// needs a removal and a new call here. The activation state is forced after adding because
// addRigidBody may change it for massless bodies.
void PhysicsWorld::Impl::addBodyToWorld(RigidbodySlot& b) {
    btRigidBody& body = *b.body;
    const int g = b.kinematic ? group::Kinematic : group::Dynamic;
    dynamics.addRigidBody(&body, g, group::maskFor(g));
    if (b.kinematic) {
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
}

// Copies the component's public settings into Bullet. Without force it returns early when nothing
// changed, which makes it cheap enough for sync to call for each body. With force it does not
// re-add the body: rebuildBody has taken it out of the world by then and adds it back itself.
void PhysicsWorld::Impl::applySettings(RigidbodySlot& b, bool force) {
    const Rigidbody& r = *b.owner;
    const bool kin = r.isKinematic;
    // Bullet reads mass 0 as immovable, so a dynamic body keeps at least a tiny mass.
    const float mass = std::max(r.mass, 1e-4f);
    const int cons = r.constraints | (r.freezeRotation ? RigidbodyConstraints::FreezeRotation : 0);
    if (!force && kin == b.kinematic && mass == b.mass && r.useGravity == b.useGravity && cons == b.constraints)
        return;
    btRigidBody& body = *b.body;
    // The kinematic and dynamic groups have different masks, so the switch only takes effect in
    // the broadphase by leaving the world and joining it again.
    const bool readd = !force && kin != b.kinematic && body.isInWorld();
    if (readd) dynamics.removeRigidBody(&body);
    b.kinematic = kin;
    b.mass = mass;
    b.useGravity = r.useGravity;
    b.constraints = cons;
    int flags = body.getCollisionFlags();
    flags = kin ? (flags | btCollisionObject::CF_KINEMATIC_OBJECT) : (flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setCollisionFlags(flags);
    if (kin) {
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        // A body without colliders has an empty compound and no usable inertia; a small multiple
        // of the mass stands in so that it can still turn.
        btVector3 inertia(0, 0, 0);
        if (!b.children.empty())
            body.getCollisionShape()->calculateLocalInertia(mass, inertia);
        else
            inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);
        body.setMassProps(mass, inertia);
    }
    // Without this flag Bullet overwrites the body's gravity with the world's whenever it is
    // added, and useGravity would be lost on a re-add.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(r.useGravity && !kin ? toBt(gravity) : btVector3(0, 0, 0));
    using namespace RigidbodyConstraints;
    // A factor of 0 removes motion along that world axis and 1 leaves it free, so frozen axes
    // ignore forces and impulses alike.
    body.setLinearFactor(btVector3(cons & FreezePositionX ? 0 : 1, cons & FreezePositionY ? 0 : 1,
                                   cons & FreezePositionZ ? 0 : 1));
    body.setAngularFactor(btVector3(cons & FreezeRotationX ? 0 : 1, cons & FreezeRotationY ? 0 : 1,
                                    cons & FreezeRotationZ ? 0 : 1));
    body.updateInertiaTensor();
    if (readd) addBodyToWorld(b);
}

// Builds a fresh compound from b.children, then reapplies mass and inertia, since those depend on
// the shape. The body is out of the world while its shape changes, because broadphase bounds and
// cached contacts belong to the old one. The children's shapes must all exist at this point.
void PhysicsWorld::Impl::rebuildBody(RigidbodySlot& b) {
    btRigidBody& body = *b.body;
    if (body.isInWorld()) dynamics.removeRigidBody(&body);
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
    const GameObject& rbObject = *b.owner->gameObject();
    const Vec3 rbScale = worldPose(rbObject).scale;
    bool centred = false;
    for (ColliderSlot* s : b.children) {
        const GameObject& o = *s->owner->gameObject();
        const Pose rel = poseInAncestor(o, rbObject);
        const Vec3 objectScale = worldPose(o).scale;
        // The rigidbody's scale is applied to the child's offset here because poseInAncestor
        // leaves it out, while the collider's centre uses its own full world scale. A child at (1,
        // 0, 0) below a body of scale 2 sits at (2, 0, 0) in the compound.
        Vec3 lp = scale(rbScale, rel.position) + rel.rotation * scale(objectScale, colliderCenter(*s->owner));
        // Stored without scale, exactly as poseInAncestor returns them, so sync can compare bit by
        // bit and rebuild only when a child really moved.
        s->localPosition = rel.position;
        s->localRotation = rel.rotation;
        // Overwritten by each child, which is enough as the result is used only when there is
        // exactly one. Being on the body's own object also means the child has no rotation of its
        // own.
        centred = &o == &rbObject && lp == Vec3::zero;
        compound->addChildShape(toBtTransform(lp, rel.rotation), s->shape.get());
    }
    // The common single centred collider is simulated as itself: cheaper pair tests than a compound.
    if (b.children.size() == 1 && centred)
        body.setCollisionShape(b.children.front()->shape.get());
    else
        body.setCollisionShape(compound.get());
    // Replaces the old compound only now, after the body has been pointed at the new shape.
    b.compound = std::move(compound);
    applySettings(b, true);
    if (!b.children.empty()) {
        // With a smallest extent of 0.2, swept tests start once the body moves more than 0.1 in a
        // step and use a sphere of radius 0.04. Extents below 0.01 count as 0.01, so the threshold
        // does not drop to 0, which would switch the sweep off.
        btVector3 lo, hi;
        body.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 ext = hi - lo;
        const float smallest = std::max(std::min({ext.x(), ext.y(), ext.z()}), 0.01f);
        // Small fast things (grenades, shells) must not tunnel through walls within one step.
        body.setCcdMotionThreshold(smallest * 0.5f);
        body.setCcdSweptSphereRadius(smallest * 0.2f);
    }
    addBodyToWorld(b);
}

// Takes a leaving collider out of the remembered pairs and returns copies, so that the caller can
// report the exits after the collider has left the world. Erasing in place keeps the list sorted,
// which deliverEvents depends on.
std::vector<ContactPair> PhysicsWorld::Impl::purgePairs(const Collider& c) {
    const std::uint64_t id = c.instanceId();
    std::vector<ContactPair> gone;
    for (auto it = previous.begin(); it != previous.end();) {
        if (it->a == id || it->b == id) {
            gone.push_back(*it);
            it = previous.erase(it);
        } else {
            ++it;
        }
    }
    return gone;
}

// ---- PhysicsWorld: registration -----------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>(world)) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::addCollider(Collider& c) {
    // A second call for the same collider does nothing, and neither does one for a component
    // without an object.
    if (physicsSlot(c) || !c.gameObject()) return;
    auto owned = std::make_unique<ColliderSlot>();
    ColliderSlot& s = *owned;
    s.owner = &c;
    // The slot's address is kept by the component, the Bullet object and the body's lists. It
    // stays valid when the vector grows because the vector holds pointers, not slots.
    physicsSlot(c) = &s;
    impl_->colliders.push_back(std::move(owned));
    impl_->place(s, true);
}

// The collider's own slot is cleared before the exits are told, so deliverContact skips its side
// and only the other party hears of it. Pairs are purged first, which also keeps the next
// deliverEvents from reporting the same exit again.
void PhysicsWorld::removeCollider(Collider& c) {
    ColliderSlot* s = physicsSlot(c);
    if (!s) return;
    const std::vector<ContactPair> gone = impl_->purgePairs(c);
    impl_->unplace(*s, true);
    physicsSlot(c) = nullptr;
    std::erase_if(impl_->colliders, [s](const std::unique_ptr<ColliderSlot>& p) { return p.get() == s; });
    // Told now, while the leaving collider still exists to be named; a whole scene going says nothing.
    if (!impl_->unloading)
        for (const ContactPair& p : gone) deliverContact(p, false);
}

// Mutes the exit events of removeCollider while a scene's colliders go. Both sceneLoaded and the
// next fixedStep with a positive dt turn them on again.
void PhysicsWorld::sceneUnloading() { impl_->unloading = true; }
void PhysicsWorld::sceneLoaded() { impl_->unloading = false; }

// Registers the body and claims the colliders below it. The slot is linked before the claiming so
// findBodyFor can see it, each collider moves without a rebuild, and one rebuildBody at the end
// bakes them all and adds the body to the world.
void PhysicsWorld::addRigidbody(Rigidbody& rb) {
    if (physicsSlot(rb) || !rb.gameObject()) return;
    Impl& m = *impl_;
    auto owned = std::make_unique<RigidbodySlot>();
    RigidbodySlot& b = *owned;
    b.owner = &rb;
    const Pose p = worldPose(*rb.gameObject());
    b.compound = std::make_unique<btCompoundShape>(true, 0);
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b.compound.get());
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setWorldTransform(toBtTransform(p.position, p.rotation));
    b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
    b.body->setUserPointer(&b);
    b.body->setUserIndex(kUserBody);
    // Starting from the current local pose keeps the first sync from taking the body's initial
    // position for a teleport.
    b.writtenLocalPosition = rb.gameObject()->localPosition();
    b.writtenLocalRotation = rb.gameObject()->localRotation();
    b.wrote = true;
    physicsSlot(rb) = &b;
    m.bodies.push_back(std::move(owned));
    // Colliders already in the world below this body now belong to it.
    std::vector<ColliderSlot*> claimed;
    struct Walk {
        static void run(GameObject& o, std::vector<ColliderSlot*>& out) {
            for (auto& comp : o.components())
                if (!comp->isDestroyed() && comp->is<Collider>())
                    if (ColliderSlot* s = physicsSlot(static_cast<Collider&>(*comp))) out.push_back(s);
            for (auto& ch : o.children()) run(*ch, out);
        }
    };
    // Collected first and moved afterwards. The walk goes through nested bodies as well, so the
    // list can hold colliders that belong to a closer rigidbody; the findBodyFor test below leaves
    // those where they are.
    Walk::run(*rb.gameObject(), claimed);
    for (ColliderSlot* s : claimed) {
        if (m.findBodyFor(*s->owner) != &b) continue;
        // A collider may come from a body further up, whose compound must be rebuilt without it,
        // so this passes true. The following place passes false because this body is rebuilt once
        // after the loop.
        m.unplace(*s, true);
        m.place(*s, false);
    }
    m.rebuildBody(b);
    if (!b.kinematic) {
        // Applied after rebuildBody, whose applySettings call decides whether the body is
        // kinematic and zeroes the velocity if so. Velocities set before registration, or saved by
        // removeRigidbody, take effect here.
        b.body->setLinearVelocity(toBt(rb.pendingVelocity_));
        b.body->setAngularVelocity(toBt(rb.pendingAngularVelocity_));
    }
}

void PhysicsWorld::removeRigidbody(Rigidbody& rb) {
    RigidbodySlot* b = physicsSlot(rb);
    if (!b) return;
    Impl& m = *impl_;
    if (b->body->isInWorld()) m.dynamics.removeRigidBody(b->body.get());
    // Saved on the component, so a body that is taken out and added again goes on with the
    // velocity it had.
    rb.pendingVelocity_ = fromBt(b->body->getLinearVelocity());
    rb.pendingAngularVelocity_ = fromBt(b->body->getAngularVelocity());
    std::vector<ColliderSlot*> members = b->children;
    members.insert(members.end(), b->triggers.begin(), b->triggers.end());
    b->children.clear();
    b->triggers.clear();
    // Cleared before the colliders are placed again, otherwise findBodyFor would hand them
    // straight back to this body.
    physicsSlot(rb) = nullptr;
    // Its colliders fall back to static (or to a body further up).
    for (ColliderSlot* s : members) {
        // With attached cleared, unplace does not touch the dying body's lists and only frees the
        // collider's object and shape. The body has already left the world, so its compound is no
        // longer used while these shapes go.
        s->attached = nullptr;
        m.unplace(*s, false);
        m.place(*s, true);
    }
    b->body.reset();
    std::erase_if(m.bodies, [b](const std::unique_ptr<RigidbodySlot>& p) { return p.get() == b; });
}

// ---- stepping ---------------------------------------------------------------------------------------------------

void PhysicsWorld::Impl::syncStandalone(ColliderSlot& s, const Pose& object) {
    // Solid colliders on a body have no object of their own and nothing to do here; their moves
    // are handled through the body.
    if (!s.object) return;
    const Pose p = colliderPose(*s.owner, object);
    if (p.position == s.position && p.rotation == s.rotation) return;
    s.position = p.position;
    s.rotation = p.rotation;
    const bool still = !s.object->isKinematicObject();
    btVector3 oldLo, oldHi;
    // The old bounds must be read before updateSingleAabb overwrites them, as bodies at both the
    // old and the new place need waking. When a platform slides from under a crate, the crate is
    // found through the old box.
    if (still) {
        oldLo = s.object->getBroadphaseHandle()->m_aabbMin;
        oldHi = s.object->getBroadphaseHandle()->m_aabbMax;
    }
    s.object->setWorldTransform(toBtTransform(p.position, p.rotation));
    dynamics.updateSingleAabb(s.object.get());
    if (still) {
        // Whatever rested on it or is now in its way must simulate again.
        wakeBodiesIn(oldLo, oldHi);
        wakeBodiesIn(s.object->getBroadphaseHandle()->m_aabbMin, s.object->getBroadphaseHandle()->m_aabbMax);
    }
}

// Brings Bullet up to date with the scene in two passes. Colliders go first, since a rebuild there
// can change which body owns them or what its compound holds; the bodies then compare the poses of
// their final children. fixedStep skips unattached static objects, while syncTransforms passes
// true to include them.
void PhysicsWorld::Impl::sync(bool includeStatic) {
    // Shape edits and trigger switches rebuild; plain moves update the pose.
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        ColliderSlot& s = *colliders[i];
        const Collider& c = *s.owner;
        // Objects flagged static are level geometry that never moves; checking them every step is wasted.
        if (!includeStatic && !s.attached && c.gameObject()->isStatic()) continue;
        const Pose object = worldPose(*c.gameObject());
        // A new parent can put the collider under another body, so it is treated like a shape
        // change and placed from scratch.
        if (c.isTrigger != s.builtAsTrigger || c.gameObject()->parent() != s.parent ||
            shapeKeyOf(c, object.scale) != s.key) {
            unplace(s, true);
            place(s, true);
            continue;
        }
        syncStandalone(s, object);
    }
    for (auto& owned : bodies) {
        RigidbodySlot& b = *owned;
        // Comes first because a switch of isKinematic decides which branch below handles the
        // body's pose.
        applySettings(b, false);
        const GameObject& o = *b.owner->gameObject();
        bool moved = false;
        for (ColliderSlot* s : b.children) {
            const GameObject& co = *s->owner->gameObject();
            // A collider on the body's own object has no relative pose to change; edits to its
            // centre are caught by the shape key.
            if (&co == &o) continue;
            const Pose rel = poseInAncestor(co, o);
            if (rel.position != s->localPosition || rel.rotation != s->localRotation) moved = true;
        }
        if (moved) rebuildBody(b);
        btRigidBody& body = *b.body;
        if (b.kinematic) {
            const Pose p = worldPose(o);
            // The interpolation transform is left at the old pose on purpose, unlike in the
            // teleport below: Bullet derives a kinematic body's velocity from the difference.
            // Moving 0.1 in a step of 0.02 gives 5 units per second, with which it can push
            // others.
            body.setWorldTransform(toBtTransform(p.position, p.rotation));
        } else if (o.localPosition() != b.writtenLocalPosition || o.localRotation() != b.writtenLocalRotation) {
            // Moved by code since the last step: a teleport.
            const Pose p = worldPose(o);
            body.setWorldTransform(toBtTransform(p.position, p.rotation));
            body.setInterpolationWorldTransform(body.getWorldTransform());
            body.activate(true);
            dynamics.updateSingleAabb(&body);
            b.writtenLocalPosition = o.localPosition();
            b.writtenLocalRotation = o.localRotation();
        }
    }
}

// Only awake dynamic bodies are copied, so objects at rest cost nothing and keep their exact pose.
void PhysicsWorld::Impl::writeBack() {
    for (auto& owned : bodies) {
        RigidbodySlot& b = *owned;
        if (b.kinematic || !b.body->isActive()) continue;
        GameObject& o = *b.owner->gameObject();
        const btTransform& t = b.body->getWorldTransform();
        o.setPosition(fromBt(t.getOrigin()));
        o.setRotation(fromBt(t.getRotation()).normalized());
        // Read back instead of reusing the values just set, because the conversion from world to
        // local can round. sync compares exactly, and a stored value off by one bit would look
        // like a teleport on each step.
        b.writtenLocalPosition = o.localPosition();
        b.writtenLocalRotation = o.localRotation();
    }
    // Triggers riding on bodies follow at once, so queries after the step see them where their body is.
    for (auto& s : colliders)
        if (s->attached && s->object) syncStandalone(*s, worldPose(*s->owner->gameObject()));
}

namespace {
// Names the thing a collider moves with: its body, or itself for a character. Static colliders
// give null, which collectPairs does not treat as a shared owner.
const void* ownerKey(const ColliderSlot& s) {
    if (s.attached) return s.attached;
    if (s.owner->kind() == ColliderKind::Character) return &s;
    return nullptr;
}
// True for a solid collider of a dynamic body. A trigger on the same body fails because it has an
// object of its own.
bool isDynamicSide(const ColliderSlot& s) { return s.attached && !s.attached->kinematic && !s.object; }
}  // namespace

// Turns Bullet's manifolds into a sorted list with one entry per collider pair, the form in which
// deliverEvents can compare it with the previous step. Pairs within one body are dropped, and
// solid contacts count only if a dynamic body takes part; triggers need no dynamic side.
void PhysicsWorld::Impl::collectPairs() {
    current.clear();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int np = m->getNumContacts();
        // A manifold lives as long as the bounds overlap, even while the shapes are apart, so one
        // without points is no contact.
        if (np == 0) continue;
        // Distance is negative where shapes overlap, so the smallest is the deepest point. It also
        // decides which compound child the manifold is credited to.
        int best = 0;
        for (int j = 1; j < np; ++j)
            if (m->getContactPoint(j).getDistance() < m->getContactPoint(best).getDistance()) best = j;
        const btManifoldPoint& pt = m->getContactPoint(best);
        Collider* c0 = colliderOf(m->getBody0(), pt.m_index0);
        Collider* c1 = colliderOf(m->getBody1(), pt.m_index1);
        if (!c0 || !c1 || c0 == c1) continue;
        const ColliderSlot* s0 = physicsSlot(*c0);
        const ColliderSlot* s1 = physicsSlot(*c1);
        if (!s0 || !s1) continue;
        const void* k0 = ownerKey(*s0);
        if (k0 && k0 == ownerKey(*s1)) continue;
        const bool trig0 = s0->builtAsTrigger && c0->kind() != ColliderKind::Character;
        const bool trig1 = s1->builtAsTrigger && c1->kind() != ColliderKind::Character;
        const bool trigger = trig0 || trig1;
        if (!trigger && !isDynamicSide(*s0) && !isDynamicSide(*s1)) continue;
        ContactPair p;
        p.trigger = trigger;
        p.minDistance = pt.getDistance();
        p.point = fromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
        p.normalOnB = fromBt(pt.m_normalWorldOnB);  // points from body1 towards body0
        // The lower instance id always goes into a, so a pair has the same key whichever order
        // Bullet stores its bodies in. Swapping the sides also flips the normal, so it keeps
        // pointing from cb towards ca.
        if (c0->instanceId() < c1->instanceId()) {
            p.a = c0->instanceId();
            p.b = c1->instanceId();
            p.ca = c0;
            p.cb = c1;
        } else {
            p.a = c1->instanceId();
            p.b = c0->instanceId();
            p.ca = c1;
            p.cb = c0;
            p.normalOnB = -p.normalOnB;
        }
        current.push_back(std::move(p));
    }
    std::sort(current.begin(), current.end(), [](const ContactPair& x, const ContactPair& y) {
        return x.a != y.a ? x.a < y.a : x.b != y.b ? x.b < y.b : x.minDistance < y.minDistance;
    });
    // Several manifolds (compound children) may name the same pair; the deepest comes first after sorting.
    current.erase(std::unique(current.begin(), current.end(),
                              [](const ContactPair& x, const ContactPair& y) { return x.a == y.a && x.b == y.b; }),
                  current.end());
}

namespace {

// Walks by index and reads the size afresh because a hook may add components and move the list's
// storage. The checks are repeated per component, so a hook that deactivates the object also
// silences the components after it.
template <class F>
void notify(GameObject* o, F&& f) {
    if (!o) return;
    for (std::size_t i = 0; i < o->components().size(); ++i) {
        Component* c = o->components()[i].get();
        if (!c->isDestroyed() && c->enabled() && o->activeInHierarchy()) f(*c);
    }
}

GameObject* bodyObject(const Collider& c) {
    const ColliderSlot* s = physicsSlot(c);
    return s && s->attached ? s->attached->owner->gameObject() : nullptr;
}

// Tells the collider's object and, if different, the object carrying its rigidbody. The body is
// looked up before the first hook runs, because that hook may remove the collider and clear its
// slot.
template <class F>
void notifyBoth(Collider& self, F&& f) {
    GameObject* own = self.gameObject();
    GameObject* body = bodyObject(self);
    notify(own, f);
    if (body && body != own) notify(body, f);
}

// Velocity for the collision report. Bodies give the value saved by fixedStep before the solver
// ran, since after the step an impact has already been stopped or reflected.
Vec3 velocityOf(const Collider& c) {
    const ColliderSlot* s = physicsSlot(c);
    if (!s) return {};
    if (s->attached) return s->attached->preStepVelocity;
    if (c.kind() == ColliderKind::Character) return static_cast<const CharacterController&>(c).velocity();
    return {};
}

}  // namespace

// Tells both sides, each with itself as self. The slots are checked again for each side because
// the hooks of the first may have removed either collider. An exit is still told when the other
// party has left the world, as long as its object exists.
void deliverContact(const ContactPair& p, bool enter) {
    Collider* sides[2] = {p.ca.get(), p.cb.get()};
    for (int i = 0; i < 2; ++i) {
        Collider* self = sides[i];
        Collider* other = sides[1 - i];
        if (!self || !other || !physicsSlot(*self)) continue;
        // An enter is only worth telling while the other party is still in the world.
        if (enter && !physicsSlot(*other)) continue;
        if (p.trigger) {
            if (enter)
                notifyBoth(*self, [other](Component& c) { c.onTriggerEnter(*other); });
            else
                notifyBoth(*self, [other](Component& c) { c.onTriggerExit(*other); });
        } else {
            Collision col;
            col.collider = other;
            col.gameObject = other->gameObject();
            col.point = p.point;
            // Flipped per side so that the normal points from the other collider towards the one
            // being told.
            col.normal = i == 0 ? p.normalOnB : -p.normalOnB;
            // The other's velocity as seen from self: running at 5 along x into a wall gives -5
            // along x.
            col.relativeVelocity = velocityOf(*other) - velocityOf(*self);
            if (enter)
                notifyBoth(*self, [&col](Component& c) { c.onCollisionEnter(col); });
            else
                notifyBoth(*self, [&col](Component& c) { c.onCollisionExit(col); });
        }
    }
}


// Merges the sorted previous and current lists in one pass. With previous (1,2), (3,4) and current
// (1,2), (5,6), the pair (1,2) goes on silently, (3,4) exits, and (5,6) enters. Both lists must be
// sorted by a and then b, or pairs would exit and enter again by mistake.
void PhysicsWorld::Impl::deliverEvents() {
    // Scratch lists keep their capacity between steps; taken out while hooks run so nothing can reach them.
    std::vector<ContactPair> exits = std::move(exitScratch), enters = std::move(enterScratch);
    std::vector<ContactPair> next = std::move(nextScratch);
    exits.clear();
    enters.clear();
    next.clear();
    std::size_t i = 0, j = 0;
    auto less = [](const ContactPair& x, const ContactPair& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; };
    while (i < previous.size() || j < current.size()) {
        if (j >= current.size() || (i < previous.size() && less(previous[i], current[j]))) {
            exits.push_back(previous[i++]);
        } else if (i >= previous.size() || less(current[j], previous[i])) {
            // A new pair starts when the shapes actually meet, not within Bullet's contact margin.
            if (current[j].minDistance <= 0) {
                enters.push_back(current[j]);
                next.push_back(current[j]);
            }
            ++j;
        } else {
            // A pair that has begun stays until its contact points are gone, even if the distance
            // turns positive meanwhile. This keeps a lightly bouncing contact from flickering
            // between enter and exit.
            next.push_back(current[j]);
            ++i;
            ++j;
        }
    }
    // Must happen before any hook runs: a hook that removes a collider reaches purgePairs, which
    // has to find the pairs of this step there.
    previous.swap(next);
    nextScratch = std::move(next);
    // Hooks may switch colliders off; those removals tell their own exits and are skipped here.
    for (const ContactPair& p : exits) deliverContact(p, false);
    for (const ContactPair& p : enters) deliverContact(p, true);
    exits.clear();
    enters.clear();
    exitScratch = std::move(exits);
    enterScratch = std::move(enters);
}

// The order is fixed: scene poses go in, velocities are saved and damped, Bullet steps, poses come
// back, and only then are events told, so hooks see objects where the step left them. With dt at
// zero or below nothing happens, and no events are told.
void PhysicsWorld::fixedStep(float dt) {
    Impl& m = *impl_;
    if (dt <= 0) return;
    m.unloading = false;
    m.sync(false);
    for (auto& owned : m.bodies) {
        RigidbodySlot& b = *owned;
        btRigidBody& body = *b.body;
        // Taken before the drag and for kinematic and sleeping bodies too, as velocityOf may ask
        // for any of them.
        b.preStepVelocity = fromBt(body.getLinearVelocity());
        if (b.kinematic || !body.isActive()) continue;
        // Drag 0.5 with dt 0.02 keeps 0.99 of the velocity. Drag 60 would give -0.2 and reverse
        // the motion, so the factor stops at 0.
        const float lin = std::clamp(1.0f - dt * b.owner->drag, 0.0f, 1.0f);
        const float ang = std::clamp(1.0f - dt * b.owner->angularDrag, 0.0f, 1.0f);
        if (lin < 1) body.setLinearVelocity(body.getLinearVelocity() * lin);
        if (ang < 1) body.setAngularVelocity(body.getAngularVelocity() * ang);
    }
    // Exactly one internal step of exactly dt, whatever dt is (slow motion shrinks it).
    m.dynamics.stepSimulation(dt, 0, dt);
    m.writeBack();
    m.collectPairs();
    m.deliverEvents();
}

Vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::setGravity(const Vec3& g) {
    impl_->gravity = g;
    impl_->dynamics.setGravity(toBt(g));
    // Bodies ignore the world's gravity and hold their own, so each must be told. Force is needed
    // because the early return in applySettings does not look at gravity.
    for (auto& b : impl_->bodies) impl_->applySettings(*b, true);
}

void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
    // The matrix rows are 32-bit masks, so layers outside 0 to 31 are ignored.
    if (a < 0 || b < 0 || a > 31 || b > 31) return;
    Impl& m = *impl_;
    const std::uint32_t before = m.ignoredLayers[a];
    if (ignore) {
        // Both rows are written to keep the matrix symmetric; for a equal to b this is the same
        // bit twice. That is also why comparing row a alone shows below whether anything changed.
        m.ignoredLayers[a] |= 1u << b;
        m.ignoredLayers[b] |= 1u << a;
    } else {
        m.ignoredLayers[a] &= ~(1u << b);
        m.ignoredLayers[b] &= ~(1u << a);
    }
    if (m.ignoredLayers[a] == before) return;
    // Existing pairs were formed under the old rule: objects on these layers rejoin the broadphase afresh.
    for (auto& s : m.colliders) {
        if (!s->object || !s->object->isInWorld()) continue;
        const int l = s->owner->gameObject()->layer();
        if (l != a && l != b) continue;
        m.dynamics.removeRigidBody(s->object.get());
        m.dynamics.addRigidBody(s->object.get(), s->group, group::maskFor(s->group));
        if (s->object->isKinematicObject()) s->object->forceActivationState(DISABLE_DEACTIVATION);
    }
    for (auto& body : m.bodies) {
        const int l = body->owner->gameObject()->layer();
        if ((l != a && l != b) || !body->body->isInWorld()) continue;
        // Removing the body drops its cached pairs, and adding it back asks LayerFilter anew.
        m.dynamics.removeRigidBody(body->body.get());
        m.addBodyToWorld(*body);
    }
}

bool PhysicsWorld::layerCollisionIgnored(int a, int b) const { return !impl_->layersInteract(a, b); }

bool PhysicsWorld::queriesHitTriggers() const { return impl_->queriesHitTriggers; }
void PhysicsWorld::setQueriesHitTriggers(bool hit) { impl_->queriesHitTriggers = hit; }
// Lets code that moved objects query them before the next step; static objects are checked here
// too.
void PhysicsWorld::syncTransforms() { impl_->sync(true); }
int PhysicsWorld::objectCount() const { return impl_->dynamics.getNumCollisionObjects(); }

// ---- queries ----------------------------------------------------------------------------------------------------

namespace {

// Filters queries in two stages. passesObject quickly rejects whole Bullet objects, and accepts
// decides on the collider that was hit.
struct QueryFilter {
    std::uint32_t mask = kAllLayers;
    bool triggers = true;
    const btCollisionObject* exclude = nullptr;

    bool passesObject(const btCollisionObject* o) const {
        if (o == exclude) return false;
        if (!triggers && isTriggerObject(o)) return false;
        if (o->getUserIndex() == kUserCollider) return accepts(static_cast<ColliderSlot*>(o->getUserPointer())->owner);
        // A body passes whatever its layer, as its child colliders may be on other layers than its
        // own object; the result callbacks check the child with accepts.
        return o->getUserIndex() == kUserBody;
    }
    bool accepts(const Collider* c) const {
        return c && (mask & layerBit(c->gameObject()->layer())) != 0;
    }
};

// Bullet reports some normals in the object's frame, and those are rotated into the world. A
// normal too short to normalise becomes straight up instead of dividing by about zero.
btVector3 worldNormal(const btCollisionObject* o, const btVector3& n, bool inWorld) {
    btVector3 w = inWorld ? n : o->getWorldTransform().getBasis() * n;
    const btScalar len = w.length();
    return len > 1e-6f ? w / len : btVector3(0, 1, 0);
}

// For compounds Bullet puts the child index into m_triangleIndex. For a mesh collider it is a
// triangle number, which colliderOf ignores since such an object has one owner.
int childOf(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : 0; }

// Ray test with exact answers for boxes and spheres (most of a level) and Bullet's general cast for the rest;
// Bullet's own rayTest runs an iterative convex cast even for boxes, which dominates query cost.
struct FastRay : btBroadphaseRayCallback {
    // Fills the fields Bullet's broadphase uses to walk its tree. A zero direction component gets
    // a huge inverse instead of a division by zero. The two points must differ, which the callers
    // ensure by refusing a zero direction or distance.
    FastRay(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result)
        : from_(from), to_(to), result_(result) {
        fromT_.setIdentity();
        fromT_.setOrigin(from);
        toT_.setIdentity();
        toT_.setOrigin(to);
        const btVector3 delta = to - from;
        const btVector3 dir = delta.normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0 ? 1u : 0u;
        }
        m_lambda_max = dir.dot(delta);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        // A hit at fraction 0 cannot be beaten, so the remaining candidates are skipped.
        if (result_.m_closestHitFraction == btScalar(0)) return false;
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!result_.needsCollision(const_cast<btBroadphaseProxy*>(proxy))) return true;
        const btCollisionShape* shape = obj->getCollisionShape();
        const btTransform& t = obj->getWorldTransform();
        btScalar fraction = 0;
        btVector3 normal;
        switch (shape->getShapeType()) {
            case BOX_SHAPE_PROXYTYPE:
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
            default: btCollisionWorld::rayTestSingle(fromT_, toT_, const_cast<btCollisionObject*>(obj), shape, t, result_);
        }
        return true;
    }

private:
    // Feeds an exact hit to the same callback that Bullet's own cast uses. No shape info is
    // passed, so childOf gives 0, the right child for a body that uses its single collider's shape
    // directly.
    void report(const btCollisionObject* obj, btScalar fraction, const btVector3& normal) {
        if (fraction >= result_.m_closestHitFraction) return;
        btCollisionWorld::LocalRayResult r(obj, nullptr, normal, fraction);
        result_.addSingleResult(r, true);
    }

    // Slab test in the box's frame; a ray starting inside the box does not hit it.
    bool rayBox(const btTransform& t, const btVector3& half, btScalar& fraction, btVector3& normal) const {
        // The ray is moved into the box's frame, where each axis gives an interval of fractions
        // between two faces, and the ray is inside while all intervals overlap. From (-5, 0, 0) to
        // (5, 0, 0) against half extents of 1, x gives 0.4 to 0.6, so the hit is at 0.4 with
        // normal (-1, 0, 0).
        const btVector3 o = t.invXform(from_);
        const btVector3 d = t.getBasis().transpose() * (to_ - from_);
        btScalar enter = -BT_LARGE_FLOAT, exit = BT_LARGE_FLOAT;
        int axis = -1;
        for (int i = 0; i < 3; ++i) {
            // A ray parallel to these faces cannot cross them: it misses if it starts outside
            // them, otherwise this axis sets no limit.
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
        // A negative enter means the ray starts inside the box or has it behind, and above 1 the
        // box lies past the end.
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
        // The nearest point of the capsule's inner segment; a start closer to it than the radius
        // is inside.
        onAxis[axis] = std::clamp(o[axis], -h, h);
        if ((o - onAxis).length2() < r * r) return false;
        // Fractions run from 0 to 1, so 2 means no hit yet.
        btScalar best = 2;
        btVector3 n(0, 1, 0);
        btVector3 o2 = o, d2 = d;
        o2[axis] = 0;
        d2[axis] = 0;
        // Dropping the axis component leaves a circle test in the plane across the capsule. With r
        // and h of 0.5 around y and a ray from (-2, 0, 0) to (2, 0, 0), a is 16, b is -8 and c is
        // 3.75, so the near root is (8 - 2) / 16 = 0.375, which is x = -0.5. A ray along the axis
        // has a of 0 and leaves the answer to the end spheres.
        const btScalar a = d2.dot(d2), b = o2.dot(d2), c = o2.dot(o2) - r * r;
        if (a > btScalar(1e-12)) {
            const btScalar disc = b * b - a * c;
            if (disc >= 0) {
                const btScalar sCyl = (-b - std::sqrt(disc)) / a;
                // The circle test treats the cylinder as endless, so a hit counts only along the
                // straight part; beyond it the end spheres decide.
                if (sCyl >= 0 && sCyl <= 1 && std::fabs(o[axis] + d[axis] * sCyl) <= h) {
                    best = sCyl;
                    n = (o2 + d2 * sCyl) / r;
                }
            }
        }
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

    // Solves for the near crossing of ray and sphere. For radius 1 at the origin and a ray from
    // (-3, 0, 0) to (3, 0, 0), a is 36, b is -18 and cc is 8, which gives (18 - 6) / 36 = 1/3, or
    // x = -1. A negative cc means the ray starts inside, which is no hit, as with boxes.
    bool raySphere(const btVector3& c, btScalar r, btScalar& fraction, btVector3& normal) const {
        const btVector3 d = to_ - from_;
        const btVector3 m = from_ - c;
        const btScalar a = d.dot(d), b = m.dot(d), cc = m.dot(m) - r * r;
        if (cc < 0 || a < btScalar(1e-12)) return false;
        const btScalar disc = b * b - a * cc;
        if (disc < 0) return false;
        const btScalar s = (-b - std::sqrt(disc)) / a;
        if (s < 0 || s > 1) return false;
        fraction = s;
        normal = (m + d * s) / r;
        return true;
    }

    btVector3 from_, to_;
    btTransform fromT_, toT_;
    btCollisionWorld::RayResultCallback& result_;
};

void fastRayTest(const btCollisionWorld& world, const btVector3& from, const btVector3& to,
                 btCollisionWorld::RayResultCallback& result) {
    FastRay ray(from, to, result);
    const_cast<btCollisionWorld&>(world).getBroadphase()->rayTest(from, to, ray);
}

// Keeps the nearest accepted hit. Lowering m_closestHitFraction lets FastRay and Bullet discard
// farther candidates early.
struct ClosestRay : btCollisionWorld::RayResultCallback {
    QueryFilter filter;
    Collider* collider = nullptr;
    btVector3 normal{0, 1, 0};
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.passesObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider* c = colliderOf(r.m_collisionObject, childOf(r.m_localShapeInfo));
        // A rejected collider returns the old fraction, so something on a filtered layer does not
        // shorten the ray for what lies behind it.
        if (!filter.accepts(c) || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        collider = c;
        normal = worldNormal(r.m_collisionObject, r.m_hitNormalLocal, normalInWorldSpace);
        return r.m_hitFraction;
    }
};

// Gathers one hit per collider, the nearest, since a mesh can report several triangles along the
// ray. The returned fraction stays unchanged, because shortening the ray would lose the hits
// behind the first. raycastAll fills in the object and rigidbody afterwards.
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
        // Despite its name, Bullet gives this point in world space for sweeps.
        point = r.m_hitPointLocal;
        return r.m_hitFraction;
    }
};

// Collects distinct colliders into either a growing list or a fixed buffer. One collider can
// report many contact points, hence the search before adding. A full buffer drops further
// colliders, and count stays at the capacity.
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
        // Contacts with a positive distance lie only within Bullet's margin and do not overlap
        // yet.
        if (cp.getDistance() > 0) return 0;
        // Bullet may put the probe on either side, and the child index must come from the side
        // that is not the probe.
        const bool firstIsQuery = w0->getCollisionObject() == query;
        const btCollisionObject* other = firstIsQuery ? w1->getCollisionObject() : w0->getCollisionObject();
        add(colliderOf(other, firstIsQuery ? index1 : index0));
        return 0;
    }
    void add(Collider* c) {
        if (!filter.accepts(c)) return;
        if (list) {
            if (std::find(list->begin(), list->end(), c) == list->end()) list->push_back(c);
            count = list->size();
        } else {
            if (std::find(buffer, buffer + count, c) != buffer + count) return;
            if (count < capacity) buffer[count++] = c;
        }
    }
};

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

std::optional<RaycastHit> PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                std::uint32_t layerMask, QueryTriggers triggers) const {
    const Vec3 dir = direction.normalized();
    // The cap keeps an infinite maxDistance from producing an infinite end point. The test below
    // is written as a negation so that a NaN distance is refused as well.
    maxDistance = std::min(maxDistance, 1e5f);
    if (dir == Vec3::zero || !(maxDistance > 0)) return std::nullopt;
    ClosestRay cb;
    cb.filter = {layerMask, impl_->hitTriggers(triggers), nullptr};
    const Vec3 to = origin + dir * maxDistance;
    fastRayTest(impl_->dynamics, toBt(origin), toBt(to), cb);
    if (!cb.collider) return std::nullopt;
    // Fractions run over the whole ray: 0.25 with a maxDistance of 40 is a hit at 10.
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
    for (RaycastHit& h : out) {
        h.gameObject = h.collider->gameObject();
        h.rigidbody = h.collider->attachedRigidbody();
    }
    // Equal distances are settled by instance id, so the order does not depend on how the
    // broadphase visits objects.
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
    btSphereShape sphere(std::max(radius, 1e-3f));
    ClosestSweep cb;
    cb.filter = {layerMask, impl_->hitTriggers(triggers), nullptr};
    const btTransform from(btQuaternion::getIdentity(), toBt(origin));
    const btTransform to(btQuaternion::getIdentity(), toBt(origin + dir * maxDistance));
    impl_->dynamics.convexSweepTest(&sphere, from, to, cb);
    if (!cb.collider) return std::nullopt;
    // The distance is how far the sphere's centre travelled until it touched, not how far away the
    // contact point is.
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
                // Clamping the centre to the box gives the box's nearest point. With half extents
                // 1, centre (3, 0, 0) and radius 2, that is (1, 0, 0) at squared distance 4, and
                // touching counts. A centre inside the box clamps to itself, at distance 0.
                btVector3 nearest = local;
                nearest.setMax(-half);
                nearest.setMin(half);
                if ((local - nearest).length2() <= r * r) cb.add(colliderOf(o, 0));
                break;
            }
            case SPHERE_SHAPE_PROXYTYPE: {
                const btScalar sum = r + static_cast<const btSphereShape*>(shape)->getRadius();
                if ((t.getOrigin() - center).length2() <= sum * sum) cb.add(colliderOf(o, 0));
                break;
            }
            default: world.contactPairTest(&probe, o, cb);
        }
        return true;
    }
};

int overlapWith(const btDiscreteDynamicsWorld& world, btCollisionShape& shape, const btTransform& t,
                Overlaps& cb) {
    // The probe lives on the stack and is not added to the world, so queries do not disturb the
    // simulation. cb.query must point to it before any test runs, because Overlaps uses it to tell
    // the two sides apart.
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(t);
    cb.query = &probe;
    auto& w = const_cast<btDiscreteDynamicsWorld&>(world);
    if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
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

// Returns how many colliders were written, at most out.size(), in the order Bullet visits them. If
// more overlap, which ones are kept depends on that order.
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
    // Room for one collider is enough for a yes or no.
    Collider* one[1] = {nullptr};
    return overlapSphere(center, radius, std::span<Collider*>(one), layerMask, triggers) > 0;
}

bool PhysicsWorld::checkCapsule(const Vec3& start, const Vec3& end, float radius, std::uint32_t layerMask,
                                QueryTriggers triggers) const {
    const Vec3 axis = end - start;
    const float len = axis.length();
    // start and end are the centres of the round ends, so their distance is just what Bullet takes
    // as the height. (0, 0.5, 0) to (0, 1.5, 0) with radius 0.5 makes a capsule 2 tall centred at
    // (0, 1, 0).
    btCapsuleShape capsule(std::max(radius, 1e-3f), len);
    // Bullet's capsule stands along y and is turned onto the axis. Coinciding points have no
    // direction, and the shape is then practically a sphere, so no rotation is needed.
    const Quat q = len > 1e-6f ? Quat::fromToRotation(Vec3::up, axis) : Quat::identity();
    Collider* one[1] = {nullptr};
    Overlaps cb;
    cb.filter = {layerMask, impl_->hitTriggers(triggers), nullptr};
    cb.buffer = one;
    cb.capacity = 1;
    return overlapWith(impl_->dynamics, capsule, toBtTransform((start + end) * 0.5f, q), cb) > 0;
}

}  // namespace engine
