// EnemySpawner.h -- a one-shot spawn point: after a delay or a kill count, one soldier of a chosen kind.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace game {

class GameManagerScript;

class EnemySpawner : public engine::Component {
    FPS_COMPONENT(EnemySpawner, engine::Component)
public:
    engine::Ref<engine::GameObject> enemyPrefab;
    float spawnTime = 0;
    float health = 50;
    bool isKillBaseEnabler = false;
    bool isOnce = false;
    int spawnAfterNoOfKills = 0;
    bool isRandom = false;
    bool isPistol = false;
    bool isShotgun = false;
    bool isAssault = false;
    bool isRifle = false;
    bool isBoss = false;
    bool isPatrol = false;
    bool isWander = false;
    bool isSearch = true;
    engine::Ref<GameManagerScript> GM;

    void start() override;
    void onEnable() override;
    void update() override;

private:
    engine::Sequence spawnSequence();
    GameManagerScript* hub();
};

}  // namespace game
