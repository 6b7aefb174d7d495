// TDMGamePlayHnadlerScript.h -- the start of a team match in the level: the player placed, companions and team B
// bots spawned at their teams' points, the opening voice line.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace game {

class MMStatsHolder;

class TDMGamePlayHnadlerScript : public engine::Component {
    FPS_COMPONENT(TDMGamePlayHnadlerScript, engine::Component)
public:
    std::vector<engine::Ref<engine::GameObject>> teamAPlayerPos;
    // Companion templates in spawn order.
    std::vector<engine::Ref<engine::GameObject>> playerCompanion;
    // Size of team A, the player included.
    int companionTeamA = 0;
    std::vector<engine::Ref<engine::GameObject>> teamBPlayerPos;
    std::vector<engine::Ref<engine::GameObject>> teamBCompanion;
    int teamBBots = 0;
    std::vector<engine::Ref<engine::GameObject>> objDisableOnStart;
    std::vector<engine::Ref<engine::GameObject>> objEnableOnStart;
    engine::Ref<MMStatsHolder> msh;

    void start() override;

private:
    engine::Sequence spawnTeams();
    engine::GameObject* randomPlace(const std::vector<engine::Ref<engine::GameObject>>& places);
};

}  // namespace game
