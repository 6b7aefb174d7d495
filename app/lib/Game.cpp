// Game.cpp -- the headless game: world set-up from options and the fixed-frame loop.
#include "app/lib/Game.h"

#include <cstdio>

#include "app/lib/AdsSteps.h"
#include "app/lib/InputSteps.h"
#include "app/lib/ScenarioRunner.h"
#include "frontend/GameWindow.h"
#include "frontend/OffscreenShot.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/SaveStore.h"
#include "game/autoplay/AutoplaySession.h"
#include "game/meta/StoreLockNotice.h"

namespace app {

namespace {
// A headless run with no --seconds stops by itself, so `./play --headless` never hangs a script.
constexpr double kDefaultHeadlessSeconds = 60.0;
}

// Leaves the world set up but without a scene: folder, seed, store and date are in place before
// any of the run methods loads one.
Game::Game(const Options& options) : options_(options), world_(std::make_unique<engine::World>()) {
    if (!options_.contentDir.empty()) world_->setContentDir(options_.contentDir);
    world_->random().seed(options_.seed);
    world_->setStore(engine::SaveStore::open(options_.storePath.empty() ? engine::SaveStore::defaultPath()
                                                                         : options_.storePath));
    // The one read of the system clock: from here the date runs on with the engine's real time.
    wallStart_ = engine::WallClock::systemNow();
    startWallClock(*world_, wallStart_);
}

// Defined here rather than in the header because unique_ptr needs the complete World type to
// delete it, and the header only forward-declares it.
Game::~Game() = default;

// The run methods that open no window call this first, ahead of loading anything.
void Game::noOneToAsk() { world_->system<game::StoreLockChoice>().settled = true; }

bool Game::loadStartScene() {
    const std::string name = options_.scene.empty() ? world_->scenes().firstScene() : options_.scene;
    if (name.empty()) {
        engine::log().error("No scene to start: the content folder " + world_->contentDir() + " has no scenes");
        return false;
    }
    if (!world_->scenes().loadNow(name)) return false;
    // Made only after a successful load, so a failed start leaves no recorder behind. The seed and
    // start time are the ones the constructor gave the world, which playback needs to rebuild the
    // same start; a second call keeps the existing recorder.
    if (!options_.recordPath.empty() && !recorder_)
        recorder_ = std::make_unique<Recorder>(*world_, options_.seed, name, wallStart_);
    return true;
}

// True when nothing was being recorded, so callers can ask without checking for --record. A failed
// save is logged and makes the run exit with 1 even if the game itself went well.
bool Game::finishRecording() {
    if (!recorder_) return true;
    std::string error;
    const bool ok = recorder_->recording().save(options_.recordPath, error);
    if (!ok) engine::log().error(error);
    recorder_.reset();
    return ok;
}

// The replay branch never reaches loadStartScene: the scene comes from the recording, and neither
// --scene nor --record has an effect there.
int Game::runWindowed() {
    if (!options_.replayPath.empty()) {
        Recording rec;
        std::string error;
        if (!Recording::load(options_.replayPath, rec, error)) {
            engine::log().error(error);
            return 1;
        }
        Playback playback(*world_, rec);
        if (!playback.begin(error)) {
            engine::log().error(error);
            return 1;
        }
        // The callback applies the recorded input for the coming frame and overwrites the window's
        // delta with the recorded one; it returns false once the frames run out. It holds playback
        // by reference, which stays alive until the window loop returns.
        return frontend::runWindowed(*world_, options_.rest, [&playback](double& delta) { return playback.next(delta); });
    }
    // Built even without --autoplay so that it lives through the whole window loop; only
    // beginAutoplay makes it set up a level.
    game::AutoplaySession session(*world_);
    if (options_.autoplay ? !beginAutoplay(session) : !loadStartScene()) return 1;
    const int status = frontend::runWindowed(*world_, options_.rest);
    return finishRecording() ? status : 1;
}

int Game::runOffscreenShot() {
    noOneToAsk();
    if (!options_.replayPath.empty()) {
        engine::log().error("--screenshot of a --replay needs a window: no display here");
        return 2;
    }
    game::AutoplaySession session(*world_);
    if (options_.autoplay ? !beginAutoplay(session) : !loadStartScene()) return 1;
    const int status = frontend::saveScreenshotOffscreen(*world_, options_.rest);
    return finishRecording() ? status : 1;
}

bool Game::beginAutoplay(game::AutoplaySession& session) {
    std::string error;
    if (!session.begin(options_.mode, options_.level, error)) {
        engine::log().error(error);
        return false;
    }
    return true;
}

int Game::runAutoplay() {
    noOneToAsk();
    game::AutoplaySession session(*world_);
    if (!beginAutoplay(session)) return 1;
    // A headless bot run answers on stdout with one summary line that tools read; the errors the game itself
    // reports while playing (a wave spawner running dry, say) are part of the story in the log file, not
    // news for the terminal, unless a --log-level asks for them.
    const bool quietPlay = !options_.logLevelGiven;
    if (quietPlay) engine::log().setQuiet(true);
    // An explicit --seconds 0 is a limit of zero; only a missing option falls back to the
    // session's default.
    const game::AutoplaySummary summary =
        session.run(options_.frameTime, options_.seconds.value_or(game::AutoplaySession::kDefaultTimeLimit));
    if (quietPlay) engine::log().setQuiet(false);
    std::printf("%s\n", summary.toJson().c_str());
    // Output to a pipe is usually buffered in blocks, so the flush hands the line to a reading
    // tool at once.
    std::fflush(stdout);
    return summary.exitStatus();
}

int Game::runReplay() {
    noOneToAsk();
    Recording rec;
    std::string error;
    if (!Recording::load(options_.replayPath, rec, error) || !replay(*world_, rec, error)) {
        engine::log().error(error);
        return 1;
    }
    // Each entry is flattened to text and folded in byte by byte, xor first and then a multiply
    // that wraps at 64 bits. A text entry "name" holding "abc" with zero numbers goes in as
    // name=0/0.000000/abc, so the digest depends on the order of the entries.
    std::uint64_t storeHash = 1469598103934665603ull;
    for (const auto& e : world_->store().entries())
        for (char c : e.key + "=" + std::to_string(e.i) + "/" + std::to_string(e.f) + "/" + e.s)
            storeHash = (storeHash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    // The casts match %llu and %016llx on platforms where uint64_t is another type. The padding to
    // 16 digits lets digests be compared as text.
    std::printf("{\"scene\": \"%s\", \"frames\": %llu, \"sceneHash\": \"%016llx\", \"storeHash\": \"%016llx\"}\n",
                world_->scenes().currentName().c_str(), static_cast<unsigned long long>(world_->clock().frameCount()),
                static_cast<unsigned long long>(sceneHash(*world_)), static_cast<unsigned long long>(storeHash));
    return 0;
}

int Game::runHeadless() {
    noOneToAsk();
    if (!loadStartScene()) return 1;
    world_->advanceGameSeconds(options_.seconds.value_or(kDefaultHeadlessSeconds), options_.frameTime);
    // The recording is saved before the summary is printed, so a run whose recording failed prints
    // no result line.
    if (!finishRecording()) return 1;
    std::printf("{\"scene\": \"%s\", \"frames\": %llu, \"gameSeconds\": %.3f}\n",
                world_->scenes().currentName().c_str(),
                static_cast<unsigned long long>(world_->clock().frameCount()), world_->clock().time());
    return 0;
}

int Game::runScenario() {
    noOneToAsk();
    ScenarioRunner runner(*world_, options_.frameTime);
    addInputSteps(runner);
    addAdsSteps(runner);
    // Without --scene nothing is loaded here, not even the content's first scene as in
    // runHeadless, so the runner starts on a world with no scene.
    if (!options_.scene.empty() && !loadStartScene()) return 1;
    const bool ok = runner.runFile(options_.scenario) && finishRecording();
    std::printf("%s: %s\n", options_.scenario.c_str(), ok ? "passed" : "FAILED");
    return ok ? 0 : 1;
}

void listTypes() {
    for (const engine::TypeInfo* t : engine::TypeRegistry::instance().all()) std::printf("%s\n", t->name().c_str());
}

}  // namespace app
