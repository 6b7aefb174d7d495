// Replay.h -- recording a run (seed, start scene, start store, wall clock, frame times, input feeds) and
// playing it back to the same result.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/WallClock.h"
#include "engine/store/SaveStore.h"

namespace engine {
class World;
}

namespace app {

struct Recording {
    struct Feed {
        std::uint64_t frame = 0;  // frames completed when the feed was made
        int table = 0;            // 0 the touch layer, 1 the device table
        int kind = 0;             // platform::InputTable::Feed
        std::string name;
        float value = 0;
    };
    std::uint64_t seed = 1;
    std::string scene;
    engine::DateTime wallStart;
    std::vector<engine::SaveStore::Entry> store;
    std::vector<double> frameTimes;
    std::vector<Feed> feeds;

    bool save(const std::string& path, std::string& error) const;
    static bool load(const std::string& path, Recording& out, std::string& error);
};

// Records a world from its current state: the store as it is now, then every frame's time and every input
// feed made between frames (feeds made by game code inside a frame happen again by themselves on replay).
class Recorder {
public:
    Recorder(engine::World& world, std::uint64_t seed, std::string scene, engine::DateTime wallStart);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;
    const Recording& recording() const { return recording_; }

private:
    engine::World& world_;
    Recording recording_;
};

// Plays a recording back frame by frame, headless or under a window's loop.
class Playback {
public:
    Playback(engine::World& world, const Recording& recording) : world_(world), rec_(recording) {}
    // Restores seed, wall clock and store (in memory: a replay never touches a real save) and loads the scene.
    bool begin(std::string& error);
    // Feeds the input recorded before the next frame and gives its frame time; false once every frame ran.
    bool next(double& frameTime);

private:
    engine::World& world_;
    const Recording& rec_;
    std::size_t frame_ = 0;
    std::size_t feed_ = 0;
};

// Runs a recording headless in `world` (a fresh world). False (with `error`) when the scene cannot be loaded.
bool replay(engine::World& world, const Recording& recording, std::string& error);

// Gives the engine's wall clock a start and lets it run on with real time, so a run can be replayed.
void startWallClock(engine::World& world, engine::DateTime start);

// A digest of the scene: every live object's path, active flag and pose, in order.
std::uint64_t sceneHash(const engine::World& world);

}  // namespace app
