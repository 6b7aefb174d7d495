// DTMManagerScript.h -- the score of a team match: rosters, member and team counters, the kill limit, and the
// timed respawn of everybody who dies.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "game/tdm/PlayerInfo.h"

namespace engine {
class Text;
}

namespace game {

class MMStatsHolder;

class DTMManagerScript : public engine::Component {
    FPS_COMPONENT(DTMManagerScript, engine::Component)
public:
    // The first team to this many kills ends the match.
    static constexpr int kKillLimit = 45;
    static constexpr float kMemberRespawnDelay = 10;
    static constexpr float kPlayerRespawnDelay = 5;

    static engine::Ref<DTMManagerScript> Instance;

    engine::Ref<engine::GameObject> OwnPlayer;
    float playerHealth = 100;
    float healthDivider = 10;
    // Picture names; carried for the screens that show the rosters.
    std::vector<std::string> flags;
    std::vector<engine::Ref<engine::GameObject>> objToDisable;
    std::vector<engine::Ref<engine::GameObject>> objToEnable;
    engine::Ref<MMStatsHolder> msh;
    // Team B bot templates by roster index.
    std::vector<engine::Ref<engine::GameObject>> TDMEnemies;
    std::vector<PlayerInfo> teamAplayersData;
    std::vector<engine::Ref<engine::GameObject>> teamAPos;
    int TeamAKills = 0;
    std::vector<PlayerInfo> teamBplayersData;
    std::vector<engine::Ref<engine::GameObject>> teamBPos;
    // Team A companion templates by roster index (the player's index 1 has none).
    std::vector<engine::Ref<engine::GameObject>> companionMembers;
    int TeamBKills = 0;
    engine::Ref<engine::Text> teamAT;
    engine::Ref<engine::Text> teamBT;
    // Extra health of the next respawned team B bot; grows with every bot respawn.
    float healthIncrementAmount = 10;
    engine::Ref<engine::GameObject> TDMCompletaionScreen;

    void awake() override;
    void start() override;

    void IncreamntInTeamAKillsCounter(int id);
    void IncreamntInTeamBKillsCounter(int id);
    void IncreamntInTeamADeathsCounter(int id);
    void IncreamntInTeamBDeathsCounter(int id);
    void DoIncrementInTeamAKills();
    void DoIncrementInTeamBKills();
    void SpawnTeamBCompanion(int companionID);
    void SpawnTeamACompanion(int companionID);
    // Starts the respawn sequence of one member (10 s of game time).
    void SpawnObject(engine::GameObject* obj, engine::GameObject* pos, int teamID, int companionID);
    void RespawnPlayer();
    void RePosMainPlayer();
    void EnableResultScreen();

    // The growth of the bot respawn bonus after a respawn, by the saved number of finished matches.
    static float healthStepFor(int matchesPlayed);
    // Respawn sequences still waiting.
    int pendingRespawns() const { return pendingRespawns_; }

private:
    engine::Sequence spawnLater(engine::Ref<engine::GameObject> obj, engine::Ref<engine::GameObject> pos, int teamID,
                                int companionID);
    // Raises a team total; `ownLead`/`lostLead` are the lead cues of the scoring team.
    void addTeamKill(int& total, int otherTotal, engine::Text* readOut, const char* limitLog, bool teamA);
    engine::GameObject* randomPlace(const std::vector<engine::Ref<engine::GameObject>>& places);
    void restorePlayerHealth();
    int pendingRespawns_ = 0;
};

}  // namespace game
