// AiBench.cpp -- frame cost of ten soldiers fighting (sight rays, path queries, firing) and their heap use.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "bench/AllocationCounter.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/TemplateLibrary.h"
#include "platform/ai/AiAimRotator.h"
#include "platform/ai/AiBrain.h"
#include "platform/ai/AiDirector.h"
#include "platform/ai/AiGun.h"
#include "platform/ai/AiTargetTracker.h"

namespace {

using engine::Vec3;

void box(engine::World& w, const char* name, Vec3 at, Vec3 size) {
    auto* o = w.createObject(name);
    o->setStatic(true);
    o->setPosition(at);
    o->setLocalScale(size);
    o->addComponent<engine::BoxCollider>();
    o->addComponent<engine::NavMeshSource>();
}

// A 50 x 50 m yard with low walls and a pillar; five companions against five team B bots, nobody able to die
// (no health component receives the damage), so the fight never ends.
struct Fight {
    engine::World world;
    std::vector<platform::ai::AiBrain*> brains;

    explicit Fight(bool thinking) {
        world.setContentDir(FPS_CONTENT_DIR);
        world.random().seed(7);
        world.clock().setFixedDeltaTime(1.0f / 60.0f);
        box(world, "Floor", {0, -0.5f, 0}, {50, 1, 50});
        box(world, "WallWest", {-9, 0.75f, -5}, {5, 1.5f, 0.6f});
        box(world, "WallEast", {9, 0.75f, 5}, {5, 1.5f, 0.6f});
        box(world, "Pillar", {0, 1.5f, 0}, {2, 3, 2});
        world.system<engine::NavigationSystem>().bake();
        for (int i = 0; i < 5; ++i) {
            const float x = -10.0f + 5.0f * static_cast<float>(i);
            spawn("Companion", {x, 0, -12}, 0);
            spawn("TeamBBot", {x, 0, 12}, 180);
        }
        if (!thinking)
            for (auto* b : brains) {
                b->setEnabled(false);
                b->tracker()->setEnabled(false);
                b->aimRotator()->setEnabled(false);
                b->gun()->setEnabled(false);
            }
        // Into the fight: everyone has seen someone and is moving, covering and shooting.
        world.advanceGameSeconds(8.0, engine::kDefaultFrameTime);
    }
    void spawn(const char* templ, Vec3 at, float yaw) {
        engine::GameObject* t = world.templates().get(templ);
        engine::GameObject* o = world.instantiate(*t, at, engine::Quat::euler(0, yaw, 0));
        brains.push_back(o->getComponent<platform::ai::AiBrain>());
    }
};

void report(benchmark::State& state, Fight& f, std::uint64_t frames, std::uint64_t allocs, std::uint64_t rays,
            std::uint64_t paths, std::uint64_t shots) {
    const double n = static_cast<double>(frames);
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / n;
    state.counters["sight_rays_per_frame"] = static_cast<double>(rays) / n;
    state.counters["path_requests_per_frame"] = static_cast<double>(paths) / n;
    state.counters["shots_per_frame"] = static_cast<double>(shots) / n;
    int fighting = 0;
    for (auto* b : f.brains) fighting += b->state() == platform::ai::AiState::Combat ? 1 : 0;
    state.counters["in_combat"] = fighting;
}

void runFight(benchmark::State& state, bool thinking) {
    const std::uint64_t beforeSetUp = bench::allocationCount();
    Fight f(thinking);
    // Proves the counter sees allocations at all: building the level and the soldiers makes plenty.
    state.counters["allocs_setup"] = static_cast<double>(bench::allocationCount() - beforeSetUp);
    auto& director = f.world.system<platform::ai::AiDirector>();
    auto shotsNow = [&] {
        std::uint64_t s = 0;
        for (auto* b : f.brains) s += b->gun()->shotsFired();
        return s;
    };
    const std::uint64_t rays0 = director.sightRays, paths0 = director.pathRequests, shots0 = shotsNow();
    const std::uint64_t allocs0 = bench::allocationCount();
    std::uint64_t frames = 0;
    double worst = 0;
    std::uint64_t slow = 0;
    for (auto _ : state) {
        // The slowest single frame shows whether any think (cover search, re-plan) spikes.
        const auto t0 = std::chrono::steady_clock::now();
        f.world.step(engine::kDefaultFrameTime);
        const double us =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
        worst = std::max(worst, us);
        slow += us > 300.0 ? 1 : 0;
        ++frames;
    }
    state.counters["worst_frame_us"] = worst;
    // Frames over the 0.3 ms budget (on a loaded machine, mostly the scheduler's doing).
    state.counters["frames_over_300us"] = static_cast<double>(slow);
    report(state, f, frames, bench::allocationCount() - allocs0, director.sightRays - rays0,
           director.pathRequests - paths0, shotsNow() - shots0);
}

// The whole frame: AI, navigation agents, physics step, removals.
void BM_AiTenSoldiersFighting(benchmark::State& state) {
    runFight(state, true);
}
BENCHMARK(BM_AiTenSoldiersFighting)->Unit(benchmark::kMicrosecond);

// The same ten characters standing with their AI switched off: the engine's share of the frame above.
void BM_AiTenSoldiersNoAi(benchmark::State& state) {
    runFight(state, false);
}
BENCHMARK(BM_AiTenSoldiersNoAi)->Unit(benchmark::kMicrosecond);

}  // namespace
