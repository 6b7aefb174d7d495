// TeamMatchBench.cpp -- per-frame cost of whole team matches (eight soldiers, the pilot among them) played in
// each environment, simulation only, and the share of real time a match costs on one core.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "bench/AllocationCounter.h"
#include "bench/AutoplayRun.h"
#include "engine/core/Log.h"
#include "game/autoplay/AutoplayPilot.h"

namespace {

constexpr double kFrame = engine::kDefaultFrameTime;
// The match clock runs 600 s; a match still going well after it has stalled.
constexpr double kMatchLimit = 660;

// Each iteration is one frame of a match; a match that ends is set up again (untimed) from the next seed.
// `realTimeShare` is the simulation's cost over the game time it covered: 0.01 means a match costs 1 % of
// its own length on one core.
void BM_TeamMatchFrame(benchmark::State& state) {
    engine::log().setQuiet(true);
    const int env = static_cast<int>(state.range(0));
    bench::AutoplayRun match;
    match.limit = kMatchLimit;
    std::uint64_t seed = 1;
    std::string error;
    if (!match.start(1, env, seed, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::int64_t matches = 0, frames = 0;
    std::uint64_t allocations = 0;
    double spent = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::allocationCount();
        const auto t0 = std::chrono::steady_clock::now();
        match.world->step(kFrame);
        spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        allocations += bench::allocationCount() - before;
        ++frames;
        if (!match.over()) continue;
        state.PauseTiming();
        ++matches;
        match.start(1, env, ++seed, error);
        state.ResumeTiming();
    }
    state.counters["matchesEnded"] = static_cast<double>(matches);
    state.counters["realTimeShare"] = frames ? spent / (static_cast<double>(frames) * kFrame) : 0;
    // Includes the frames that respawn soldiers and show kill-feed rows and pop-ups.
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
    engine::log().setQuiet(false);
}
BENCHMARK(BM_TeamMatchFrame)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace
