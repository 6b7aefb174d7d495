// AutoplaySession.h -- one level played by the autoplay pilot: the menu's selection, the level scene, the bot,
// and a one-line summary of how it went.
#pragma once

#include <string>

namespace engine {
class World;
}

namespace game {

class AutoplayPilot;
class MMStatsHolder;

struct AutoplaySummary {
    int mode = 0;
    int level = 0;
    // "complete", "failed", "timeout", or empty while the level runs.
    std::string result;
    int kills = 0;
    int headshots = 0;
    // Rise of the saved "haveCoins" since the level started.
    int coinsPaid = 0;
    // Grenades the pilot threw and health kits it used.
    int grenades = 0;
    int healthKits = 0;
    double gameSeconds = 0;
    // Team match: the environment, both team totals and the player's deaths ("result" is "win", "loss" or
    // "draw" there, and `kills` the player's own).
    int env = 0;
    int teamA = 0;
    int teamB = 0;
    int deaths = 0;
    // {"mode":0,"level":0,"result":"complete","kills":3,"headshots":1,"coinsPaid":1800,"grenades":1,
    //  "healthKits":0,"gameSeconds":74.52}, or
    // {"mode":1,"env":2,"result":"win","teamA":45,"teamB":31,"kills":12,"deaths":4,"coinsPaid":5000,...}
    std::string toJson() const;
    // The process's exit status for this ending: 0 for either result screen, lost or won; 2 when the time
    // limit ran out first.
    int exitStatus() const { return result == "timeout" ? 2 : 0; }
};

class AutoplaySession {
public:
    // Fifteen minutes of game time: a level still running then has stalled.
    static constexpr double kDefaultTimeLimit = 15 * 60;
    // Grenades and health kits the bot starts a level with at least.
    static constexpr int kStartingConsumables = 2;

    explicit AutoplaySession(engine::World& world) : world_(world) {}

    // Does what the menus would before a level: first-run seeding of the store (only if it was never
    // seeded), the stats holder with the mode, level and its environment, the level scene of that
    // environment; then adds the pilot, kept across scene loads. In a team match (mode 1) `level` is the
    // environment and both rosters are drawn from the lobby's bot pool as the menu would. False with a reason
    // for an unknown mode, level or environment, or a scene that does not load.
    bool begin(int mode, int level, std::string& error);
    // Plays frames of `frameTime` until a result screen is up or `timeLimit` seconds of game time have passed
    // since the level loaded.
    AutoplaySummary run(double frameTime, double timeLimit = kDefaultTimeLimit);
    // The state of the level now.
    AutoplaySummary summary() const;
    AutoplayPilot* pilot() const { return pilot_; }

private:
    bool drawRosters(MMStatsHolder& holder, std::string& error);
    engine::World& world_;
    AutoplayPilot* pilot_ = nullptr;
    int mode_ = 0;
    int level_ = 0;
    int coinsAtStart_ = 0;
    bool timedOut_ = false;
};

}  // namespace game
