// SoakBench.cpp -- heap growth over a long autoplay session: mission levels played back to back in one world,
// as a player would in one sitting, with the heap in use sampled after each level.
//   build/bench/fps_bench --benchmark_filter=Soak                      (one game hour)
//   FPS_SOAK_HOURS=30 build/bench/fps_bench --benchmark_filter=Soak    (a long sitting)
// FPS_SOAK_RECORD_CAPACITY=N sets the audio record's capacity, to compare against an unbounded-looking one.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/SaveStore.h"
#include "game/core/GameInstances.h"
#include "game/ads/AdsManager.h"
#include "game/autoplay/AutoplayPilot.h"
#include "game/autoplay/AutoplaySession.h"
#include "game/core/GameManagerScript.h"
#include "game/core/MMStatsHolder.h"
#include "game/core/TimeManagerScript.h"
#include "game/hud/UIManagerScript.h"
#include "platform/Services.h"
#include "platform/analytics/LocalAnalytics.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kLevelLimit = 120;

double soakHours() {
    const char* v = std::getenv("FPS_SOAK_HOURS");
    const double h = v ? std::atof(v) : 1.0;
    return h > 0 && h <= 1000 ? h : 1.0;
}

double heapMegabytes() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

// One iteration is the whole session; the counters tell the story.
void BM_AutoplaySoak(benchmark::State& state) {
    engine::log().setQuiet(true);
    const double hours = soakHours();
    for (auto _ : state) {
        game::forgetInstances();
        auto world = std::make_unique<engine::World>();
        world->setContentDir(FPS_CONTENT_DIR);
        world->setStore(engine::SaveStore::openInMemory());
        world->random().seed(1);
        if (const char* cap = std::getenv("FPS_SOAK_RECORD_CAPACITY"))
            world->system<engine::AudioSystem>().setRecordCapacity(std::strtoull(cap, nullptr, 10));
        platform::Services::of(*world).setAnalytics(std::make_unique<platform::LocalAnalytics>(world->clock(), ""));
        double played = 0;
        double firstLevelHeap = 0, peakHeap = 0, lastHeap = 0;
        int levels = 0;
        game::AutoplayPilot* previous = nullptr;
        std::string error;
        while (played < hours * 3600) {
            // The last level's bot goes with its level; the next one brings its own.
            if (previous) world->destroy(previous->gameObject());
            game::AutoplaySession session(*world);
            if (!session.begin(0, levels % 3, error)) {
                state.SkipWithError(error.c_str());
                return;
            }
            previous = session.pilot();
            const double start = world->clock().time();
            while (session.pilot()->result.empty() && world->clock().timeSinceLevelLoad() < kLevelLimit)
                world->step(kFrame);
            played += world->clock().time() - start;
            ++levels;
            lastHeap = heapMegabytes();
            if (levels == 1) firstLevelHeap = lastHeap;
            peakHeap = std::max(peakHeap, lastHeap);
        }
        state.counters["gameHours"] = played / 3600;
        state.counters["levels"] = levels;
        state.counters["heapAfterFirstLevelMB"] = firstLevelHeap;
        state.counters["heapPeakMB"] = peakHeap;
        state.counters["heapEndMB"] = lastHeap;
        state.counters["growthPercent"] =
            firstLevelHeap > 0 ? 100.0 * (peakHeap - firstLevelHeap) / firstLevelHeap : 0;
        state.counters["soundRecordEntries"] =
            static_cast<double>(world->system<engine::AudioSystem>().record().size());
    }
    engine::log().setQuiet(false);
}
BENCHMARK(BM_AutoplaySoak)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
