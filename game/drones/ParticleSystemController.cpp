// ParticleSystemController.cpp -- pooled effects go back to their pool by switching themselves off.
#include "game/drones/ParticleSystemController.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/ParticleSystem.h"

namespace game {

void ParticleSystemController::reflect(engine::TypeBuilder<ParticleSystemController>& t) {
    t.field("checkFrequency", &ParticleSystemController::checkFrequency)
        .field("OnlyDeactivate", &ParticleSystemController::OnlyDeactivate);
}
FPS_REGISTER(ParticleSystemController)

void ParticleSystemController::onEnable() { startSequence(CheckIfAlive()); }

namespace {
// Walks the effect's tree in place: pooled effects are checked all the time, and a list per check would be a
// heap allocation every few frames for every live effect.
bool anyAlive(const engine::GameObject& o) {
    if (!o.activeInHierarchy()) return false;
    for (const auto& c : o.components())
        if (const auto* p = dynamic_cast<const engine::ParticleSystem*>(c.get()))
            if (!p->isDestroyed() && p->isAlive()) return true;
    for (const auto& child : o.children())
        if (anyAlive(*child)) return true;
    return false;
}
}  // namespace

engine::Sequence ParticleSystemController::CheckIfAlive() {
    for (;;) {
        co_await engine::wait(checkFrequency);
        if (anyAlive(*gameObject())) continue;
        if (OnlyDeactivate)
            gameObject()->setActive(false);
        else
            world().destroy(gameObject());
        co_return;
    }
}

}  // namespace game
