// PhysicsWorld.cpp -- registration of colliders and bodies with Bullet and the world's settings; the step, the
// contacts and the queries have files of their own.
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
    if (!o.parent()) return {o.localPosition(), o.localRotation(), o.localScale()};
    const Pose p = worldPose(*o.parent());
    return {p.position + p.rotation * scale(p.scale, o.localPosition()), p.rotation * o.localRotation(),
            scale(p.scale, o.localScale())};
}

// Pose of `o` in the frame of its ancestor `anc` (position in anc's unscaled local units times anc's scale is
// applied by the caller). Composed from local values only, so it is bit-identical while nothing between moves.
Pose poseInAncestor(const GameObject& o, const GameObject& anc) {
    if (&o == &anc) return {};
    const GameObject* parent = o.parent();
    if (!parent || parent == &anc) return {o.localPosition(), o.localRotation(), o.localScale()};
    const Pose p = poseInAncestor(*parent, anc);
    return {p.position + p.rotation * scale(p.scale, o.localPosition()), p.rotation * o.localRotation(),
            scale(p.scale, o.localScale())};
}

btTransform toBtTransform(const Vec3& p, const Quat& q) { return btTransform(toBt(q.normalized()), toBt(p)); }

namespace {

Vec3 absVec(const Vec3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float maxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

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

}  // namespace

Pose colliderPose(const Collider& c, const Pose& object) {
    Pose out = object;
    out.position = object.position + object.rotation * scale(object.scale, colliderCenter(c));
    // Characters stay upright whatever their object's rotation.
    if (c.kind() == ColliderKind::Character) out.rotation = Quat::identity();
    return out;
}

ShapeKey shapeKeyOf(const Collider& c, const Vec3& s) {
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

Collider* colliderOf(const btCollisionObject* o, int childIndex) {
    if (!o) return nullptr;
    if (o->getUserIndex() == kUserCollider) return static_cast<ColliderSlot*>(o->getUserPointer())->owner;
    if (o->getUserIndex() == kUserBody) {
        auto* b = static_cast<RigidbodySlot*>(o->getUserPointer());
        if (b->children.empty()) return nullptr;
        if (childIndex < 0 || childIndex >= static_cast<int>(b->children.size())) childIndex = 0;
        return b->children[static_cast<std::size_t>(childIndex)]->owner;
    }
    return nullptr;
}

bool isTriggerObject(const btCollisionObject* o) {
    return (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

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

void PhysicsWorld::Impl::buildShape(ColliderSlot& s, bool forCompound) {
    s.shape.reset();
    s.mesh.reset();
    const Collider& c = *s.owner;
    const Vec3 sc = worldPose(*c.gameObject()).scale;
    switch (c.kind()) {
        case ColliderKind::Box: {
            const auto& b = static_cast<const BoxCollider&>(c);
            Vec3 half = absVec(scale(b.size, sc)) * 0.5f;
            half = max(half, Vec3{1e-3f, 1e-3f, 1e-3f});
            auto box = std::make_unique<btBoxShape>(toBt(half));
            // Bullet's box margin sits inside the box; thin boxes need a thinner one.
            box->setMargin(std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z})));
            s.shape = std::move(box);
            break;
        }
        case ColliderKind::Sphere: {
            const float r = std::fabs(static_cast<const SphereCollider&>(c).radius) *
                            std::max({std::fabs(sc.x), std::fabs(sc.y), std::fabs(sc.z)});
            s.shape = std::make_unique<btSphereShape>(std::max(r, 1e-3f));
            break;
        }
        case ColliderKind::Capsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(c);
            const int axis = std::clamp(cap.direction, 0, 2);
            const float radialScale = axis == 0 ? maxAbs(sc.y, sc.z) : axis == 1 ? maxAbs(sc.x, sc.z) : maxAbs(sc.x, sc.y);
            const float r = std::max(std::fabs(cap.radius) * radialScale, 1e-3f);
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
            if (forCompound || m.convex) {
                auto hull = std::make_unique<btConvexHullShape>();
                for (const Vec3& v : m.vertices) hull->addPoint(toBt(scale(v, sc)), false);
                if (hull->getNumPoints() == 0) break;
                hull->recalcLocalAabb();
                s.shape = std::move(hull);
                break;
            }
            auto mesh = std::make_unique<btTriangleMesh>();
            for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
                const int a = m.indices[i], b = m.indices[i + 1], d = m.indices[i + 2];
                if (a < 0 || b < 0 || d < 0 || a >= nv || b >= nv || d >= nv) continue;
                mesh->addTriangle(toBt(scale(m.vertices[static_cast<std::size_t>(a)], sc)),
                                  toBt(scale(m.vertices[static_cast<std::size_t>(b)], sc)),
                                  toBt(scale(m.vertices[static_cast<std::size_t>(d)], sc)), false);
            }
            if (mesh->getNumTriangles() == 0) break;
            s.shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
            s.mesh = std::move(mesh);
            break;
        }
    }
}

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
    const Pose p = colliderPose(c, worldPose(*c.gameObject()));
    s.position = p.position;
    s.rotation = p.rotation;
    o.setWorldTransform(toBtTransform(p.position, p.rotation));
    o.setInterpolationWorldTransform(o.getWorldTransform());
    o.setUserPointer(&s);
    o.setUserIndex(kUserCollider);
    dynamics.addRigidBody(&o, s.group, group::maskFor(s.group));
    if (kinematic) {
        o.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        btVector3 lo, hi;
        o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
        wakeBodiesIn(lo, hi);
    }
}

void PhysicsWorld::Impl::destroyStandalone(ColliderSlot& s) {
    if (!s.object) return;
    if (s.object->isInWorld()) {
        const btBroadphaseProxy* proxy = s.object->getBroadphaseHandle();
        const btVector3 lo = proxy->m_aabbMin, hi = proxy->m_aabbMax;
        dynamics.removeRigidBody(s.object.get());
        if (!s.object->isKinematicObject()) wakeBodiesIn(lo, hi);
    }
    s.object.reset();
}

void PhysicsWorld::Impl::wakeBodiesIn(const btVector3& lo, const btVector3& hi) {
    struct Waker : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (btRigidBody* rb = btRigidBody::upcast(o); rb && !rb->isStaticOrKinematicObject() && !rb->isActive())
                rb->activate(true);
            return true;
        }
    } waker;
    const btVector3 pad(0.05f, 0.05f, 0.05f);
    broadphase.aabbTest(lo - pad, hi + pad, waker);
}

void PhysicsWorld::Impl::place(ColliderSlot& s, bool rebuild) {
    Collider& c = *s.owner;
    RigidbodySlot* b = findBodyFor(c);
    s.attached = b;
    s.parent = c.gameObject()->parent();
    s.builtAsTrigger = c.isTrigger;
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

void PhysicsWorld::Impl::applySettings(RigidbodySlot& b, bool force) {
    const Rigidbody& r = *b.owner;
    const bool kin = r.isKinematic;
    const float mass = std::max(r.mass, 1e-4f);
    const int cons = r.constraints | (r.freezeRotation ? RigidbodyConstraints::FreezeRotation : 0);
    if (!force && kin == b.kinematic && mass == b.mass && r.useGravity == b.useGravity && cons == b.constraints)
        return;
    btRigidBody& body = *b.body;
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
        btVector3 inertia(0, 0, 0);
        if (!b.children.empty())
            body.getCollisionShape()->calculateLocalInertia(mass, inertia);
        else
            inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);
        body.setMassProps(mass, inertia);
    }
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(r.useGravity && !kin ? toBt(gravity) : btVector3(0, 0, 0));
    using namespace RigidbodyConstraints;
    body.setLinearFactor(btVector3(cons & FreezePositionX ? 0 : 1, cons & FreezePositionY ? 0 : 1,
                                   cons & FreezePositionZ ? 0 : 1));
    body.setAngularFactor(btVector3(cons & FreezeRotationX ? 0 : 1, cons & FreezeRotationY ? 0 : 1,
                                    cons & FreezeRotationZ ? 0 : 1));
    body.updateInertiaTensor();
    if (readd) addBodyToWorld(b);
}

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
        Vec3 lp = scale(rbScale, rel.position) + rel.rotation * scale(objectScale, colliderCenter(*s->owner));
        s->localPosition = rel.position;
        s->localRotation = rel.rotation;
        centred = &o == &rbObject && lp == Vec3::zero;
        compound->addChildShape(toBtTransform(lp, rel.rotation), s->shape.get());
    }
    // The common single centred collider is simulated as itself: cheaper pair tests than a compound.
    if (b.children.size() == 1 && centred)
        body.setCollisionShape(b.children.front()->shape.get());
    else
        body.setCollisionShape(compound.get());
    b.compound = std::move(compound);
    applySettings(b, true);
    if (!b.children.empty()) {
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
    if (physicsSlot(c) || !c.gameObject()) return;
    auto owned = std::make_unique<ColliderSlot>();
    ColliderSlot& s = *owned;
    s.owner = &c;
    physicsSlot(c) = &s;
    impl_->colliders.push_back(std::move(owned));
    impl_->place(s, true);
}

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

void PhysicsWorld::sceneUnloading() { impl_->unloading = true; }
void PhysicsWorld::sceneLoaded() { impl_->unloading = false; }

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
    Walk::run(*rb.gameObject(), claimed);
    for (ColliderSlot* s : claimed) {
        if (m.findBodyFor(*s->owner) != &b) continue;
        m.unplace(*s, true);
        m.place(*s, false);
    }
    m.rebuildBody(b);
    if (!b.kinematic) {
        b.body->setLinearVelocity(toBt(rb.pendingVelocity_));
        b.body->setAngularVelocity(toBt(rb.pendingAngularVelocity_));
    }
}

void PhysicsWorld::removeRigidbody(Rigidbody& rb) {
    RigidbodySlot* b = physicsSlot(rb);
    if (!b) return;
    Impl& m = *impl_;
    if (b->body->isInWorld()) m.dynamics.removeRigidBody(b->body.get());
    rb.pendingVelocity_ = fromBt(b->body->getLinearVelocity());
    rb.pendingAngularVelocity_ = fromBt(b->body->getAngularVelocity());
    std::vector<ColliderSlot*> members = b->children;
    members.insert(members.end(), b->triggers.begin(), b->triggers.end());
    b->children.clear();
    b->triggers.clear();
    physicsSlot(rb) = nullptr;
    // Its colliders fall back to static (or to a body further up).
    for (ColliderSlot* s : members) {
        s->attached = nullptr;
        m.unplace(*s, false);
        m.place(*s, true);
    }
    b->body.reset();
    std::erase_if(m.bodies, [b](const std::unique_ptr<RigidbodySlot>& p) { return p.get() == b; });
}

Vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::setGravity(const Vec3& g) {
    impl_->gravity = g;
    impl_->dynamics.setGravity(toBt(g));
    for (auto& b : impl_->bodies) impl_->applySettings(*b, true);
}

void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || b < 0 || a > 31 || b > 31) return;
    Impl& m = *impl_;
    const std::uint32_t before = m.ignoredLayers[a];
    if (ignore) {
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
        m.dynamics.removeRigidBody(body->body.get());
        m.addBodyToWorld(*body);
    }
}

bool PhysicsWorld::layerCollisionIgnored(int a, int b) const { return !impl_->layersInteract(a, b); }

bool PhysicsWorld::queriesHitTriggers() const { return impl_->queriesHitTriggers; }
void PhysicsWorld::setQueriesHitTriggers(bool hit) { impl_->queriesHitTriggers = hit; }
void PhysicsWorld::syncTransforms() { impl_->sync(true); }
int PhysicsWorld::objectCount() const { return impl_->dynamics.getNumCollisionObjects(); }

}  // namespace engine
