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

engine::Sequence ParticleSystemController::CheckIfAlive() {
    for (;;) {
        co_await engine::wait(checkFrequency);
        bool alive = false;
        for (auto* p : gameObject()->getComponentsInChildren<engine::ParticleSystem>())
            if (p->isAlive()) {
                alive = true;
                break;
            }
        if (alive) continue;
        if (OnlyDeactivate)
            gameObject()->setActive(false);
        else
            world().destroy(gameObject());
        co_return;
    }
}

}  // namespace game
