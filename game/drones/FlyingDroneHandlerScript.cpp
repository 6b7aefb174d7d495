// FlyingDroneHandlerScript.cpp -- a flying drone switched off is gone for good: it counts as removed once.
#include "game/drones/FlyingDroneHandlerScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "game/core/GameManagerScript.h"

namespace game {

void FlyingDroneHandlerScript::reflect(engine::TypeBuilder<FlyingDroneHandlerScript>& t) {
    t.field("droneWeapons", &FlyingDroneHandlerScript::droneWeapons);
}
FPS_REGISTER(FlyingDroneHandlerScript)

void FlyingDroneHandlerScript::onEnable() {
    if (droneWeapons.empty()) return;
    const int pick = world().random().range(0, static_cast<int>(droneWeapons.size()));
    if (engine::GameObject* w = droneWeapons[static_cast<std::size_t>(pick)].get()) w->setActive(true);
}

void FlyingDroneHandlerScript::onDisable() {
    // A level being torn down switches every drone off; that is no kill, and the hub that would hear of it
    // is going away itself (or, through its instance field, belongs to the next level).
    if (reported_ || world().isClearingScene()) return;
    reported_ = true;
    GameManagerScript* hub = GameManagerScript::Instance.get();
    if (hub && !hub->isDestroyed() && hub->gameObject()->isLive()) {
        --hub->flyingDroneKillCount;
        hub->SetEnemyCounter();
    }
    world().destroy(gameObject());
}

}  // namespace game
