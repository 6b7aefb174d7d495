// SoloModeHandlerScript.cpp -- rolls the enemy count, places the player and releases enemies two at a time.
#include "game/core/ScreenIds.h"
#include "game/core/SoloModeHandlerScript.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "game/audio/SoundHandlerScript.h"
#include "game/core/EnemySpawningPointDetector.h"
#include "game/core/GameManagerScript.h"
#include "game/core/MMStatsHolder.h"
#include "game/hud/UIManagerScript.h"

namespace game {

// Runs a solo mission from the selected level's row in the stats holder: onEnable settles how many
// enemies the level gets, places the player and, for levels of type None, schedules the first
// SpawnEnemy. Each SpawnEnemy call refreshes the nearby spawn points, then takes up to two enemies
// off onHoldEnemies and creates them through InstantiateEnemy, which may add drones. Enemies,
// drones and the boss get their place from spawnPlace and their template from GM, and a spawn is
// dropped when either is null. onEnable has to come first, since it looks up GM and msh and sets
// the held-back count.
void SoloModeHandlerScript::reflect(engine::TypeBuilder<SoloModeHandlerScript>& t) {
    using S = SoloModeHandlerScript;
    t.field("selectedLevelCount", &S::selectedLevelCount)
        .field("enemiesInSelectedLevel", &S::enemiesInSelectedLevel)
        .field("GM", &S::GM)
        .field("msh", &S::msh)
        .field("PSpawnHolder", &S::PSpawnHolder)
        .field("SSpawnHolder", &S::SSpawnHolder)
        .field("aliveEnemies", &S::aliveEnemies)
        .field("onHoldEnemies", &S::onHoldEnemies)
        .field("EnemiesSpawnPoints", &S::EnemiesSpawnPoints)
        .field("allEnemiesSpawned", &S::allEnemiesSpawned)
        .field("UIManager", &S::UIManager)
        .field("onlyOnceDroneSpawned", &S::onlyOnceDroneSpawned);
    // onEnable schedules the first wave by the string "SpawnEnemy", so that entry has to keep its
    // name.
    t.op("SpawnEnemy", &S::SpawnEnemy)
        .op("InstantiateBoss", &S::InstantiateBoss)
        .op("ShowMissionCompleteScreen", &S::ShowMissionCompleteScreen)
        .op("ShowMissionCompleteWithOutDelay", &S::ShowMissionCompleteWithOutDelay)
        .op("SpawnPlayerOnRandomPlace", &S::SpawnPlayerOnRandomPlace)
        .op("ResetPlayerPos_", &S::ResetPlayerPos_)
        .op("UpdateEnemySpawnPoints", &S::UpdateEnemySpawnPoints)
        .op("InstantiateEnemy", &S::InstantiateEnemy)
        .op("InstantiateFlyingDrone", &S::InstantiateFlyingDrone);
}
FPS_REGISTER(SoloModeHandlerScript)

void SoloModeHandlerScript::onEnable() {
    engine::World& w = world();
    msh = w.findObjectOfType<MMStatsHolder>();
    GM = w.findObjectOfType<GameManagerScript>();
    UIManager = w.findObjectOfType<UIManagerScript>();
    if (!msh) {
        engine::log().error("SoloModeHandlerScript: no stats holder in the level");
        return;
    }
    selectedLevelCount = msh->selectedLevelID;
    // Valid levels run from 0 to the table size minus one, so 20 rows accept 0 to 19. Any other
    // value ends the setup here, with no player placed and no wave scheduled.
    if (selectedLevelCount < 0 || static_cast<std::size_t>(selectedLevelCount) >= msh->LevelsData.size()) {
        engine::log().error("SoloModeHandlerScript: level " + std::to_string(selectedLevelCount) +
                            " is not in the level table");
        return;
    }
    LevelStats& row = msh->LevelsData[static_cast<std::size_t>(selectedLevelCount)];
    int n = row.enemiesInLevel;
    if (row.isRandonEnemies) {
        // The upper bound of range is left out, so the roll adds 0 or 1: level 7 gives 7 / 3 = 2,
        // plus 3, plus the roll, which makes 5 or 6. As row is a reference, the next line writes
        // the result into the stats holder's own table.
        n = selectedLevelCount / 3 + w.random().range(0, 2) + 3;
        row.enemiesInLevel = n;
    }
    // A count above 25 is replaced by a new roll of 25 to 29, not cut to 25. The row keeps the
    // number from before this step.
    if (n > 25) n = w.random().range(25, 30);
    enemiesInSelectedLevel = n;
    onHoldEnemies = n;
    SpawnPlayerOnRandomPlace();
    if (SoundHandlerScript::Insatnce) SoundHandlerScript::Insatnce->TriggerAtStartVO();
    if (row.levelType == LevelType::None) invoke("SpawnEnemy", 3.0f);
}

void SoloModeHandlerScript::SpawnEnemy() {
    if (allEnemiesSpawned) return;
    UpdateEnemySpawnPoints();
    // With the upper bound left out this gives 2. Five held enemies go out as 2, 2 and 1, and the
    // third call's second pass finds none left and sets allEnemiesSpawned; four go out as 2 and 2,
    // and the flag waits for a third call.
    const int waveSize = world().random().range(2, 3);
    for (int i = 0; i < waveSize && !allEnemiesSpawned; ++i) {
        if (onHoldEnemies == 0) {
            engine::log().error("Enemies Being All Spawned!");
            allEnemiesSpawned = true;
            return;
        }
        --onHoldEnemies;
        InstantiateEnemy();
    }
}

void SoloModeHandlerScript::UpdateEnemySpawnPoints() {
    EnemiesSpawnPoints.clear();
    if (auto* detector = world().findObjectOfType<EnemySpawningPointDetector>())
        EnemiesSpawnPoints = detector->GetEnemiesSpawningPoints();
}

engine::GameObject* SoloModeHandlerScript::spawnPlace() {
    engine::Random& rnd = world().random();
    if (!EnemiesSpawnPoints.empty()) {
        auto& p = EnemiesSpawnPoints[static_cast<std::size_t>(rnd.range(0, static_cast<int>(EnemiesSpawnPoints.size())))];
        // A null entry falls through to the fallback points; the list is not drawn from a second
        // time.
        if (p) return p.get();
    }
    if (SSpawnHolder && SSpawnHolder->childCount() > 0)
        return SSpawnHolder->child(static_cast<std::size_t>(rnd.range(0, static_cast<int>(SSpawnHolder->childCount()))));
    engine::log().error("SoloModeHandlerScript: no spawn points near the player and no fallback points");
    return nullptr;
}

void SoloModeHandlerScript::InstantiateEnemy() {
    engine::GameObject* place = spawnPlace();
    engine::GameObject* tpl = GM ? GM->GetRandomEnemy() : nullptr;
    // A null GM leaves tpl null, so this return also covers the plain GM reads further down.
    if (!place || !tpl) return;
    world().instantiate(*tpl, place->position(), place->rotation());
    ++aliveEnemies;
    const int level = msh ? msh->selectedLevelID : 0;
    engine::log().info(" msh.selectedLevelID%2 " + std::to_string(level % 2) + "  GM.totalKilledEnemies>  " +
                       std::to_string(GM->totalKilledEnemies));
    if (!msh || static_cast<std::size_t>(level) >= msh->LevelsData.size()) return;
    const int env = msh->LevelsData[static_cast<std::size_t>(level)].envID;
    // Level 6 with envID 2 qualifies once two enemies have been killed; level 5 is odd and never
    // does. The check runs only as an enemy is created, so the drones arrive together with one.
    if (env != 0 && env != 4 && level != 0 && level % 2 == 0 && GM->totalKilledEnemies >= 2 && !onlyOnceDroneSpawned) {
        engine::log().info("In Spawning Drone!");
        // The draw is 0 or 1, so a second drone follows the first in half of the cases.
        const int draw = world().random().range(0, 2);
        InstantiateFlyingDrone();
        if (draw != 1) InstantiateFlyingDrone();
        onlyOnceDroneSpawned = true;
    }
}

void SoloModeHandlerScript::InstantiateFlyingDrone() {
    // Asking the hub for the model raises the drone alert; a level authored without drones must not warn of
    // drones that never come.
    if (!GM || !GM->flyingDroneAI) return;
    engine::GameObject* place = spawnPlace();
    engine::GameObject* tpl = GM ? GM->GetFlyingDroneModel() : nullptr;
    if (!place || !tpl) return;
    world().instantiate(*tpl, place->position(), place->rotation());
    // Goes up when a drone is created, not when one dies; bossKillCount is handled the same way in
    // InstantiateBoss.
    ++GM->flyingDroneKillCount;
}

void SoloModeHandlerScript::InstantiateBoss() {
    engine::GameObject* place = spawnPlace();
    engine::GameObject* tpl = GM ? GM->GetBossModel() : nullptr;
    if (!place || !tpl) return;
    world().instantiate(*tpl, place->position(), place->rotation());
    ++GM->bossKillCount;
}

void SoloModeHandlerScript::ShowMissionCompleteScreen() {
    if (UIManagerScript::Insatnce) UIManagerScript::Insatnce->TriggerScreen(hudscreen::kMissionComplete, 4);
}

void SoloModeHandlerScript::ShowMissionCompleteWithOutDelay() {
    if (UIManagerScript::Insatnce) UIManagerScript::Insatnce->TriggerScreen(hudscreen::kMissionComplete, 0);
}

void SoloModeHandlerScript::SpawnPlayerOnRandomPlace() {
    if (!PSpawnHolder || PSpawnHolder->childCount() == 0 || !GM) return;
    const int i = world().random().range(0, static_cast<int>(PSpawnHolder->childCount()));
    GM->ResetPlayerFPSPosition(PSpawnHolder->child(static_cast<std::size_t>(i)));
}

// Takes the first child, so the place is the same on each call, unlike the draw in
// SpawnPlayerOnRandomPlace.
void SoloModeHandlerScript::ResetPlayerPos_() {
    if (PSpawnHolder && PSpawnHolder->childCount() > 0 && GM) GM->ResetPlayerFPSPosition(PSpawnHolder->child(0));
}

}  // namespace game
