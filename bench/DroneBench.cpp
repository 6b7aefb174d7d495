// DroneBench.cpp -- what ten awake, attacking drones add to a frame (sight rays, motors, gunfire, rockets), and
// their heap use once the fight runs.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/AllocationCounter.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/TemplateLibrary.h"
#include "game/drones/AI.h"
#include "game/drones/DroidHealth.h"

namespace {

using engine::Vec3;

engine::GameObject* marker(engine::World& w, const char* name, const char* tag, Vec3 at, int layer) {
    auto* o = w.createObject(name);
    o->setTag(tag);
    o->setLayer(layer);
    o->setPosition(at);
    auto* s = o->addComponent<engine::SphereCollider>();
    s->radius = 0.4f;
    s->isTrigger = true;
    auto* rb = o->addComponent<engine::Rigidbody>();
    rb->isKinematic = true;
    rb->useGravity = false;
    return o;
}

// A 60 x 60 m yard with a wall; a stand-in player with the two drone targets in the middle, and the shipped
// drones around it: four flyers, four wheeled drones and two turrets, all of them having spotted it.
struct Yard {
    engine::World world;
    int drones = 0;

    explicit Yard(bool withDrones) {
        world.setContentDir(FPS_CONTENT_DIR);
        world.random().seed(3);
        world.clock().setFixedDeltaTime(1.0f / 60.0f);
        auto* floor = world.createObject("Floor");
        floor->setStatic(true);
        floor->setPosition({0, -0.5f, 0});
        floor->addComponent<engine::BoxCollider>()->size = {60, 1, 60};
        auto* wall = world.createObject("Wall");
        wall->setStatic(true);
        wall->setPosition({0, 1, 6});
        wall->addComponent<engine::BoxCollider>()->size = {4, 2, 0.5f};
        marker(world, "Player", "Player", {0, 0.9f, 0}, 0);
        marker(world, "DroneTarget", "DroneIdentifire", {0, 1, 0}, 8);
        marker(world, "DroneFlyTarget", "DroneIdentiFly", {0, 3.2f, 0}, 8);
        if (!withDrones) return;
        const struct {
            const char* name;
            Vec3 at;
        } placed[] = {{"FlyingDrone", {12, 2, 0}},   {"FlyingDrone", {-12, 2, 0}}, {"FlyingDrone", {0, 2, 14}},
                      {"FlyingDrone", {0, 2, -14}},  {"WheeledDrone", {8, 0, 8}},  {"WheeledDrone", {-8, 0, 8}},
                      {"WheeledDrone", {8, 0, -8}},  {"WheeledDrone", {-8, 0, -8}}, {"DroneTurret", {15, 0, 15}},
                      {"DroneTurret", {-15, 0, -15}}};
        for (const auto& p : placed) {
            engine::GameObject* t = world.templates().get(p.name);
            engine::GameObject* d = world.instantiate(*t, p.at, engine::Quat::lookRotation(Vec3{0, 0, 0} - p.at));
            // Invincible (their rockets burst among them), so the fight goes on as long as the benchmark runs.
            if (auto* h = d->getComponent<game::DroidHealth>()) h->invincible = true;
            if (auto* brain = d->getComponentInChildren<game::AI>(true)) brains.push_back(brain);
            ++drones;
        }
        world.advanceGameSeconds(0.5, 1.0 / 60.0);
        for (auto* b : brains) b->OnSpotted();
        // Awake and into the fight: unfolded, closing in, shooting.
        world.advanceGameSeconds(6.0, 1.0 / 60.0);
    }
    std::vector<game::AI*> brains;
};

void runYard(benchmark::State& state, bool withDrones) {
    Yard y(withDrones);
    int ready = 0;
    for (auto* b : y.brains) ready += b->IsReady() ? 1 : 0;
    const std::uint64_t allocs0 = bench::allocationCount();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        y.world.step(1.0 / 60.0);
        ++frames;
    }
    state.counters["drones"] = y.drones;
    state.counters["drones_ready"] = ready;
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::allocationCount() - allocs0) / static_cast<double>(frames);
}

// The whole frame with ten drones fighting; the difference to the empty yard below is the drones' share.
void BM_DronesTenAttacking(benchmark::State& state) {
    runYard(state, true);
}
BENCHMARK(BM_DronesTenAttacking)->Unit(benchmark::kMicrosecond);

void BM_DronesNone(benchmark::State& state) {
    runYard(state, false);
}
BENCHMARK(BM_DronesNone)->Unit(benchmark::kMicrosecond);

}  // namespace
