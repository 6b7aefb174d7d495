// PhysicsBench.cpp -- cost of physics queries against a level-sized world and of one step with bodies and characters.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace bench {

// A 200 x 200 m floor with 300 static boxes of assorted sizes scattered over it, like a level's geometry.
struct PhysicsLevel {
    // Must stay the first member: members are initialised in declaration order, and the physics
    // reference below is fetched through this pointer.
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    engine::PhysicsWorld& physics = world->system<engine::PhysicsWorld>();
    engine::Random random{42};

    PhysicsLevel() {
        world->clock().setFixedDeltaTime(0.02f);
        auto* floor = world->createObject("Floor");
        // The floor is 1 m thick, so a centre at -0.5 puts its top at y = 0.
        floor->setPosition({0, -0.5f, 0});
        floor->setStatic(true);
        floor->addComponent<engine::BoxCollider>()->size = {200, 1, 200};
        for (int i = 0; i < 300; ++i) {
            auto* o = world->createObject("Block");
            const engine::Vec3 size{random.range(1.0f, 8.0f), random.range(1.0f, 6.0f), random.range(1.0f, 8.0f)};
            // Raising the centre by half the height stands the block on the floor: a height of 4
            // gives a centre at 2 and a span of 0 to 4.
            o->setPosition({random.range(-95.0f, 95.0f), size.y * 0.5f, random.range(-95.0f, 95.0f)});
            o->setEulerAngles({0, random.range(0.0f, 360.0f), 0});
            // Every fourth block goes on layer 8, 75 of the 300, which gives the raycast benchmark
            // something to filter out.
            o->setLayer(i % 4 == 0 ? 8 : 0);
            o->setStatic(true);
            o->addComponent<engine::BoxCollider>()->size = size;
        }
        // The query benchmarks never step the world, so the placements are handed to physics here,
        // before the first query.
        physics.syncTransforms();
    }
    // Returns the direction and writes the start point into origin. The horizontal part has length
    // 1 and the slope is added on top, so the whole vector can be up to about 1.02 long. Draws
    // continue from the generator that placed the blocks, so the rays depend on the layout code as
    // well as the seed.
    engine::Vec3 eyeRay(engine::Vec3& origin) {
        origin = {random.range(-90.0f, 90.0f), 1.7f, random.range(-90.0f, 90.0f)};
        const float yaw = random.range(0.0f, 6.2831853f);
        return {std::sin(yaw), random.range(-0.2f, 0.1f), std::cos(yaw)};
    }
};

static void BM_PhysicsRaycastLevel(benchmark::State& state) {
    PhysicsLevel level;
    // Pre-drawn rays so the generator is not measured.
    std::vector<engine::Vec3> origins(1024), dirs(1024);
    for (std::size_t i = 0; i < origins.size(); ++i) dirs[i] = level.eyeRay(origins[i]);
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        // The inverted mask accepts every layer except 8.
        const auto hit = level.physics.raycast(origins[i], dirs[i], 100.0f, ~engine::layerBit(8));
        hits += hit ? 1 : 0;
        benchmark::DoNotOptimize(hit);
        // Wraps without a division, which works only while the array size is a power of two: 1023
        // + 1 = 1024, and 1024 & 1023 = 0.
        i = (i + 1) & 1023;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    // A change in this ratio means the rays are doing different work, so the times are no longer
    // comparable.
    state.counters["hit_ratio"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PhysicsRaycastLevel)->Unit(benchmark::kNanosecond);

static void BM_PhysicsOverlapSphereLevel(benchmark::State& state) {
    PhysicsLevel level;
    std::vector<engine::Vec3> centres(1024);
    // At 1 m up and well inside the floor's edges, a 5 m sphere always reaches the floor.
    for (auto& c : centres) c = {level.random.range(-90.0f, 90.0f), 1.0f, level.random.range(-90.0f, 90.0f)};
    std::vector<engine::Collider*> found;
    found.reserve(64);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(level.physics.overlapSphere(centres[i], 5.0f, found));
        i = (i + 1) & 1023;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_PhysicsOverlapSphereLevel)->Unit(benchmark::kNanosecond);

// One fixed step of the level with 50 dynamic bodies kept awake and 10 characters walking in circles.
static void BM_PhysicsStepBodiesAndCharacters(benchmark::State& state) {
    PhysicsLevel level;
    std::vector<engine::Rigidbody*> bodies;
    for (int i = 0; i < 50; ++i) {
        auto* o = level.world->createObject("Crate");
        // Lays out five rows of ten at z = -20. Crate 23 is column 3, row 2, so x = 3 * 1.5 - 7 =
        // -2.5 and y = 0.5 + 2 * 1.1 = 2.7.
        o->setPosition({static_cast<float>(i % 10) * 1.5f - 7, 0.5f + static_cast<float>(i / 10) * 1.1f, 120 - 140});
        if (i % 2 == 0)
            o->addComponent<engine::BoxCollider>();
        else
            o->addComponent<engine::SphereCollider>();
        bodies.push_back(o->addComponent<engine::Rigidbody>());
    }
    std::vector<engine::CharacterController*> characters;
    for (int i = 0; i < 10; ++i) {
        auto* o = level.world->createObject("Walker");
        o->setPosition({static_cast<float>(i) * 3 - 15, 0.1f, -10});
        auto* cc = o->addComponent<engine::CharacterController>();
        cc->center = {0, 1, 0};
        characters.push_back(cc);
    }
    // The crates and walkers were created after the constructor's sync, so they need one of their
    // own.
    level.physics.syncTransforms();
    const float dt = 0.02f;
    float t = 0;
    // One simulated second (50 * 0.02) lets the crates fall and settle before timing starts.
    for (int i = 0; i < 50; ++i) level.physics.fixedStep(dt);
    for (auto _ : state) {
        t += dt;
        for (std::size_t c = 0; c < characters.size(); ++c) {
            const float a = t + static_cast<float>(c);
            // The heading turns 1 radian per second at 4 m/s, which traces a circle of 4 m radius
            // if nothing is in the way. The index offsets the phase so the walkers face different
            // ways, and the downward 6 m/s keeps them pressed to the ground.
            characters[c]->move(engine::Vec3{std::cos(a) * 4, -6, std::sin(a) * 4} * dt);
        }
        // Without this, bodies at rest could fall asleep and the step would get cheaper as the run
        // went on.
        for (auto* b : bodies) b->wakeUp();
        level.physics.fixedStep(dt);
    }
    state.counters["objects"] = level.physics.objectCount();
}
BENCHMARK(BM_PhysicsStepBodiesAndCharacters)->Unit(benchmark::kMicrosecond);

// A step of the bare level: with the level flagged static (range 1) or left movable (range 0, every collider is
// checked for moves by code each step).
static void BM_PhysicsStepStaticLevel(benchmark::State& state) {
    PhysicsLevel level;
    // Clears the flag that the constructor set, so both variants time the same geometry.
    if (state.range(0) == 0)
        level.world->forEachObject([](engine::GameObject& o) { o.setStatic(false); });
    for (auto _ : state) level.physics.fixedStep(0.02f);
}
BENCHMARK(BM_PhysicsStepStaticLevel)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace bench
