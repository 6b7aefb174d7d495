// NavMeshAgentTest.cpp -- agents on baked meshes: arrival times, stopping, re-planning, teleports.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "tests/engine/nav/NavTestLevels.h"
#include "engine/nav/NavigationSystem.h"

namespace {

using engine::NavMeshAgent;
using engine::NavPathStatus;
using engine::Vec3;
using namespace navtest;

// Drives NavMeshAgent components through a real World in fixed steps and checks where they end up,
// how long that takes and what path state they report. The fixture bakes the wall-and-gap level
// before each test; spawn then places an agent, setDestination plans a path, and walk steps the
// world until arrival while checking speed and walls. Planning needs a baked mesh, so the bake has
// to come before a destination is set. The ramp and replay tests at the end build worlds of their
// own.
constexpr double kFrame = engine::kDefaultFrameTime;

// googletest builds a new fixture for each test, so the world, its mesh and its agents start
// fresh. The exact agent counts checked further down rely on that.
class NavMeshAgentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const Soup level = wallWithGapAndIsland();
        nav().addGeometry(level.vertices, level.indices);
        // A fatal failure here makes googletest skip the test body, so no test runs on a missing
        // mesh.
        ASSERT_TRUE(nav().bake()) << nav().lastError();
    }
    engine::NavigationSystem& nav() { return world.system<engine::NavigationSystem>(); }
    // The position is set before the component is added, so the agent finds its object already in
    // place when it is attached.
    NavMeshAgent* spawn(const Vec3& at) {
        auto* o = world.createObject("Agent");
        o->setPosition(at);
        return o->addComponent<NavMeshAgent>();
    }
    static bool arrived(const NavMeshAgent& a) {
        // hasPath comes first because remainingDistance is 0 without a path, which would pass for
        // arrival. The velocity test rules out an agent that is still rolling through the stop
        // point.
        return a.hasPath() && a.remainingDistance() <= a.stoppingDistance + 2e-3f &&
               a.velocity() == Vec3::zero;
    }
    // Steps until the agent has arrived; the game time it took, or -1 after `limit` seconds. Checks on the
    // way that the agent never outruns its speed and never walks through the wall.
    double walk(NavMeshAgent& a, double limit) {
        // Measured from the current clock, since a test may have stepped the world before it calls
        // this.
        const double start = world.clock().time();
        Vec3 last = a.gameObject()->position();
        while (world.clock().time() - start < limit) {
            world.step(kFrame);
            const Vec3 now = a.gameObject()->position();
            // One frame may cover at most speed times frame time; the 1e-4 only absorbs float
            // rounding.
            EXPECT_LE(engine::distance(now, last), a.speed * kFrame + 1e-4)
                << "at t=" << world.clock().time();
            EXPECT_LE(a.velocity().length(), a.speed + 1e-4f);
            EXPECT_FALSE(insideWall(now)) << now.x << "," << now.z;
            last = now;
            // Tested after a step, so a success is greater than zero and callers can tell it from
            // -1 with ASSERT_GT(took, 0).
            if (arrived(a)) return world.clock().time() - start;
        }
        return -1;
    }
    engine::World world;
};

TEST_F(NavMeshAgentTest, ReachesTheDestinationInTheTimeItsSpeedAllows) {
    struct Case {
        const char* name;
        float speed, acceleration, stoppingDistance;
        bool autoBraking;
    };
    const Case cases[] = {
        {"defaults", 3.5f, 8.0f, 0.0f, true},
        {"stopping distance", 3.5f, 8.0f, 1.5f, true},
        {"no braking", 3.5f, 8.0f, 0.0f, false},
        {"never reaches full speed", 6.0f, 3.0f, 0.0f, true},
        {"near-instant acceleration", 2.0f, 1000.0f, 0.5f, true},
    };
    // Both points lie on the same side of the wall, so the path is one straight 10 m leg and the
    // timing formulas need no corners.
    const Vec3 from{-15, 0, -15}, to{-5, 0, -15};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshAgent* a = spawn(from);
        a->speed = c.speed;
        a->acceleration = c.acceleration;
        a->stoppingDistance = c.stoppingDistance;
        a->autoBraking = c.autoBraking;
        ASSERT_TRUE(a->setDestination(to));
        EXPECT_EQ(a->pathStatus(), NavPathStatus::Complete);
        EXPECT_FALSE(a->pathPending());
        // Measured to the destination itself: it is 10 m even in the row that will stop 1.5 m
        // short.
        EXPECT_NEAR(a->remainingDistance(), 10.0f, 0.05f);

        // Speed ramps up at `acceleration` and, when braking, down again to rest at the stop point.
        const float v = c.speed, acc = c.acceleration, L = 10.0f - c.stoppingDistance;
        // Speeding up to v takes v * v / (2 * acc) metres and braking takes as much again, hence
        // twice that with braking. The defaults give 12.25 / 8, about 1.53 m.
        const float rampDistance = c.autoBraking ? v * v / acc : v * v / (2 * acc);
        // When full speed is reached, each ramp adds half of v / acc to the cruise time: 10 / 3.5
        // + 3.5 / 8 is about 3.29 s for the defaults. Otherwise half the way is spent speeding up
        // and half braking: at 6 m/s and acceleration 3 the ramps would need 12 m of the 10, so
        // the time is 2 * sqrt(10 / 3), about 3.65 s.
        double expected =
            rampDistance < L ? L / v + (c.autoBraking ? v / acc : v / (2 * acc)) : 2 * std::sqrt(L / acc);
        // Without braking a short walk speeds up all the way, so L = acc * t * t / 2 is solved for
        // t.
        if (!c.autoBraking && rampDistance >= L) expected = std::sqrt(2 * L / acc);
        const double took = walk(*a, expected + 2.0);
        ASSERT_GT(took, 0) << "never arrived";
        // Even at full speed from the first frame the walk could not be quicker than this, give or
        // take one frame.
        EXPECT_GE(took, L / v - kFrame);
        EXPECT_NEAR(took, expected, 3 * kFrame);

        const Vec3 end = a->gameObject()->position();
        EXPECT_NEAR(engine::distance(end, to), c.stoppingDistance, 0.02f);
        EXPECT_NEAR(end.y, 0.0f, 0.06f);
        // Facing the way it walked (+X), turned from its initial +Z.
        EXPECT_GT(a->gameObject()->forward().x, 0.99f);
        // And it stays put.
        for (int i = 0; i < 30; ++i) world.step(kFrame);
        EXPECT_EQ(a->gameObject()->position(), end);
        EXPECT_EQ(a->velocity(), Vec3::zero);
        // Clears this row's agent out before the next one is spawned on the same spot.
        world.destroy(a->gameObject());
        world.step(kFrame);
    }
}

TEST_F(NavMeshAgentTest, WalksAroundTheWallThroughTheGap) {
    NavMeshAgent* a = spawn({-10, 0, 0});
    ASSERT_TRUE(a->setDestination({10, 0, 0}));
    const float length = a->remainingDistance();
    // The straight line is 20 m, but the gap only begins at z = 6. Rounding the wall's end there
    // takes more than 23 m, so 21 is enough to prove a detour.
    EXPECT_GT(length, 21.0f);
    const double took = walk(*a, 20);
    ASSERT_GT(took, 0);
    // The same sum as for a straight braking walk: cruise time plus one v / acc for both ramps
    // together.
    EXPECT_NEAR(took, length / a->speed + a->speed / a->acceleration, 0.15);
    EXPECT_LT(engine::distance(a->gameObject()->position(), {10, 0, 0}), 0.05f);
}

TEST_F(NavMeshAgentTest, ANewDestinationReplansFromWhereTheAgentIs) {
    NavMeshAgent* a = spawn({-15, 0, -15});
    ASSERT_TRUE(a->setDestination({-5, 0, -15}));
    // With the default speed of 3.5 and acceleration of 8, one second covers about 0.77 m while
    // speeding up and 1.97 m at full speed. The agent is then near x = -12.3, well under way but
    // not there.
    world.advanceGameSeconds(1.0, kFrame);
    const Vec3 midway = a->gameObject()->position();
    EXPECT_GT(midway.x, -14.0f);

    const Vec3 other{-15, 0, -5};
    ASSERT_TRUE(a->setDestination(other));
    EXPECT_EQ(a->destination(), other);
    ASSERT_GE(a->pathCorners().size(), 2u);
    // The new path must begin where the agent is now, not at the spawn point or on the old path.
    EXPECT_LT(engine::distance(a->pathCorners().front(), midway), 0.06f);
    EXPECT_LT(engine::distance(a->pathCorners().back(), other), 0.06f);
    EXPECT_NEAR(a->remainingDistance(), engine::distance(midway, other), 0.1f);

    // Asking for the same place again keeps the path under way.
    world.step(kFrame);
    // Taken after a step on purpose: the agent has moved since the path was planned, so planning
    // afresh would give a different first corner.
    const Vec3 firstCorner = a->pathCorners().front();
    ASSERT_TRUE(a->setDestination(other));
    EXPECT_EQ(a->pathCorners().front(), firstCorner);

    ASSERT_GT(walk(*a, 10), 0);
    EXPECT_LT(engine::distance(a->gameObject()->position(), other), 0.05f);
}

TEST_F(NavMeshAgentTest, UnreachableAndOffMeshDestinations) {
    NavMeshAgent* a = spawn({10, 0, 0});
    // The island: a partial path to the nearest floor edge, walked and stopped at.
    ASSERT_TRUE(a->setDestination({35, 0, 0}));
    EXPECT_EQ(a->pathStatus(), NavPathStatus::Partial);
    ASSERT_GT(walk(*a, 10), 0);
    // The floor ends at x = 20 and the walkable edge lies further in by the agent radius, so the
    // stop is just short of 20.
    EXPECT_GT(a->gameObject()->position().x, 19.0f);
    EXPECT_LT(a->gameObject()->position().x, 20.0f);

    // Nowhere near any mesh: refused, no path.
    EXPECT_FALSE(a->setDestination({200, 0, 200}));
    // The refusal also drops the partial path the agent had, and the distance left reads 0, which
    // on its own looks like having arrived.
    EXPECT_FALSE(a->hasPath());
    EXPECT_EQ(a->pathStatus(), NavPathStatus::Invalid);
    EXPECT_EQ(a->remainingDistance(), 0.0f);
}

TEST_F(NavMeshAgentTest, IsStoppedBrakesAndKeepsThePath) {
    NavMeshAgent* a = spawn({-15, 0, -15});
    ASSERT_TRUE(a->setDestination({-2, 0, -15}));
    world.advanceGameSeconds(1.0, kFrame);
    // Full speed is reached after 3.5 / 8, about 0.44 s, and the 13 m walk is far from its braking
    // stretch, so after one second the agent is cruising.
    ASSERT_NEAR(a->velocity().length(), a->speed, 1e-3f);
    a->isStopped = true;
    // Braking from full speed takes speed / acceleration.
    world.advanceGameSeconds(a->speed / a->acceleration + 2 * kFrame, kFrame);
    EXPECT_EQ(a->velocity(), Vec3::zero);
    const Vec3 held = a->gameObject()->position();
    world.advanceGameSeconds(0.5, kFrame);
    EXPECT_EQ(a->gameObject()->position(), held);
    EXPECT_TRUE(a->hasPath());
    // Clearing the flag is enough to go on; no new setDestination is needed because the path was
    // kept.
    a->isStopped = false;
    ASSERT_GT(walk(*a, 10), 0);
    EXPECT_LT(engine::distance(a->gameObject()->position(), {-2, 0, -15}), 0.05f);
}

TEST_F(NavMeshAgentTest, WarpAndOutsideMovesPutTheAgentSomewhereElse) {
    NavMeshAgent* a = spawn({-15, 0, -15});
    EXPECT_TRUE(a->isOnNavMesh());
    ASSERT_TRUE(a->setDestination({-5, 0, -15}));
    // The target is 1 m above the floor and the agent is put on the mesh at y = 0. The path from
    // the old place is dropped.
    EXPECT_TRUE(a->warp({12, 1, 12}));
    EXPECT_FALSE(a->hasPath());
    EXPECT_LT(engine::distance(a->gameObject()->position(), {12, 0, 12}), 0.06f);
    EXPECT_FALSE(a->warp({200, 0, 200}));
    // A refused warp leaves the agent where it was.
    EXPECT_LT(engine::distance(a->gameObject()->position(), {12, 0, 12}), 0.06f);

    // Someone else moves the object mid-walk: the agent re-plans from there.
    ASSERT_TRUE(a->setDestination({12, 0, 2}));
    world.advanceGameSeconds(0.5, kFrame);
    a->gameObject()->setPosition({15, 0, 5});
    // The agent notices the outside move during a step, so the new path can only be checked after
    // one.
    world.step(kFrame);
    ASSERT_TRUE(a->hasPath());
    EXPECT_LT(engine::distance(a->pathCorners().front(), {15, 0, 5}), 0.06f);
    ASSERT_GT(walk(*a, 10), 0);
    EXPECT_LT(engine::distance(a->gameObject()->position(), {12, 0, 2}), 0.05f);
}

TEST_F(NavMeshAgentTest, WithoutUpdatePositionOnlyTheSimulationMoves) {
    NavMeshAgent* a = spawn({-15, 0, -15});
    a->updatePosition = false;
    a->updateRotation = false;
    ASSERT_TRUE(a->setDestination({-5, 0, -15}));
    world.advanceGameSeconds(1.0, kFrame);
    EXPECT_EQ(a->gameObject()->position(), (Vec3{-15, 0, -15}));
    EXPECT_EQ(a->gameObject()->forward(), Vec3::forward);
    // nextPosition follows the simulated agent, which has walked over a metre while its object
    // kept its place and facing.
    EXPECT_GT(a->nextPosition().x, -14.0f);
}

TEST_F(NavMeshAgentTest, RebakingTheMeshReplansAndNoMeshMeansNoPath) {
    NavMeshAgent* a = spawn({-10, 0, 0});
    ASSERT_TRUE(a->setDestination({10, 0, 0}));
    nav().clearNavMesh();
    EXPECT_FALSE(a->hasPath());
    // Refused for want of a mesh, and the refused point does not replace the earlier destination:
    // after the new bake the path leads to (10, 0, 0) again.
    EXPECT_FALSE(a->setDestination({10, 0, 5}));
    world.step(kFrame);
    EXPECT_LT(engine::distance(a->gameObject()->position(), {-10, 0, 0}), 1e-4f);
    // No geometry is added again, so clearNavMesh has to drop only the mesh and keep the input.
    // The agent has its path back right after the bake, without a step.
    ASSERT_TRUE(nav().bake());
    EXPECT_TRUE(a->hasPath());
    EXPECT_LT(engine::distance(a->pathCorners().back(), {10, 0, 0}), 0.06f);
}

TEST_F(NavMeshAgentTest, AgentsSignInAndOutWithTheirObjects) {
    NavMeshAgent* a = spawn({-10, 0, 0});
    NavMeshAgent* b = spawn({-12, 0, 0});
    EXPECT_EQ(nav().agentCount(), 2u);
    a->gameObject()->setActive(false);
    EXPECT_EQ(nav().agentCount(), 1u);
    // An inactive agent is signed out and refuses destinations; switching it on again below
    // restores both.
    EXPECT_FALSE(a->setDestination({10, 0, 0}));
    world.destroy(b->gameObject());
    world.step(kFrame);
    // Zero because a is still inactive and b is destroyed.
    EXPECT_EQ(nav().agentCount(), 0u);
    a->gameObject()->setActive(true);
    EXPECT_EQ(nav().agentCount(), 1u);
    EXPECT_TRUE(a->setDestination({10, 0, 0}));
}

// Up a ramp the path's ends are its only corners; the agent still keeps to the surface all the way.
TEST(NavMeshAgentTerrain, FollowsTheSurfaceUpARamp) {
    engine::World world;
    auto& nav = world.system<engine::NavigationSystem>();
    Soup s;
    s.plane(-10, -3, 0, 3);
    s.vertices.insert(s.vertices.end(), {{0, 0, -3}, {4, 2, -3}, {0, 0, 3}, {4, 2, 3}});
    // The plane above used vertices 0 to 3, so the ramp's corners are 4 to 7. It climbs 2 m over 4
    // m, about 27 degrees.
    s.triangle(4, 5, 7, Vec3::up);
    s.triangle(4, 7, 6, Vec3::up);
    s.plane(4, -3, 10, 3, 2);
    nav.addGeometry(s.vertices, s.indices);
    ASSERT_TRUE(nav.bake());
    // Height of the geometry at x: flat up to 0, rising by half a metre per metre, flat again from
    // 4. At x = 2 it is 1.
    const auto surface = [](float x) { return x < 0 ? 0.0f : (x > 4 ? 2.0f : x * 0.5f); };
    auto* o = world.createObject("Walker");
    o->setPosition({-5, 0, 0});
    auto* a = o->addComponent<NavMeshAgent>();
    ASSERT_TRUE(a->setDestination({8, 2, 0}));
    // The frame cap keeps an agent that gets stuck from hanging the test; the distance check after
    // the loop then fails.
    for (int f = 0; f < 600 && !(a->hasPath() && a->remainingDistance() < 1e-3f); ++f) {
        world.step(kFrame);
        const Vec3 p = o->position();
        // Voxel tops on a slope sit up to one cell's rise above the surface, and the surface detail adds its
        // sample error; a straight line between the path's ends would be 0.75 m off at the ramp's foot.
        ASSERT_NEAR(p.y, surface(p.x), 0.25f) << "at x=" << p.x;
    }
    EXPECT_LT(engine::distance(o->position(), {8, 2, 0}), 0.06f);
}

// Two identical runs give identical trajectories, frame for frame.
TEST(NavMeshAgentReplay, SameInputsSameTrajectory) {
    // Each call builds its own world and bakes its own mesh, so nothing carries over from the
    // first run to the second.
    const auto run = [] {
        engine::World world;
        auto& nav = world.system<engine::NavigationSystem>();
        const Soup level = wallWithGapAndIsland();
        nav.addGeometry(level.vertices, level.indices);
        nav.bake();
        std::vector<Vec3> trail;
        std::vector<NavMeshAgent*> agents;
        // Four agents start a metre apart on each axis and all head across the wall, so they walk
        // at the same time and share the gap.
        for (int i = 0; i < 4; ++i) {
            auto* o = world.createObject("Agent");
            o->setPosition({-12.0f + static_cast<float>(i), 0, -5.0f + static_cast<float>(i)});
            agents.push_back(o->addComponent<NavMeshAgent>());
            agents.back()->setDestination({12, 0, 3.0f * static_cast<float>(i)});
        }
        for (int f = 0; f < 400; ++f) {
            world.step(engine::kDefaultFrameTime);
            for (auto* a : agents) trail.push_back(a->gameObject()->position());
        }
        return trail;
    };
    const auto first = run();
    const auto second = run();
    ASSERT_EQ(first.size(), second.size());
    // Compared bit for bit, with no tolerance. Each frame adds four samples, so sample 10 is frame
    // 2, agent 2; stopping at the first mismatch shows where the runs part.
    for (std::size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "sample " << i;
}

}  // namespace
