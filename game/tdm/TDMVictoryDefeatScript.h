// TDMVictoryDefeatScript.h -- the team match result: ranked rosters, the banner, the reward, and the way back to
// the menu's mode screen.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "game/tdm/PlayerInfo.h"

namespace engine {
// Holds the result screen of a team match: its scene references, the ranked copies of both rosters
// and the state of the way out. The widget lists are parallel, so index i in a team's rows, names,
// kills, deaths and flags belongs to the same ranked member. Enabling the component runs the whole
// settlement, and leaving_ guards the one scene load at its end.
class AsyncLoad;
class Image;
class Text;
}  // namespace engine

namespace game {

class DTMManagerScript;

class TDMVictoryDefeatScript : public engine::Component {
    FPS_COMPONENT(TDMVictoryDefeatScript, engine::Component)
public:
    // Coins added to the saved balance by settle(); a loss pays half of a win, and a draw lies
    // between them.
    static constexpr int kWinReward = 5000;
    static constexpr int kLossReward = 2500;
    static constexpr int kDrawReward = 3500;

    std::vector<std::string> flags;
    engine::Ref<engine::Image> taG;
    // Banner pictures: 0 victory, 1 defeat, 2 draw.
    std::vector<std::string> tagsSprites;
    // Optional: when unset, onEnable() uses the manager's static instance.
    engine::Ref<DTMManagerScript> dtmManager;
    bool isWin = false;
    // Its length caps how many team A members are shown.
    std::vector<engine::Ref<engine::GameObject>> TeamAListHolder;
    std::vector<engine::Ref<engine::GameObject>> TeamBListHolder;
    engine::Ref<engine::Text> teamAtotalKills;
    engine::Ref<engine::Text> teamBtotalKills;
    engine::Ref<engine::GameObject> tBtnNext;
    // Sorted by kills, so a position here is a rank; use playerID to find the member in the
    // manager's roster.
    std::vector<PlayerInfo> TeamAPlayers;
    std::vector<PlayerInfo> TeamBPlayers;
    std::vector<engine::Ref<engine::Text>> teamAPlayersName;
    std::vector<engine::Ref<engine::Text>> teamAPlayerskill;
    std::vector<engine::Ref<engine::Text>> teamAPlayersDeaths;
    std::vector<engine::Ref<engine::Image>> TeamAPlayerFlags;
    std::vector<engine::Ref<engine::Text>> teamBPlayersName;
    std::vector<engine::Ref<engine::Text>> teamBPlayerskill;
    std::vector<engine::Ref<engine::Text>> teamBPlayersDeaths;
    std::vector<engine::Ref<engine::Image>> TeamBPlayerFlags;
    // Switched off when the screen opens; this class does not switch them back on.
    std::vector<engine::Ref<engine::GameObject>> objToDisable;
    engine::Ref<engine::Text> timer;
    // Steps left before the automatic return, not a time measured by a clock.
    int counter = 10;
    engine::Ref<engine::GameObject> loadingScreen;
    engine::Ref<engine::Image> loadingBar;
    // Null until a load has been requested, and again if the request is refused.
    std::shared_ptr<engine::AsyncLoad> asyncLoadLevel;

    void onEnable() override;

    void BtnNextTDMMatch();
    void TriggerAdsByID(int adsID);
    void EnableNextT();
    void TriggerTDMSlam();
    void TriggerTDMSlide();

    // Members by kills, most first; equal kills keep their roster order.
    static std::vector<PlayerInfo> ranked(const std::vector<PlayerInfo>& roster);

private:
    void fillRows(const std::vector<PlayerInfo>& ranked, const std::vector<engine::Ref<engine::GameObject>>& rows,
                  const std::vector<engine::Ref<engine::Text>>& names,
                  const std::vector<engine::Ref<engine::Text>>& kills,
                  const std::vector<engine::Ref<engine::Text>>& deaths,
                  const std::vector<engine::Ref<engine::Image>>& rowFlags);
    // Takes the two teams' total kills, with team A as the player's side. Each call pays coins, so
    // it must run once per result.
    void settle(int teamA, int teamB);
    // Real time: the level stands still behind the screen.
    engine::Sequence returnCountDown();
    engine::Sequence followLoad(std::shared_ptr<engine::AsyncLoad> load);
    // True from the first accepted request to leave; it drops back only if the load cannot be
    // started.
    bool leaving_ = false;
};

}  // namespace game
