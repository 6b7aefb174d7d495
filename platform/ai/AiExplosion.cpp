// AiExplosion.cpp -- the blast query and its per-collider message.
#include "platform/ai/AiExplosion.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/reflect/Reflect.h"
#include "platform/ai/AiAwareness.h"
#include "platform/ai/AiDirector.h"

namespace platform::ai {

void AiExplosion::reflect(engine::TypeBuilder<AiExplosion>& t) {
    t.field("damage", &AiExplosion::damage)
        .field("radius", &AiExplosion::radius)
        .field("layerMask", &AiExplosion::layerMask)
        .field("explodeOnStart", &AiExplosion::explodeOnStart)
        .field("removeAfter", &AiExplosion::removeAfter)
        .field("noiseRadius", &AiExplosion::noiseRadius)
        .op("Explode", &AiExplosion::explode);
}
FPS_REGISTER(AiExplosion)

void AiExplosion::start() {
    if (explodeOnStart) explode();
}

int AiExplosion::explode() {
    if (exploded_) return 0;
    exploded_ = true;
    engine::World& w = world();
    AiDirector& director = w.system<AiDirector>();
    const engine::Vec3 centre = gameObject()->position();
    // Copy out of the shared scratch: a receiver's damage handling may run queries of its own.
    std::vector<engine::Collider*> reached = director.colliderScratch();
    director.physics().overlapSphere(centre, radius, reached, toMask(layerMask),
                                     engine::QueryTriggers::Collide);
    // Creation order, so a blast replays the same way from the same seed.
    std::sort(reached.begin(), reached.end(), [](const engine::Collider* a, const engine::Collider* b) {
        return a->instanceId() < b->instanceId();
    });
    reached.erase(std::unique(reached.begin(), reached.end()), reached.end());
    std::vector<engine::Ref<engine::Collider>> handles(reached.begin(), reached.end());
    for (auto& h : handles) {
        engine::Collider* c = h.get();
        if (!c || !c->gameObject()) continue;
        c->gameObject()->sendMessage("SingleHitBoxDamage", engine::Value(damage), engine::MessageScope::Self);
        ++reached_;
    }
    AiAwareness::reportNoise(w, centre, noiseRadius, nullptr);
    if (removeAfter >= 0) w.destroy(gameObject(), removeAfter);
    return reached_;
}

}  // namespace platform::ai
