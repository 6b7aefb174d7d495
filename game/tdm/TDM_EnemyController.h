// TDM_EnemyController.h -- a team B bot's roster index, and its respawn when the bot is removed.
#pragma once

#include "engine/core/Component.h"

namespace game {

class TDM_EnemyController : public engine::Component {
    FPS_COMPONENT(TDM_EnemyController, engine::Component)
public:
    // The bot's index in team B's roster: authored on its template, set again on respawn.
    int companionID = 0;

    void onDestroy() override;
};

}  // namespace game
