// Game.h -- sets up a world for a run (store, seed, content, first scene) and runs it headless.
#pragma once

#include <memory>

#include "app/lib/Options.h"
#include "app/lib/Replay.h"
#include "engine/core/WallClock.h"

namespace engine {
class World;
}
namespace game {
class AutoplaySession;
}

namespace app {

class Game {
public:
    explicit Game(const Options& options);
    ~Game();
    engine::World& world() { return *world_; }
    // Loads the starting scene (--scene, or the content's first scene). False when it cannot be loaded.
    bool loadStartScene();
    // Runs the headless loop for `--seconds` of game time (or a default), then returns the exit status.
    int runHeadless();
    // Runs the scenario file; 0 when every step passed.
    int runScenario();
    // Plays a recording back headless and prints digests of the final scene and store.
    int runReplay();
    // Runs in a window until it closes (a replay when --replay was given, the pilot's level with --autoplay),
    // saving --record at the end.
    int runWindowed();
    // --screenshot with no display: the start scene (or the pilot's level) drawn offscreen after --after
    // seconds and saved; 1 with an error line when this machine cannot draw without a display.
    int runOffscreenShot();
    // Plays the level of --mode/--level with the autoplay pilot to its result screen and prints the summary
    // line: 0 at a result, 2 when the time limit came first, 1 when the level cannot be set up.
    int runAutoplay();

private:
    // Runs without a window have nobody to ask whether to play on a save file another copy holds: they play
    // on without saving (the store's read-only state says so in the log).
    void noOneToAsk();
    // Saves the recording when --record was given.
    bool finishRecording();
    // Sets up the pilot's level; false (with an error line) when it cannot be.
    bool beginAutoplay(game::AutoplaySession& session);
    Options options_;
    std::unique_ptr<Recorder> recorder_;
    engine::DateTime wallStart_;
    std::unique_ptr<engine::World> world_;
};

// Prints every registered component type, one per line.
void listTypes();

}  // namespace app
