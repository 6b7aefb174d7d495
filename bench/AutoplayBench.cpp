// AutoplayBench.cpp -- per-frame cost of a whole mission level played by the autoplay pilot, simulation only.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/AllocationCounter.h"
#include "bench/AutoplayRun.h"
#include "engine/core/Log.h"
#include "game/autoplay/AutoplayPilot.h"

namespace {

constexpr double kFrame = engine::kDefaultFrameTime;
// Mission level 0 ends in well under a minute of game time; a level still going after two minutes has stalled,
// and its idle frames would only water the numbers down.
constexpr double kLevelLimit = 120;

// Each iteration is one frame of the level; a level that ends is set up again (untimed) from the next seed.
void BM_AutoplayMissionFrame(benchmark::State& state) {
    engine::log().setQuiet(true);
    const int levelId = static_cast<int>(state.range(0));
    bench::AutoplayRun level;
    level.limit = kLevelLimit;
    std::uint64_t seed = 1;
    std::string error;
    if (!level.start(0, levelId, seed, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::int64_t levels = 0, completed = 0, frames = 0, grenades = 0, kits = 0;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::allocationCount();
        level.world->step(kFrame);
        allocations += bench::allocationCount() - before;
        ++frames;
        if (!level.over()) continue;
        state.PauseTiming();
        ++levels;
        if (level.session->pilot()->result == "complete") ++completed;
        grenades += level.session->pilot()->grenadesThrown;
        kits += level.session->pilot()->healthKitsUsed;
        level.start(0, levelId, ++seed, error);
        state.ResumeTiming();
    }
    state.counters["levelsEnded"] = static_cast<double>(levels);
    state.counters["levelsCompleted"] = static_cast<double>(completed);
    // Per ended level: the pilot's grenade and health-kit play runs inside the timed frames.
    state.counters["grenadesPerLevel"] = levels ? static_cast<double>(grenades) / static_cast<double>(levels) : 0;
    state.counters["kitsPerLevel"] = levels ? static_cast<double>(kits) / static_cast<double>(levels) : 0;
    // Includes the frames that create soldiers, effects and pop-ups; the fight in between allocates little.
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
    engine::log().setQuiet(false);
}
BENCHMARK(BM_AutoplayMissionFrame)->Arg(0)->Arg(5)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
