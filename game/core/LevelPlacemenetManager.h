// LevelPlacemenetManager.h -- scene-authored levels: one object per level id with its own enemy count.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace game {

class LevelPlacemenetManager : public engine::Component {
    FPS_COMPONENT(LevelPlacemenetManager, engine::Component)
public:
    static engine::Ref<LevelPlacemenetManager> Instance;

    std::vector<engine::Ref<engine::GameObject>> levels;
    std::vector<int> EnemiesInLevel;
    std::vector<bool> isKillBAse;
    int SelectedLevelID = 0;
    int enemyInSelectedLevel = 0;

    void start() override;
    void SetKIllBAseInLevel(int levelID);
};

}  // namespace game
