// TDMPlayersHandlerScript.h -- the team match lobby of the main menu: draws both teams from the bot pool,
// reveals them row by row, hands them to the stats holder and starts the match after a count-down.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "game/tdm/PlayerInfo.h"

namespace engine {
class Image;
class Random;
class Text;
}  // namespace engine

namespace game {

class MMStatsHolder;

class TDMPlayersHandlerScript : public engine::Component {
    FPS_COMPONENT(TDMPlayersHandlerScript, engine::Component)
public:
    bool isStartClick = false;
    int playerID = 0;
    // Flag picture names by flag id.
    std::vector<std::string> flages;
    std::string ownPlayerName;
    std::string ownPlayerFlagSprite;
    std::vector<PlayerInfo> BOTS;
    std::vector<PlayerInfo> TeamAPlayers;
    std::vector<PlayerInfo> TeamBPlayers;
    // Bots drawn for team A besides the player (1..3); team B is always 4.
    int playerInTeamA = 0;
    int playerInTeamB = 0;
    std::vector<engine::Ref<engine::GameObject>> teamAPlayerDataHolder;
    std::vector<engine::Ref<engine::Image>> teamAPlayerFlags;
    std::vector<engine::Ref<engine::Text>> teamAPlayersName;
    std::vector<engine::Ref<engine::Text>> teamAPlayersKills;
    std::vector<engine::Ref<engine::Text>> teamAPlayersDeaths;
    std::vector<engine::Ref<engine::GameObject>> teamBPlayerDataHolder;
    std::vector<engine::Ref<engine::Image>> teamBPlayerFlags;
    std::vector<engine::Ref<engine::Text>> teamBPlayersName;
    std::vector<engine::Ref<engine::Text>> teamBPlayersKills;
    std::vector<engine::Ref<engine::Text>> teamBPlayersDeaths;
    engine::Ref<engine::GameObject> btnStart;
    engine::Ref<engine::Text> countDown;
    int counter = 10;
    engine::Ref<MMStatsHolder> msh;

    void onEnable() override;

    void BtnStartOnClick();

    // Draws both teams the way the lobby does: team A is `botsInTeamA` + 1 members with the player at index 1,
    // team B four; every bot a uniform draw from the bots of `pool` not drawn yet, so a bot repeats only once the
    // pool is used up. An empty pool draws nobody (both teams come back empty).
    static void drawTeams(engine::Random& random, const std::vector<PlayerInfo>& pool, int botsInTeamA,
                          const PlayerInfo& player, std::vector<PlayerInfo>& teamA, std::vector<PlayerInfo>& teamB);

private:
    engine::Sequence revealTeamA();
    engine::Sequence revealTeamB();
    engine::Sequence countDownSequence();
    void fillRow(const PlayerInfo& member, std::size_t row, bool teamA);
    void startMatch();
    bool started_ = false;
};

}  // namespace game
