// LevelHandlerScript.cpp -- restarts the player's objects, lays out the level, and opens it up on a clear.
#include "game/core/LevelHandlerScript.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "game/core/GameManagerScript.h"
#include "game/core/LevelPlacemenetManager.h"

namespace game {

// Prepares a level laid out in the scene and opens it when the kills match. start applies the
// scene's on and off lists, switches the player's objects on through the hub and schedules the
// first enemies; update then compares the hub's kills with the count held by
// LevelPlacemenetManager.
void LevelHandlerScript::reflect(engine::TypeBuilder<LevelHandlerScript>& t) {
    using L = LevelHandlerScript;
    t.field("isControllerDisable", &L::isControllerDisable)
        .field("fpsPlayerPos", &L::fpsPlayerPos)
        .field("isEnableOnClear", &L::isEnableOnClear)
        .field("objToEnableOnAllKills", &L::objToEnableOnAllKills)
        .field("objDisableOnStart", &L::objDisableOnStart)
        .field("objEnableOnStart", &L::objEnableOnStart)
        .field("isOnce", &L::isOnce)
        .field("enemiesDelay", &L::enemiesDelay)
        .op("EnablingEnablingEnemy", &L::EnablingEnablingEnemy);
}
FPS_REGISTER(LevelHandlerScript)

void LevelHandlerScript::start() {
    GameManagerScript* hub = GameManagerScript::Instance.get();
    // SwitchToFPSController turns the same objects on again below, once the scene's lists are
    // applied.
    if (isControllerDisable && hub) hub->ToSetFpsController(false);
    for (auto& o : objDisableOnStart)
        if (o) o->setActive(false);
    for (auto& o : objEnableOnStart)
        if (o) o->setActive(true);
    if (hub) {
        hub->SwitchToFPSController();
        hub->ResetPlayerFPSPosition(fpsPlayerPos.get());
    }
    // Passed by name, so it must match the op registered in reflect.
    invoke("EnablingEnablingEnemy", enemiesDelay);
}

void LevelHandlerScript::update() {
    // A true isEnableOnClear turns this reaction off; isOnce ends it after the first clear.
    if (isEnableOnClear || isOnce) return;
    LevelPlacemenetManager* manager = LevelPlacemenetManager::Instance.get();
    GameManagerScript* hub = GameManagerScript::Instance.get();
    // Either instance may still be null in early frames, which just postpones the test. Equal
    // zeros match too.
    if (!manager || !hub || manager->enemyInSelectedLevel != hub->totalKilledEnemies) return;
    for (auto& o : objToEnableOnAllKills)
        if (o) o->setActive(true);
    isOnce = true;
}

void LevelHandlerScript::EnablingEnablingEnemy() {
    engine::GameObject* container = world().findWithTag("EnemyContainer");
    if (!container || container->childCount() == 0) {
        engine::log().error("LevelHandlerScript: no object tagged EnemyContainer with a child to switch on");
        return;
    }
    container->child(0)->setActive(true);
}

}  // namespace game
