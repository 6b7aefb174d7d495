// PhysicsStep.cpp -- the fixed step: object poses into Bullet, the simulation, body poses back.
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

// ---- stepping ---------------------------------------------------------------------------------------------------

void PhysicsWorld::Impl::syncStandalone(ColliderSlot& s, const Pose& object) {
    if (!s.object) return;
    const Pose p = colliderPose(*s.owner, object);
    if (p.position == s.position && p.rotation == s.rotation) return;
    s.position = p.position;
    s.rotation = p.rotation;
    const bool still = !s.object->isKinematicObject();
    btVector3 oldLo, oldHi;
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

void PhysicsWorld::Impl::sync(bool includeStatic) {
    // Shape edits and trigger switches rebuild; plain moves update the pose.
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        ColliderSlot& s = *colliders[i];
        const Collider& c = *s.owner;
        // Objects flagged static are level geometry that never moves; checking them every step is wasted.
        if (!includeStatic && !s.attached && c.gameObject()->isStatic()) continue;
        const Pose object = worldPose(*c.gameObject());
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
        applySettings(b, false);
        const GameObject& o = *b.owner->gameObject();
        bool moved = false;
        for (ColliderSlot* s : b.children) {
            const GameObject& co = *s->owner->gameObject();
            if (&co == &o) continue;
            const Pose rel = poseInAncestor(co, o);
            if (rel.position != s->localPosition || rel.rotation != s->localRotation) moved = true;
        }
        if (moved) rebuildBody(b);
        btRigidBody& body = *b.body;
        if (b.kinematic) {
            const Pose p = worldPose(o);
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

void PhysicsWorld::Impl::writeBack() {
    for (auto& owned : bodies) {
        RigidbodySlot& b = *owned;
        if (b.kinematic || !b.body->isActive()) continue;
        GameObject& o = *b.owner->gameObject();
        const btTransform& t = b.body->getWorldTransform();
        o.setPosition(fromBt(t.getOrigin()));
        o.setRotation(fromBt(t.getRotation()).normalized());
        b.writtenLocalPosition = o.localPosition();
        b.writtenLocalRotation = o.localRotation();
    }
    // Triggers riding on bodies follow at once, so queries after the step see them where their body is.
    for (auto& s : colliders)
        if (s->attached && s->object) syncStandalone(*s, worldPose(*s->owner->gameObject()));
}

void PhysicsWorld::fixedStep(float dt) {
    Impl& m = *impl_;
    if (dt <= 0) return;
    m.unloading = false;
    m.sync(false);
    for (auto& owned : m.bodies) {
        RigidbodySlot& b = *owned;
        btRigidBody& body = *b.body;
        b.preStepVelocity = fromBt(body.getLinearVelocity());
        if (b.kinematic || !body.isActive()) continue;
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

}  // namespace engine
