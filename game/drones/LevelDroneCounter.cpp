// LevelDroneCounter.cpp -- the hub hears of a placed drone when its layout comes on and of its death once.
#include "game/drones/LevelDroneCounter.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "game/core/GameManagerScript.h"
#include "game/drones/DroidHealth.h"

namespace game {

void LevelDroneCounter::reflect(engine::TypeBuilder<LevelDroneCounter>& t) {
    t.field("drone", &LevelDroneCounter::drone)
        .field("counted", &LevelDroneCounter::counted)
        .field("reported", &LevelDroneCounter::reported);
}
FPS_REGISTER(LevelDroneCounter)

void LevelDroneCounter::onEnable() {
    if (counted) return;
    // The layout comes on during the hub's own level start, before the hub takes the instance field.
    GameManagerScript* gm = world().findObjectOfType<GameManagerScript>();
    if (!gm) gm = GameManagerScript::Instance.get();
    if (!gm) return;
    hub_ = gm;
    ++gm->flyingDroneKillCount;
    counted = true;
}

// Watching, rather than being told, keeps the drone's own components to their letter: a sleeping drone is
// switched off without dying, and its death is the one thing that ends it.
void LevelDroneCounter::update() {
    if (!counted || reported) return;
    engine::GameObject* d = drone.get();
    const DroidHealth* health = d ? d->getComponent<DroidHealth>() : nullptr;
    if (d && (!health || !health->dead)) return;
    reported = true;
    if (GameManagerScript* gm = hub_.get()) {
        --gm->flyingDroneKillCount;
        gm->SetEnemyCounter();
    }
}

}  // namespace game
