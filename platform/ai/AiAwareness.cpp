// AiAwareness.cpp -- noise delivery and the sight ray shared by the tracker, cover search and the gun.
#include "platform/ai/AiAwareness.h"

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "platform/ai/AiBrain.h"
#include "platform/ai/AiDirector.h"

namespace platform::ai {

// Answers what AI characters can hear and see. reportNoise() walks the director's brains and
// passes the noise to those in range; lineOfSight() casts a ray through the director's physics
// world; aimPointOf() and sideOf() tell callers where to aim at an object and whose side it is on.
// All are static and keep their shared state in the director.
void AiAwareness::reportNoise(engine::World& world, const engine::Vec3& position, float radius,
                              engine::GameObject* source) {
    AiDirector& director = world.system<AiDirector>();
    const int sourceSide = source ? sideOf(*source) : -1;
    const float r2 = radius * radius;
    for (AiBrain* b : director.brains()) {
        if (b->isDead() || b->gameObject() == source) continue;
        if (sourceSide >= 0 && b->team() == sourceSide) continue;
        // Squared distances are compared to avoid a root: with a radius of 20, a brain 15 away
        // hears it, as 225 is below 400.
        if ((b->gameObject()->position() - position).sqrLength() <= r2) b->hearNoise(position);
    }
}

bool AiAwareness::lineOfSight(engine::World& world, const engine::Vec3& from, const engine::Vec3& to,
                              const engine::GameObject* self, const engine::GameObject* target,
                              std::uint32_t mask) {
    AiDirector& director = world.system<AiDirector>();
    const engine::Vec3 d = to - from;
    const float len = d.length();
    // Also protects the division by len below.
    if (len < 1e-4f) return true;
    ++director.sightRays;
    // The buffer belongs to the director and is reused, so its hits must not be kept past this
    // call.
    auto& hits = director.hitScratch();
    director.physics().raycastAll(from, d / len, len, hits, mask, engine::QueryTriggers::Ignore);
    for (const engine::RaycastHit& h : hits) {
        const engine::GameObject* o = h.gameObject;
        if (!o) continue;
        if (self && (o == self || o->isChildOf(self))) continue;
        // The first hit outside self settles the answer, so the hits must come nearest first. Own
        // gun, wall, target gives false; with a null target, whatever is hit blocks the view.
        return target && (o == target || o->isChildOf(target));
    }
    return true;
}

engine::Vec3 AiAwareness::aimPointOf(const engine::GameObject& o) {
    // The brain is tried first, so an AI that also has a controller or capsule is aimed at by its
    // chest height.
    if (const auto* b = o.getComponent<AiBrain>()) return o.position() + engine::Vec3{0, b->chestHeight, 0};
    if (const auto* cc = o.getComponent<engine::CharacterController>()) return cc->worldCenter();
    if (const auto* cap = o.getComponent<engine::CapsuleCollider>()) return o.transformPoint(cap->center);
    return o.position();
}

int AiAwareness::sideOf(const engine::GameObject& o) {
    if (const auto* b = o.getComponent<AiBrain>()) return b->team();
    if (o.compareTag("Player")) return 0;
    return -1;
}

}  // namespace platform::ai
