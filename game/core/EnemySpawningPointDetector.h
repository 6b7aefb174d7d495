// EnemySpawningPointDetector.h -- finds the enemy spawn points (layer 26) around itself for the next wave.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace game {

class EnemySpawningPointDetector : public engine::Component {
    FPS_COMPONENT(EnemySpawningPointDetector, engine::Component)
public:
    float radius = 50;
    std::vector<engine::Ref<engine::GameObject>> surroundingEnemies;

    void start() override;
    const std::vector<engine::Ref<engine::GameObject>>& GetEnemiesSpawningPoints();
};

}  // namespace game
