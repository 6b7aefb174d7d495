// DTMManagerScript.cpp -- rosters, counters, the kill limit and the timed respawns of a team match.
#include "game/tdm/DTMManagerScript.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundHandlerScript.h"
#include "game/core/GameManagerScript.h"
#include "game/core/MMStatsHolder.h"
#include "game/hud/UIManagerScript.h"
#include "game/player/PlayerCompanionHandlerScript.h"
#include "game/player/playercontroller.h"
#include "game/tdm/HealthScript.h"
#include "game/tdm/TDMGamePlayHnadlerScript.h"
#include "game/tdm/TDM_EnemyController.h"
#include "platform/Services.h"
#include "platform/analytics/Analytics.h"

namespace game {

// Keeps the score of a team match and brings the fallen back. start takes the rosters from the
// stats holder and the spawn places from the gameplay handler, and the respawns depend on both. A
// member's death enters through SpawnTeamACompanion or SpawnTeamBCompanion, which count it and
// pass a template and a place through SpawnObject to the delayed spawnLater. The player's death
// enters through RespawnPlayer, which scores for team B and later calls RePosMainPlayer. Team
// totals go through addTeamKill, which schedules the result screen at the kill limit.
engine::Ref<DTMManagerScript> DTMManagerScript::Instance;

void DTMManagerScript::reflect(engine::TypeBuilder<DTMManagerScript>& t) {
    using D = DTMManagerScript;
    t.staticField("Instance", &D::Instance)
        .field("OwnPlayer", &D::OwnPlayer)
        .field("playerHealth", &D::playerHealth)
        .field("healthDivider", &D::healthDivider)
        .field("flags", &D::flags)
        .field("objToDisable", &D::objToDisable)
        .field("objToEnable", &D::objToEnable)
        .field("msh", &D::msh)
        .field("TDMEnemies", &D::TDMEnemies)
        .field("teamAplayersData", &D::teamAplayersData)
        .field("teamAPos", &D::teamAPos)
        .field("TeamAKills", &D::TeamAKills)
        .field("teamBplayersData", &D::teamBplayersData)
        .field("teamBPos", &D::teamBPos)
        .field("companionMembers", &D::companionMembers)
        .field("TeamBKills", &D::TeamBKills)
        .field("teamAT", &D::teamAT)
        .field("teamBT", &D::teamBT)
        .field("healthIncrementAmount", &D::healthIncrementAmount)
        .field("TDMCompletaionScreen", &D::TDMCompletaionScreen)
        .op("IncreamntInTeamAKillsCounter", &D::IncreamntInTeamAKillsCounter)
        .op("IncreamntInTeamBKillsCounter", &D::IncreamntInTeamBKillsCounter)
        .op("IncreamntInTeamADeathsCounter", &D::IncreamntInTeamADeathsCounter)
        .op("IncreamntInTeamBDeathsCounter", &D::IncreamntInTeamBDeathsCounter)
        .op("DoIncrementInTeamAKills", &D::DoIncrementInTeamAKills)
        .op("DoIncrementInTeamBKills", &D::DoIncrementInTeamBKills)
        .op("SpawnTeamBCompanion", &D::SpawnTeamBCompanion)
        .op("SpawnTeamACompanion", &D::SpawnTeamACompanion)
        .op("RespawnPlayer", &D::RespawnPlayer)
        .op("RePosMainPlayer", &D::RePosMainPlayer)
        .op("EnableResultScreen", &D::EnableResultScreen);
}
FPS_REGISTER(DTMManagerScript)

namespace {

// Returns the first entry with this id, or null if there is none. The pointer leads into the
// vector, so it must not be kept across a call to fillRoster.
PlayerInfo* memberOf(std::vector<PlayerInfo>& roster, int id) {
    for (PlayerInfo& p : roster)
        if (p.playerID == id) return &p;
    return nullptr;
}

// Each member's id is its position in the names. This lets one companionID find the roster entry
// here and pick the template in the spawn methods, so the lists must stay in the same order. A
// name without a flag gets an empty string.
void fillRoster(std::vector<PlayerInfo>& roster, const std::vector<std::string>& names,
                const std::vector<std::string>& flags) {
    roster.clear();
    roster.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        roster.emplace_back(static_cast<int>(i), names[i], i < flags.size() ? flags[i] : std::string());
}

void showAll(const std::vector<engine::Ref<engine::GameObject>>& objects, bool on) {
    for (const auto& o : objects)
        if (o) o->setActive(on);
}

}  // namespace

// Only the exact counts 3, 5, 7 and 9 give a larger step: 5 matches give 30, while 4, 6 or 10 give
// 10.
float DTMManagerScript::healthStepFor(int matchesPlayed) {
    switch (matchesPlayed) {
    case 3: return 20;
    case 5: return 30;
    case 7: return 40;
    case 9: return 50;
    default: return 10;
    }
}

void DTMManagerScript::awake() { Instance = this; }

void DTMManagerScript::start() {
    engine::World& w = world();
    platform::Services::of(w).analytics().progressionEvent(platform::ProgressionStatus::Start,
                                                           "Team Death Match Started");
    w.store().setInt("isTDMT", 1);
    msh = MMStatsHolder::Instance ? MMStatsHolder::Instance.get() : w.findObjectOfType<MMStatsHolder>(true);
    w.clock().setTimeScale(1);

    // Without a holder the rosters are not filled here. The per-member counters skip ids they
    // cannot find, while the team totals still count and can end the match.
    if (msh) {
        fillRoster(teamAplayersData, msh->TeamANames, msh->TeamAFlagSprites);
        fillRoster(teamBplayersData, msh->TeamBNames, msh->TeamBFlagSprites);
    } else {
        engine::log().error("DTMManagerScript: no stats holder, the match has no rosters");
    }
    if (auto* handler = w.findObjectOfType<TDMGamePlayHnadlerScript>(true)) {
        teamAPos = handler->teamAPlayerPos;
        teamBPos = handler->teamBPlayerPos;
    } else {
        engine::log().error("DTMManagerScript: no team match gameplay handler, nobody can respawn");
    }
    showAll(objToDisable, false);
    showAll(objToEnable, true);
    restorePlayerHealth();
}

// Shared by start and RePosMainPlayer, so the player begins the match and each new life with the
// same health, with current and maximum value set together.
void DTMManagerScript::restorePlayerHealth() {
    playercontroller* pc = OwnPlayer ? OwnPlayer->getComponent<playercontroller>() : nullptr;
    if (!pc) return;
    pc->hitpoints = playerHealth;
    pc->maxhitpoints = playerHealth;
    pc->playerHealthDiveder = healthDivider;
}

void DTMManagerScript::IncreamntInTeamAKillsCounter(int id) {
    if (PlayerInfo* p = memberOf(teamAplayersData, id)) p->playerKills += 1;
}

void DTMManagerScript::IncreamntInTeamBKillsCounter(int id) {
    if (PlayerInfo* p = memberOf(teamBplayersData, id)) p->playerKills += 1;
}

void DTMManagerScript::IncreamntInTeamADeathsCounter(int id) {
    if (PlayerInfo* p = memberOf(teamAplayersData, id)) p->playerDeaths += 1;
}

void DTMManagerScript::IncreamntInTeamBDeathsCounter(int id) {
    if (PlayerInfo* p = memberOf(teamBplayersData, id)) p->playerDeaths += 1;
}

// total is a reference to one team's counter and otherTotal a copy of the other's, so both teams
// share the same steps. teamA only chooses the voice line.
void DTMManagerScript::addTeamKill(int& total, int otherTotal, engine::Text* readOut, const char* limitLog,
                                   bool teamA) {
    // Must be read before the increment. The voice plays only when a kill breaks a tie: 4-4 to 5-4
    // speaks, but 3-4 to 4-4 does not. The first kill of the match breaks 0-0 and so speaks too.
    const bool wasTied = total == otherTotal;
    total += 1;
    if (readOut) readOut->setText(std::to_string(total));
    // Tests for at least the limit, not for equality, so that kills beyond it also come in here
    // and restart the wait.
    if (total >= kKillLimit) {
        engine::log().info(limitLog);
        // Every kill inside the two seconds moves the result back again: they all count.
        cancelInvoke("EnableResultScreen");
        invoke("EnableResultScreen", 2.0f);
    }
    if (wasTied && SoundHandlerScript::Insatnce) {
        if (teamA)
            SoundHandlerScript::Insatnce->TriggerTakingLeadVO();
        else
            SoundHandlerScript::Insatnce->TriggerLosingLeadVO();
    }
}

void DTMManagerScript::DoIncrementInTeamAKills() {
    addTeamKill(TeamAKills, TeamBKills, teamAT.get(), "Team B Kills", true);
}

void DTMManagerScript::DoIncrementInTeamBKills() {
    addTeamKill(TeamBKills, TeamAKills, teamBT.get(), "Team 1 Kills", false);
}

engine::GameObject* DTMManagerScript::randomPlace(const std::vector<engine::Ref<engine::GameObject>>& places) {
    if (places.empty()) return nullptr;
    // Relies on the range leaving out its upper end: three places must give 0, 1 or 2, as 3 would
    // index past the vector.
    const int i = world().random().range(0, static_cast<int>(places.size()));
    return places[static_cast<std::size_t>(i)].get();
}

void DTMManagerScript::SpawnTeamBCompanion(int companionID) {
    // The death is counted before the template is looked up, so it stays on the roster even when
    // no respawn follows.
    IncreamntInTeamBDeathsCounter(companionID);
    if (companionID < 0 || companionID >= static_cast<int>(TDMEnemies.size())) {
        engine::log().error("DTMManagerScript: no team B template for roster index " + std::to_string(companionID));
        return;
    }
    // The team numbers are 1 for team B and 0 for team A; spawnLater chooses its branches by them.
    SpawnObject(TDMEnemies[static_cast<std::size_t>(companionID)].get(), randomPlace(teamBPos), 1, companionID);
}

void DTMManagerScript::SpawnTeamACompanion(int companionID) {
    IncreamntInTeamADeathsCounter(companionID);
    if (companionID < 0 || companionID >= static_cast<int>(companionMembers.size())) {
        engine::log().error("DTMManagerScript: no team A template for roster index " + std::to_string(companionID));
        return;
    }
    SpawnObject(companionMembers[static_cast<std::size_t>(companionID)].get(), randomPlace(teamAPos), 0,
                companionID);
}

void DTMManagerScript::SpawnObject(engine::GameObject* obj, engine::GameObject* pos, int teamID, int companionID) {
    // Catches a missing template, an empty list of places and an empty entry in that list before
    // any wait starts. If both are missing, the message names the template.
    if (!obj || !pos) {
        engine::log().error("DTMManagerScript: respawn of member " + std::to_string(companionID) + " of team " +
                            std::to_string(teamID) + " has no " + (obj ? "spawn point" : "template"));
        return;
    }
    startSequence(spawnLater(obj, pos, teamID, companionID));
}

// Template and place are held as references across the wait and tested again after it, because
// either may be gone by then.
engine::Sequence DTMManagerScript::spawnLater(engine::Ref<engine::GameObject> obj, engine::Ref<engine::GameObject> pos,
                                              int teamID, int companionID) {
    ++pendingRespawns_;
    co_await engine::wait(kMemberRespawnDelay);
    // Lowered right after the wait, ahead of the early returns, so a respawn that comes to nothing
    // does not stay counted.
    --pendingRespawns_;
    if (!obj || !pos) co_return;
    engine::World& w = world();
    engine::GameObject* copy = w.instantiate(*obj, pos->position(), pos->rotation());
    if (!copy) co_return;
    if (teamID == 1) {
        if (auto* bot = copy->getComponent<TDM_EnemyController>()) {
            // The bonus belongs to the whole team, not to one bot: each respawn uses the present
            // amount and then raises it for the next. Starting from 0 with isTDMPlayed at 5, the
            // bots get 0, 30 and 60 extra health in turn.
            if (auto* health = copy->getComponent<HealthScript>()) health->health += healthIncrementAmount;
            bot->companionID = companionID;
            healthIncrementAmount += healthStepFor(w.store().getInt("isTDMPlayed"));
        }
    }
    if (teamID == 0) engine::log().info("Spawn Team A Member!");
    if (auto* mate = copy->getComponent<PlayerCompanionHandlerScript>()) {
        mate->companionID = companionID;
        // A member without a roster entry still joins the match, only without flag and name set
        // here.
        if (companionID >= 0 && companionID < static_cast<int>(teamAplayersData.size())) {
            const PlayerInfo& info = teamAplayersData[static_cast<std::size_t>(companionID)];
            mate->ToSetCompanionFlag(info.playerFlagSprite);
            mate->ToSetCompanionName(info.playerName);
        }
    }
}

// The kill counts for team B at once, while the player returns only after the delay. The method is
// called by its name in a string, so renaming it means changing that string too.
void DTMManagerScript::RespawnPlayer() {
    DoIncrementInTeamBKills();
    invoke("RePosMainPlayer", kPlayerRespawnDelay);
}

void DTMManagerScript::RePosMainPlayer() {
    engine::World& w = world();
    if (engine::GameObject* body = w.findWithTag("DeadPlayer")) w.destroy(body);
    restorePlayerHealth();
    if (UIManagerScript::Insatnce) UIManagerScript::Insatnce->ToSetTDMPlayerUI(true);
    if (GameManagerScript* hub = GameManagerScript::Instance.get()) {
        // The player is moved before control is switched back, so play resumes at the new place.
        hub->ResetPlayerFPSPosition(randomPlace(teamAPos));
        hub->SwitchToFPSController();
    } else if (OwnPlayer) {
        // A level without a hub still brings its player back.
        if (engine::GameObject* at = randomPlace(teamAPos)) {
            OwnPlayer->setPosition(at->position());
            OwnPlayer->setRotation(at->rotation());
        }
        // Outside the test for a place, so with no spawn point the player still comes back, where
        // it last stood.
        OwnPlayer->setActive(true);
    }
}

// Reached two seconds after the last kill at or past the limit, through the call that addTeamKill
// keeps moving back.
void DTMManagerScript::EnableResultScreen() {
    if (TDMCompletaionScreen) TDMCompletaionScreen->setActive(true);
}

}  // namespace game
