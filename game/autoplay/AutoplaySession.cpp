// AutoplaySession.cpp -- sets a level up the way the menus leave it and plays it to its result screen.
#include "game/autoplay/AutoplaySession.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/store/SaveStore.h"
#include "game/autoplay/AutoplayPilot.h"
#include "game/core/GameManagerScript.h"
#include "game/core/MMStatsHolder.h"
#include "game/meta/GameplayStatistic.h"
#include "game/tdm/DTMManagerScript.h"
#include "game/tdm/TDMPlayersHandlerScript.h"

namespace game {

namespace {

// Game time can stand still (a screen's pause, slow motion): the real-time budget ends a run that never
// reaches its result.
constexpr double kRealTimeMargin = 120;

}  // namespace

std::string AutoplaySummary::toJson() const {
    char buf[256];
    if (mode == 1) {
        std::snprintf(buf, sizeof buf,
                      "{\"mode\":1,\"env\":%d,\"result\":\"%s\",\"teamA\":%d,\"teamB\":%d,\"kills\":%d,"
                      "\"deaths\":%d,\"coinsPaid\":%d,\"grenades\":%d,\"healthKits\":%d,\"gameSeconds\":%.2f}",
                      env, result.c_str(), teamA, teamB, kills, deaths, coinsPaid, grenades, healthKits, gameSeconds);
        return buf;
    }
    std::snprintf(buf, sizeof buf,
                  "{\"mode\":%d,\"level\":%d,\"result\":\"%s\",\"kills\":%d,\"headshots\":%d,\"coinsPaid\":%d,"
                  "\"grenades\":%d,\"healthKits\":%d,\"gameSeconds\":%.2f}",
                  mode, level, result.c_str(), kills, headshots, coinsPaid, grenades, healthKits, gameSeconds);
    return buf;
}

// The order matters: the store is seeded first, the selection is written to the stats holder next,
// then the scene loads, and the pilot comes last. A false return can leave the store changed and a
// new holder alive, since nothing is rolled back.
bool AutoplaySession::begin(int mode, int level, std::string& error) {
    if (mode < 0 || mode > 2) {
        error = "autoplay: mode " + std::to_string(mode) + " is not 0, 1 or 2";
        return false;
    }
    mode_ = mode;
    level_ = level;
    timedOut_ = false;

    // The splash screen seeds a store that was never seeded; a direct start must too, or the player would
    // carry the knife of slot 0 instead of the starting gun.
    engine::GameObject* seeding = world_.createObject("FirstRunSeeding");
    seeding->addComponent<GameplayStatistic>();
    world_.destroy(seeding);
    // The bot carries what one won mission pays in consumables, so its grenade and health-kit play runs on a
    // fresh store too.
    engine::SaveStore& store = world_.store();
    // Only ever raises a count: 0 or 1 becomes 2, while 5 stays 5. The new value goes into the
    // save store itself, so it outlasts this run.
    for (const char* key : {"haveGrenades", "haveHealthKit"})
        if (store.getInt(key) < kStartingConsumables) store.setInt(key, kStartingConsumables);

    // A holder left from an earlier level is reused. Otherwise one is instantiated from its
    // template and kept across loads, because the selection written to it below has to survive the
    // scene load.
    MMStatsHolder* holder = MMStatsHolder::Instance.get();
    if (!holder) {
        engine::GameObject* tpl = world_.templates().get("StatsHolder", &error);
        if (!tpl) return false;
        engine::GameObject* copy = world_.instantiate(*tpl);
        world_.keepAcrossLoads(copy);
        holder = copy->getComponent<MMStatsHolder>();
        if (!holder) {
            error = "autoplay: the StatsHolder template carries no MMStatsHolder";
            return false;
        }
    }
    if (mode == 1) {
        if (level < 0 || level >= static_cast<int>(holder->envSceneName.size())) {
            // The size is cast to int before 1 is subtracted, so an empty list reads "0..-1"
            // instead of wrapping round to a huge unsigned number.
            error = "autoplay: environment " + std::to_string(level) + " has no scene (0.." +
                    std::to_string(static_cast<int>(holder->envSceneName.size()) - 1) + ")";
            return false;
        }
        // The rosters go into the holder before the scene loads, and before the selection is
        // written, so a failed draw leaves the previous selection in place.
        if (!drawRosters(*holder, error)) return false;
        holder->selectedMode = 1;
        holder->selectedEnvID = level;
        world_.step(world_.clock().fixedDeltaTime());
        // The baseline is read before the scene loads, so summary() counts every change in coins
        // from the load onward.
        coinsAtStart_ = world_.store().getInt("haveCoins");
        if (!world_.scenes().loadNow(holder->envSceneName[static_cast<std::size_t>(level)], &error)) return false;
        engine::GameObject* pilotObject = world_.createObject("AutoplayPilot");
        world_.keepAcrossLoads(pilotObject);
        pilot_ = pilotObject->addComponent<AutoplayPilot>();
        return true;
    }
    if (level < 0 || level >= static_cast<int>(holder->LevelsData.size())) {
        error = "autoplay: level " + std::to_string(level) + " is not in the level table (0.." +
                std::to_string(static_cast<int>(holder->LevelsData.size()) - 1) + ")";
        return false;
    }
    // A mission level names its environment indirectly: the level indexes the table, and the envID
    // found there indexes the scene list. Both indexes are checked, since a valid level can still
    // carry an environment with no scene.
    const int env = holder->LevelsData[static_cast<std::size_t>(level)].envID;
    if (env < 0 || env >= static_cast<int>(holder->envSceneName.size())) {
        error = "autoplay: level " + std::to_string(level) + " names environment " + std::to_string(env) +
                ", which has no scene";
        return false;
    }
    holder->selectedMode = mode;
    holder->selectedLevelID = level;
    holder->selectedEnvID = env;
    // One frame so the holder starts (and becomes the instance) before the level's own copy could.
    world_.step(world_.clock().fixedDeltaTime());
    coinsAtStart_ = world_.store().getInt("haveCoins");

    if (!world_.scenes().loadNow(holder->envSceneName[static_cast<std::size_t>(env)], &error)) return false;

    // The pilot is made only after the load has succeeded, so pilot_ is never set by a begin()
    // that fails.
    engine::GameObject* pilotObject = world_.createObject("AutoplayPilot");
    world_.keepAcrossLoads(pilotObject);
    pilot_ = pilotObject->addComponent<AutoplayPilot>();
    return true;
}

// Reads the bot pool and flags straight from the lobby template without instantiating it, draws
// both teams, then copies names and flags into the holder.
bool AutoplaySession::drawRosters(MMStatsHolder& holder, std::string& error) {
    engine::GameObject* lobby = world_.templates().get("TDMLobby", &error);
    auto* roster = lobby ? lobby->getComponent<TDMPlayersHandlerScript>() : nullptr;
    if (!roster || roster->BOTS.empty()) {
        // A reason already given by the template lookup is kept; this message covers a template
        // that was found but has no handler or an empty pool.
        if (error.empty()) error = "autoplay: the TDMLobby template carries no bot pool";
        return false;
    }
    engine::SaveStore& store = world_.store();
    const int flagID = store.getInt("SelectedFlagID");
    // A saved flag index outside the list gives an empty flag name: with 10 flags, 9 picks the
    // last, while -1 and 10 both give the empty string.
    const std::string flag = flagID >= 0 && flagID < static_cast<int>(roster->flages.size())
                                 ? roster->flages[static_cast<std::size_t>(flagID)]
                                 : std::string();
    std::vector<PlayerInfo> teamA, teamB;
    TDMPlayersHandlerScript::drawTeams(world_.random(), roster->BOTS, world_.random().range(1, 4),
                                       PlayerInfo(0, store.getString("PlayerName"), flag), teamA, teamB);
    // The holder outlives a level, so without clearing, a second match would append its teams to
    // the first one's. Name and flag are pushed in pairs, which keeps entry i of both lists on the
    // same player.
    holder.TeamANames.clear();
    holder.TeamAFlagSprites.clear();
    holder.TeamBNames.clear();
    holder.TeamBFlagSprites.clear();
    for (const PlayerInfo& p : teamA) {
        holder.TeamANames.push_back(p.playerName);
        holder.TeamAFlagSprites.push_back(p.playerFlagSprite);
    }
    for (const PlayerInfo& p : teamB) {
        holder.TeamBNames.push_back(p.playerName);
        holder.TeamBFlagSprites.push_back(p.playerFlagSprite);
    }
    return true;
}

// Can be called mid-level as well: it reads the pilot, the current manager and the store afresh
// each time. Whatever is absent leaves its fields at their defaults, so zero kills may also mean
// that no manager exists.
AutoplaySummary AutoplaySession::summary() const {
    AutoplaySummary s;
    s.mode = mode_;
    s.level = level_;
    if (pilot_) {
        s.result = pilot_->result;
        s.grenades = pilot_->grenadesThrown;
        s.healthKits = pilot_->healthKitsUsed;
    }
    // A result screen outranks the time limit: "timeout" only fills a result the pilot left empty.
    if (s.result.empty() && timedOut_) s.result = "timeout";
    if (mode_ == 1) {
        s.env = level_;
        if (DTMManagerScript* manager = DTMManagerScript::Instance.get()) {
            s.teamA = manager->TeamAKills;
            s.teamB = manager->TeamBKills;
            // The player is team A's index 1.
            if (manager->teamAplayersData.size() > 1) {
                s.kills = manager->teamAplayersData[1].playerKills;
                s.deaths = manager->teamAplayersData[1].playerDeaths;
            }
        }
        // A net difference: 1200 coins at the start and 6200 now give 5000. Coins spent in between
        // lower it.
        s.coinsPaid = world_.store().getInt("haveCoins") - coinsAtStart_;
        s.gameSeconds = world_.clock().timeSinceLevelLoad();
        return s;
    }
    if (GameManagerScript* hub = GameManagerScript::Instance.get()) {
        s.kills = hub->totalKilledEnemies;
        s.headshots = hub->totalHeadshot;
    }
    s.coinsPaid = world_.store().getInt("haveCoins") - coinsAtStart_;
    s.gameSeconds = world_.clock().timeSinceLevelLoad();
    return s;
}

// The result is tested before the limits, so one that arrives in the last permitted frame still
// counts. The limits are tested before the step, so a limit of 0 plays no frame. With no pilot the
// loop can end only through a limit.
AutoplaySummary AutoplaySession::run(double frameTime, double timeLimit) {
    const double realStart = world_.clock().realTime();
    while (!pilot_ || pilot_->result.empty()) {
        // Either clock ends the run. With the default limit of 900 seconds, that is 900 of game
        // time since the level loaded or 1020 of real time since run() was called.
        if (world_.clock().timeSinceLevelLoad() >= timeLimit ||
            world_.clock().realTime() - realStart >= timeLimit + kRealTimeMargin) {
            timedOut_ = true;
            // Tells a stalled mission (nobody left to fight) from a bot that could not finish the job.
            engine::log().warning("autoplay: time limit reached while the pilot was " +
                                  (pilot_ ? pilot_->activity : std::string("absent")) + ", with " +
                                  std::to_string(AutoplayPilot::livingSoldiers(world_).size()) +
                                  " soldiers still fighting");
            break;
        }
        world_.step(frameTime);
    }
    return summary();
}

}  // namespace game
