// SoloModeHandlerScript.h -- the mission controller: enemy count, player placement, waves of two, drones, boss.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace game {

class GameManagerScript;
class MMStatsHolder;
class UIManagerScript;

class SoloModeHandlerScript : public engine::Component {
    FPS_COMPONENT(SoloModeHandlerScript, engine::Component)
public:
    int selectedLevelCount = 0;
    int enemiesInSelectedLevel = 0;
    engine::Ref<GameManagerScript> GM;
    engine::Ref<MMStatsHolder> msh;
    engine::Ref<engine::GameObject> PSpawnHolder;
    engine::Ref<engine::GameObject> SSpawnHolder;
    int aliveEnemies = 0;
    int onHoldEnemies = 0;
    std::vector<engine::Ref<engine::GameObject>> EnemiesSpawnPoints;
    bool allEnemiesSpawned = false;
    engine::Ref<UIManagerScript> UIManager;
    bool onlyOnceDroneSpawned = false;

    void onEnable() override;

    void SpawnEnemy();
    void InstantiateBoss();
    void ShowMissionCompleteScreen();
    void ShowMissionCompleteWithOutDelay();
    void SpawnPlayerOnRandomPlace();
    void ResetPlayerPos_();
    void UpdateEnemySpawnPoints();
    void InstantiateEnemy();
    void InstantiateFlyingDrone();

private:
    // A spawn point near the player, or a fallback point; null when the level has neither.
    engine::GameObject* spawnPlace();
};

}  // namespace game
