// GameplayStatistic.h -- first-run seeding of the saved state; the only place that wipes the store.
#pragma once

#include "engine/core/Component.h"

namespace game {

class GameplayStatistic : public engine::Component {
    FPS_COMPONENT(GameplayStatistic, engine::Component)
public:
    // When set, every enabling erases all progress and seeds again.
    bool isCleared = false;

    void onEnable() override;
};

}  // namespace game
