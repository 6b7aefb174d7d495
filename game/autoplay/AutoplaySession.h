// AutoplaySession.h -- one level played by the autoplay pilot: the menu's selection, the level scene, the bot,
// and a one-line summary of how it went.
#pragma once

#include <string>

namespace engine {
class World;
}

namespace game {

class AutoplayPilot;

struct AutoplaySummary {
    int mode = 0;
    int level = 0;
    // "complete", "failed", "timeout", or empty while the level runs.
    std::string result;
    int kills = 0;
    int headshots = 0;
    // Rise of the saved "haveCoins" since the level started.
    int coinsPaid = 0;
    double gameSeconds = 0;
    // {"mode":0,"level":0,"result":"complete","kills":3,"headshots":1,"coinsPaid":1800,"gameSeconds":74.52}
    std::string toJson() const;
    // The process's exit status for this ending: 0 for either result screen, lost or won; 2 when the time
    // limit ran out first.
    int exitStatus() const { return result == "timeout" ? 2 : 0; }
};

class AutoplaySession {
public:
    // Fifteen minutes of game time: a level still running then has stalled.
    static constexpr double kDefaultTimeLimit = 15 * 60;

    explicit AutoplaySession(engine::World& world) : world_(world) {}

    // Does what the menus would before a level: first-run seeding of the store (only if it was never
    // seeded), the stats holder with the mode, level and its environment, the level scene of that
    // environment; then adds the pilot, kept across scene loads. False with a reason for an unknown mode or
    // level, or a scene that does not load.
    bool begin(int mode, int level, std::string& error);
    // Plays frames of `frameTime` until a result screen is up or `timeLimit` seconds of game time have passed
    // since the level loaded.
    AutoplaySummary run(double frameTime, double timeLimit = kDefaultTimeLimit);
    // The state of the level now.
    AutoplaySummary summary() const;
    AutoplayPilot* pilot() const { return pilot_; }

private:
    engine::World& world_;
    AutoplayPilot* pilot_ = nullptr;
    int mode_ = 0;
    int level_ = 0;
    int coinsAtStart_ = 0;
    bool timedOut_ = false;
};

}  // namespace game
