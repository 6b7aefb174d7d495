// PhysicsContacts.cpp -- contact and trigger pairs found after a step, and their enter/stay/exit hooks.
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

namespace {
// Turns Bullet's contact manifolds into a sorted list of collider pairs, then compares it with the
// pairs kept from the last step to run enter and exit hooks. collectPairs has to run before
// deliverEvents, because the merge there relies on sorted lists with one entry per pair. Started
// pairs are carried to the next step in the previous list. Hooks go to the collider's own object
// and, when it is a different one, to its body's object.
const void* ownerKey(const ColliderSlot& s) {
    if (s.attached) return s.attached;
    if (s.owner->kind() == ColliderKind::Character) return &s;
    return nullptr;
}
// A trigger under a moving body has a Bullet object of its own, so the last test leaves just the
// solid parts of the body's compound.
bool isDynamicSide(const ColliderSlot& s) { return s.attached && !s.attached->kinematic && !s.object; }
}  // namespace

void PhysicsWorld::Impl::collectPairs() {
    current.clear();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int np = m->getNumContacts();
        if (np == 0) continue;
        // Penetration is a negative distance, so the smallest is the deepest: of 0.01, -0.03 and
        // -0.01 the second point stands for the whole manifold.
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
        // Parts of one body do not report each other. The null test keeps two colliders without an
        // owner from passing as one owner.
        if (k0 && k0 == ownerKey(*s1)) continue;
        const bool trig0 = s0->builtAsTrigger && c0->kind() != ColliderKind::Character;
        const bool trig1 = s1->builtAsTrigger && c1->kind() != ColliderKind::Character;
        const bool trigger = trig0 || trig1;
        // A solid pair needs a non-kinematic body on at least one side, so a character against a
        // static wall gives no pair here, while a trigger pair passes.
        if (!trigger && !isDynamicSide(*s0) && !isDynamicSide(*s1)) continue;
        ContactPair p;
        p.trigger = trigger;
        p.minDistance = pt.getDistance();
        p.point = fromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
        p.normalOnB = fromBt(pt.m_normalWorldOnB);  // points from body1 towards body0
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
            // Swapping the sides turns the normal round as well, keeping it from b towards a.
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

// Loops by index and reads the size again on each pass, because a hook may add components and move
// the list's storage. The state tests are repeated too, so a hook that switches the object off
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

template <class F>
void notifyBoth(Collider& self, F&& f) {
    GameObject* own = self.gameObject();
    // Looked up before the first hooks run, since they may change what the collider is attached
    // to.
    GameObject* body = bodyObject(self);
    notify(own, f);
    if (body && body != own) notify(body, f);
}

// Bodies answer with the velocity saved before the step, because the solver has already altered
// the current one. Static colliders count as still.
Vec3 velocityOf(const Collider& c) {
    const ColliderSlot* s = physicsSlot(c);
    if (!s) return {};
    if (s->attached) return s->attached->preStepVelocity;
    if (c.kind() == ColliderKind::Character) return static_cast<const CharacterController&>(c).velocity();
    return {};
}

}  // namespace

void deliverContact(const ContactPair& p, bool enter) {
    Collider* sides[2] = {p.ca.get(), p.cb.get()};
    for (int i = 0; i < 2; ++i) {
        Collider* self = sides[i];
        Collider* other = sides[1 - i];
        // Tested afresh for each side: the first side's hooks may have taken the second out of the
        // world.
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
            // normalOnB runs from b to a, which is already towards the receiver for side 0 and has
            // to be turned for side 1.
            col.normal = i == 0 ? p.normalOnB : -p.normalOnB;
            col.relativeVelocity = velocityOf(*other) - velocityOf(*self);
            if (enter)
                notifyBoth(*self, [&col](Component& c) { c.onCollisionEnter(col); });
            else
                notifyBoth(*self, [&col](Component& c) { c.onCollisionExit(col); });
        }
    }
}


void PhysicsWorld::Impl::deliverEvents() {
    // Scratch lists keep their capacity between steps; taken out while hooks run so nothing can reach them.
    std::vector<ContactPair> exits = std::move(exitScratch), enters = std::move(enterScratch);
    std::vector<ContactPair> next = std::move(nextScratch);
    exits.clear();
    enters.clear();
    next.clear();
    std::size_t i = 0, j = 0;
    auto less = [](const ContactPair& x, const ContactPair& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; };
    // Merges two sorted lists. With previous (1,2), (1,5) and current (1,5), (2,3), pair (1,2)
    // exits, (1,5) is kept and (2,3) enters if its distance is 0 or less. A kept pair is not
    // tested for distance again, so it lasts while Bullet still holds a contact point for it.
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
            next.push_back(current[j]);
            ++i;
            ++j;
        }
    }
    // The new pair set is in place before hooks run, so a collider removed by a hook is matched
    // against the pairs of this step.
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

}  // namespace engine
