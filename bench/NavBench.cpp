// NavBench.cpp -- navigation costs on a level-sized mesh: bake time, path and sample queries, agent frames.
#include <benchmark/benchmark.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavigationSystem.h"

namespace {

using engine::Vec3;

// Builds one fixed level out of triangles, bakes a navigation mesh from it, and times the bake,
// path finding, point sampling and whole world frames with walking agents. The geometry and the
// default-settings mesh sit in function-local statics, so each is made once on first use and then
// shared. The agent benchmark bakes again inside its own world, but still takes its endpoints from
// the shared mesh.
struct Level {
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    std::vector<std::pair<Vec3, Vec3>> obstacles;
};

// The corners must run around the rim, because the quad is split along the a-c diagonal. Callers
// need not care about winding: the normal is tested against outward and the triangles are flipped
// if it points the other way. For the floor, b - a = (0,0,200) and c - a = (200,0,200) give a
// normal of (0,40000,0), which agrees with up, so the order stays 0 1 2, 0 2 3.
void addQuad(Level& l, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward) {
    const int base = static_cast<int>(l.vertices.size());
    l.vertices.insert(l.vertices.end(), {a, b, c, d});
    const Vec3 n = engine::cross(b - a, c - a);
    if (engine::dot(n, outward) >= 0)
        l.indices.insert(l.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    else
        l.indices.insert(l.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
}

// Expects lo to hold the smaller coordinate on each axis. Faces share no vertices, so a box adds
// 24 vertices and 12 triangles.
void addBox(Level& l, Vec3 lo, Vec3 hi) {
    l.obstacles.push_back({lo, hi});
    addQuad(l, {lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, Vec3::up);
    addQuad(l, {lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}, Vec3::down);
    addQuad(l, {lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z}, Vec3::back);
    addQuad(l, {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, Vec3::forward);
    addQuad(l, {lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z}, Vec3::left);
    addQuad(l, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}, Vec3::right);
}

// A 200 x 200 m floor with 100 boxes of 2..8 m footprint, placed from a fixed seed.
const Level& level() {
    // The floor and 100 boxes come to 2 + 100 * 12 = 1202 triangles.
    static const Level built = [] {
        Level l;
        addQuad(l, {-100, 0, -100}, {-100, 0, 100}, {100, 0, 100}, {100, 0, -100}, Vec3::up);
        engine::Random rng(42);
        for (int i = 0; i < 100; ++i) {
            // The draws happen in a fixed order from one generator, so adding or removing a draw
            // moves every later box and makes timings incomparable with earlier runs.
            const float x = rng.range(-95.0f, 95.0f), z = rng.range(-95.0f, 95.0f);
            // These are half sizes. A box centred at 95 with the largest half size ends at 99,
            // still on the floor that reaches 100.
            const float sx = rng.range(1.0f, 4.0f), sz = rng.range(1.0f, 4.0f);
            addBox(l, {x - sx, 0, z - sz}, {x + sx, rng.range(1.0f, 4.0f), z + sz});
        }
        return l;
    }();
    return built;
}

const engine::NavMesh& mesh() {
    // The static owns the mesh until the program exits, so the returned reference stays good for
    // every benchmark.
    static const std::unique_ptr<engine::NavMesh> baked =
        engine::NavMeshBuilder().build(level().vertices, level().indices);
    return *baked;
}

// Query endpoints on the floor (not inside boxes), long ones: opposite sides of the level.
std::vector<std::pair<Vec3, Vec3>> queries(int count) {
    engine::Random rng(7);
    std::vector<std::pair<Vec3, Vec3>> out;
    // Pairs are drawn until enough pass the test, not a fixed number of times. The seed is fixed,
    // so a larger count returns the same leading pairs and then more.
    while (static_cast<int>(out.size()) < count) {
        // With x at most -60 here and at least 60 for b, the drawn points are at least 120 m
        // apart.
        const Vec3 a{rng.range(-95.0f, -60.0f), 0, rng.range(-95.0f, 95.0f)};
        const Vec3 b{rng.range(60.0f, 95.0f), 0, rng.range(-95.0f, 95.0f)};
        const auto sa = mesh().samplePosition(a, 0.5f), sb = mesh().samplePosition(b, 0.5f);
        // Box tops are at least 1 m high, so a height under 0.5 means the sample landed on the
        // floor.
        if (sa && sb && sa->y < 0.5f && sb->y < 0.5f) out.push_back({*sa, *sb});
    }
    return out;
}

void BM_NavBake200mWith100Boxes(benchmark::State& state) {
    // Fetched before the loop so that building the geometry is not timed as part of the first
    // bake.
    const Level& l = level();
    engine::NavMeshSettings settings;
    for (auto _ : state) {
        auto baked = engine::NavMeshBuilder(settings).build(l.vertices, l.indices);
        benchmark::DoNotOptimize(baked.get());
        // Overwritten on each pass, so the report shows the last bake, or 0 if it gave no mesh.
        state.counters["tiles"] = baked ? baked->tileCount() : 0;
        state.counters["polygons"] = baked ? baked->polygonCount() : 0;
    }
    state.counters["triangles"] = static_cast<double>(l.indices.size() / 3);
}
BENCHMARK(BM_NavBake200mWith100Boxes)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_NavFindPathAcrossLevel(benchmark::State& state) {
    const auto pairs = queries(64);
    // One vector serves all queries, so its storage can be reused instead of being allocated for
    // each path.
    std::vector<Vec3> corners;
    corners.reserve(256);
    std::size_t i = 0;
    double complete = 0, length = 0;
    for (auto _ : state) {
        const auto& [from, to] = pairs[i++ % pairs.size()];
        const auto status = mesh().findPath(from, to, corners);
        benchmark::DoNotOptimize(corners.data());
        // Only complete paths add to the length, so partial ones cannot pull the mean down.
        // Corners (0,0,0), (3,0,0), (3,0,4) add 3 + 4 = 7 m.
        if (status == engine::NavPathStatus::Complete) {
            complete += 1;
            for (std::size_t c = 1; c < corners.size(); ++c)
                length += engine::distance(corners[c - 1], corners[c]);
        }
    }
    state.counters["complete_share"] = complete / static_cast<double>(state.iterations());
    state.counters["mean_length_m"] = complete > 0 ? length / complete : 0;
}
BENCHMARK(BM_NavFindPathAcrossLevel)->Unit(benchmark::kMicrosecond);

void BM_NavSamplePosition(benchmark::State& state) {
    // Points are drawn before the loop to keep the generator out of the timing.
    engine::Random rng(3);
    std::vector<Vec3> points;
    for (int i = 0; i < 256; ++i)
        points.push_back({rng.range(-99.0f, 99.0f), 1.0f, rng.range(-99.0f, 99.0f)});
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(mesh().samplePosition(points[i++ % points.size()], 2.0f));
}
BENCHMARK(BM_NavSamplePosition)->Unit(benchmark::kMicrosecond);

// A frame of N agents walking long paths (planning happens once, before timing).
void BM_NavAgentsFrame(benchmark::State& state) {
    engine::World world;
    auto& nav = world.system<engine::NavigationSystem>();
    // The world needs its baked mesh before the agents below are given destinations.
    nav.addGeometry(level().vertices, level().indices);
    nav.bake();
    const auto pairs = queries(static_cast<int>(state.range(0)));
    std::vector<engine::NavMeshAgent*> agents;
    for (const auto& [from, to] : pairs) {
        auto* o = world.createObject("Agent");
        o->setPosition(from);
        auto* a = o->addComponent<engine::NavMeshAgent>();
        // At this speed a 120 m crossing takes 2400 s of game time.
        a->speed = 0.05f;  // slow, so they are still walking when timing ends
        a->setDestination(to);
        agents.push_back(a);
    }
    world.step(engine::kDefaultFrameTime);
    for (auto _ : state) world.step(engine::kDefaultFrameTime);
    // If this count is below the number of agents, some of the timed frames may have covered
    // agents that stood still.
    double moving = 0;
    for (auto* a : agents) moving += a->velocity().length() > 0 ? 1 : 0;
    state.counters["agents"] = static_cast<double>(agents.size());
    state.counters["still_walking"] = moving;
}
BENCHMARK(BM_NavAgentsFrame)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
