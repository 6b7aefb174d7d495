// AITest.cpp -- drone brains: waking by sight and hearing, behaviour switches, sleep, losing sight, patrols.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/Log.h"
#include "game/drones/AIActivator.h"
#include "game/drones/PatrolRoute.h"
#include "game/drones/Sight.h"
#include "tests/game/drones/DroneRig.h"

namespace {

using namespace drone_test;

// Steps a small built world frame by frame and checks which of a drone's two behaviours, attack or
// return, is enabled and whether the brain wishes to be awake. The brain's trigger, or a direct
// call standing in for it, switches between them, while sight supplies the target and answers
// whether it can be seen or heard. Targets are created after the drone but before the first step,
// since sight has picked its target by the end of that frame. Further cases swap the drone for a
// sleep activator or drive it along a patrol route.
class AITest : public DroneWorld {};

// The target starts 20 m off, outside the 6 m trigger, so the drone first runs its return. Built
// on its own home point, it finishes that within two more frames. At z = 4 the target is about
// 4.05 m from the brain, inside the trigger.
TEST_F(AITest, StartsReturningAndSpotsTheTargetEnteringItsTrigger) {
    floor();
    auto d = drone(Kind::Wheeler, {0, 0.35f, 0}, 6);
    auto* t = target("DroneIdentifire", {0, 1, 20});
    frames(1);
    EXPECT_TRUE(d.brain->IsReturning());
    EXPECT_FALSE(d.brain->IsAttacking());
    EXPECT_EQ(d.sight->player(), t);
    frames(2);
    EXPECT_FALSE(d.brain->IsReturning()) << "home already: it folds and rests";
    EXPECT_FALSE(d.brain->IsActive());
    t->setPosition({0, 1, 4});
    frames(3);
    EXPECT_TRUE(d.brain->IsAttacking());
    EXPECT_FALSE(d.brain->IsReturning());
    EXPECT_TRUE(d.brain->IsActive());
}

// The player body is about 3.07 m from the brain, well inside the 6 m trigger, while the real
// target stays 30 m away. An overlap alone must not start an attack.
TEST_F(AITest, OtherCollidersInTheTriggerDoNotCount) {
    floor();
    auto d = drone(Kind::Wheeler, {0, 0.35f, 0}, 6);
    target("DroneIdentifire", {0, 1, 30});
    playerBody({0, 1, 3});
    frames(5);
    EXPECT_FALSE(d.brain->IsAttacking());
}

// No spot radius is given, so the brain has no trigger here and the switches come from direct
// calls. They are checked without a frame in between, so they must take effect inside the call.
TEST_F(AITest, SpottingAndLosingTrackSwitchBehavioursOnlyOnce) {
    floor();
    auto d = drone(Kind::Wheeler, {0, 0.35f, 0});
    target("DroneIdentifire", {0, 1, 30});
    frames(1);
    d.brain->OnSpotted();
    EXPECT_TRUE(d.attack->enabled());
    EXPECT_FALSE(d.ret->enabled());
    d.brain->OnSpotted();
    EXPECT_TRUE(d.attack->enabled());
    // The wake wish is cleared first, so the last check can tell whether OnLostTrack raises it
    // again.
    d.brain->Activate(false);
    d.brain->OnLostTrack();
    EXPECT_TRUE(d.ret->enabled());
    EXPECT_FALSE(d.attack->enabled());
    EXPECT_FALSE(d.brain->IsActive()) << "losing track leaves the wake wish alone";
}

// A drone's first activation starts it returning; a later one must leave both behaviours off, even
// if it was attacking when switched off.
TEST_F(AITest, SwitchedOffDroneComesBackIdle) {
    floor();
    auto d = drone(Kind::Wheeler, {0, 0.35f, 0});
    target("DroneIdentifire", {0, 1, 30});
    frames(1);
    d.brain->OnSpotted();
    d.root->setActive(false);
    d.root->setActive(true);
    frames(1);
    EXPECT_FALSE(d.attack->enabled());
    EXPECT_FALSE(d.ret->enabled());
}

TEST_F(AITest, ReadinessFollowsTheStateMachine) {
    floor();
    auto d = drone(Kind::Wheeler, {0, 0.35f, 0});
    d.brain->behaviourOnLostTrack = nullptr;  // nothing but the test asks it to wake
    // Clearing the brain's pointer does not stop the component itself, so it is switched off
    // separately.
    d.ret->setEnabled(false);
    target("DroneIdentifire", {0, 1, 30});
    frames(1);
    EXPECT_TRUE(d.brain->IsOffline());
    EXPECT_FALSE(d.brain->IsReady());
    d.brain->Activate(true);
    EXPECT_FALSE(d.brain->IsReady()) << "the state machine moves on its own step";
    frames(1);
    EXPECT_TRUE(d.brain->IsReady());
    EXPECT_FALSE(d.brain->IsOffline());
}

TEST_F(AITest, SightSeesTheTargetOnlyWithAClearRay) {
    floor();
    auto d = drone(Kind::Wheeler, {0, 0.35f, 0});
    auto* t = target("DroneIdentifire", {0, 1, 8});
    frames(1);
    // isInView is a stored result that a frame refreshes, whereas playerVisible() works out its
    // answer when called, as the last step of this test relies on.
    EXPECT_TRUE(d.sight->isInView);
    EXPECT_TRUE(d.sight->playerVisible());
    // The ray climbs from y = 0.35 to y = 1 over 8 m, so it crosses z = 4 at about 0.68, inside
    // the wall's span of -1 to 3.
    wall({0, 1, 4}, {4, 4, 0.5f});
    sync();
    frames(1);
    EXPECT_FALSE(d.sight->isInView);
    EXPECT_FALSE(d.sight->playerVisible());
    // Cleared so that the count below covers just the single query made after the move.
    engine::log().clear();
    t->setPosition({0, 1, -8});  // behind: outside the 110 degree cone
    // No frame runs before the query, so the moved target has to be handed to physics by hand.
    sync();
    EXPECT_FALSE(d.sight->playerVisible());
    EXPECT_EQ(engine::log().countExact("Not In Scene"), 1u);
}

// At equal height the distance lies wholly along z. Squared, 29.9 gives 894.01 and 30.1 gives
// 906.01, on either side of 30 squared, 900.
TEST_F(AITest, HearingIsASquaredDistanceTest) {
    floor();
    auto d = drone(Kind::Wheeler, {0, 0.35f, 0});
    auto* t = target("DroneIdentifire", {0, 0.35f, 29.9f});
    frames(1);
    EXPECT_TRUE(d.sight->CanHearPlayer());
    t->setPosition({0, 0.35f, -30.1f});
    EXPECT_FALSE(d.sight->CanHearPlayer());
}

// The other target is nearer, about 5.4 m against 6 m, so the choice must come from the tag and
// not from distance.
TEST_F(AITest, FlyingSightTakesTheFlyingTag) {
    auto d = drone(Kind::Hover, {0, 3, 0});
    target("DroneIdentifire", {0, 1, 5});
    auto* fly = target("DroneIdentiFly", {0, 3, 6});
    frames(1);
    EXPECT_EQ(d.sight->player(), fly);
}

// From the origin the target is 10 m ahead and 4 m up. Stopping 2 m short shortens only the
// horizontal part, giving 8 ahead, while the height stays 4.
TEST_F(AITest, NearestDirectionStopsShortHorizontally) {
    auto d = drone(Kind::Hover, {0, 0, 0});
    target("DroneIdentiFly", {0, 4, 10});
    frames(1);
    const engine::Vec3 v = d.sight->GetPlayerNearestDirection(2);
    EXPECT_NEAR(v.x, 0, 1e-4);
    EXPECT_NEAR(v.y, 4, 1e-4);
    EXPECT_NEAR(v.z, 8, 1e-4);
}

// IsVisible takes the box, eye and limits as arguments, so the world is never stepped. In the tall
// box cases the centre lies about 63 degrees off the axis, yet an end at height 0.5 and depth 5 is
// under 6 degrees off, inside the 30 degree half cone. In the 89 degree case a side corner at x
// 9.5, z 10.5 would be inside, but sideways extent does not count.
TEST(SightTest, ConeRangeAndTheBoxEnds) {
    engine::World world;
    auto* eye = world.createObject("Eye");
    struct Case {
        game::Bounds box;
        float fov, nearR, farR;
        bool seen;
    } cases[] = {
        {{{0, 0, 10}, {0.5f, 0.5f, 0.5f}}, 90, 0, 100, true},
        {{{0, 0, 10}, {0.5f, 0.5f, 0.5f}}, 90, 0, 5, false},     // too far
        {{{0, 0, 1}, {0.5f, 0.5f, 0.5f}}, 90, 2, 100, false},     // too near
        {{{0, 0, -10}, {0.5f, 0.5f, 0.5f}}, 90, 0, 100, false},   // behind
        {{{10, 0, 10}, {0.5f, 0.5f, 0.5f}}, 89, 0, 100, false},   // centre just outside half of 89
        {{{0, -10, 5}, {0.5f, 9.5f, 0.5f}}, 60, 0, 100, true},    // only the top reaches into the cone
        {{{0, 10, 5}, {0.5f, 9.5f, 0.5f}}, 60, 0, 100, true},     // only the bottom does
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::Sight::IsVisible(c.box, *eye, c.fov, c.nearR, c.farR), c.seen)
            << c.box.center.x << "," << c.box.center.y << "," << c.box.center.z;
}

// ---- the sleep activator -----------------------------------------------------------------------------------

class ActivatorTest : public DroneWorld {
  protected:
    // A drone with an activator of radius 10 beside it.
    Drone sleeper(engine::Vec3 at) {
        Drone d = drone(Kind::Wheeler, at);
        auto* a = world.createObject("Activator", d.root);
        a->setLayer(kBrainLayer);
        // Inactive while its parts are added, so they do not wake half set up. It is left that
        // way; the brain gets the pointer below before a frame runs.
        a->setActive(false);
        auto* s = a->addComponent<engine::SphereCollider>();
        s->radius = 10;
        s->isTrigger = true;
        activator = a->addComponent<game::AIActivator>();
        d.brain->activator = activator;
        return d;
    }
    // Set by sleeper() and owned by its game object. A second sleeper() in one test would
    // overwrite it.
    game::AIActivator* activator = nullptr;
};

// Parent and child swap roles. Asleep, the drone hangs under the activator, so it can be inactive
// while the activator goes on watching; awake, the activator hangs under the drone and travels
// with it.
TEST_F(ActivatorTest, SleepsAtOnceFarFromThePlayerAndWakesIdleWhenApproached) {
    floor();
    target("DroneIdentifire", {0, 1, 40});
    auto* p = playerBody({0, 1, 40});
    auto d = sleeper({0, 0.35f, 0});
    frames(2);
    EXPECT_TRUE(activator->IsAsleep());
    EXPECT_FALSE(d.root->activeSelf());
    EXPECT_EQ(d.root->parent(), activator->gameObject());
    p->setPosition({0, 1, 5});
    frames(3);
    EXPECT_FALSE(activator->IsAsleep());
    EXPECT_TRUE(d.root->activeInHierarchy());
    EXPECT_EQ(activator->gameObject()->parent(), d.root);
    EXPECT_FALSE(d.attack->enabled());
    EXPECT_FALSE(d.ret->enabled());
    EXPECT_FLOAT_EQ(activator->sphereCollider->radius, 11.0f);
    // Between the radii an awake drone stays awake.
    p->setPosition({0, 1, 10.5f});
    // At z = 10.5 the player's centre is about 10.52 m away and its 0.4 m sphere reaches to about
    // 10.12 m. That overlaps the awake radius of 11 but not the sleeping radius of 10, so the
    // state depends on where the drone came from.
    frames(3);
    EXPECT_FALSE(activator->IsAsleep());
    p->setPosition({0, 1, 30});
    frames(3);
    EXPECT_TRUE(activator->IsAsleep());
    EXPECT_FLOAT_EQ(activator->sphereCollider->radius, 10.0f);
    // ... and a sleeping one stays asleep there.
    p->setPosition({0, 1, 10.5f});
    frames(3);
    EXPECT_TRUE(activator->IsAsleep());
}

TEST_F(ActivatorTest, StaysAwakeWhenThePlayerIsAlreadyClose) {
    floor();
    target("DroneIdentifire", {0, 1, 4});
    playerBody({0, 1, 4});
    auto d = sleeper({0, 0.35f, 0});
    frames(2);
    EXPECT_FALSE(activator->IsAsleep());
    EXPECT_TRUE(d.root->activeInHierarchy());
}

// ---- patrol routes ---------------------------------------------------------------------------------------------

TEST_F(AITest, PatrolRoutesPingPongOrLoop) {
    // Each visit is the next point chosen after arriving at the current one. From a first goal of
    // 1, ping-pong turns back at 2 and 0, while the loop goes from 2 straight to 0.
    struct Case {
        bool pingPong;
        std::vector<int> visits;
    } cases[] = {{true, {2, 1, 0, 1, 2, 1, 0}}, {false, {2, 0, 1, 2, 0, 1, 2}}};
    for (const Case& c : cases) {
        auto* routeObject = world.createObject("Route");
        routeObject->setPosition({100, 0, 0});
        auto* route = routeObject->addComponent<game::PatrolRoute>();
        route->pingPong = c.pingPong;
        route->points = {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}};
        auto d = drone(Kind::Wheeler, {100, 0, 0});
        auto* ret = static_cast<game::ReturnMoveController*>(d.ret);
        ret->patrolRoute = route;
        // The route is assigned after drone() has already activated the behaviour, so it is
        // switched off and on to start again with the route.
        ret->setEnabled(false);
        ret->setEnabled(true);
        d.body->isKinematic = true;  // placed by hand at each point
        frames(2);  // it starts on point 0, so it is already heading for 1
        EXPECT_EQ(ret->nextPatrolPoint, 1);
        std::vector<int> seen;
        for (std::size_t i = 0; i < c.visits.size(); ++i) {
            d.root->setPosition(route->GetPoint(ret->nextPatrolPoint));
            frames(1);
            seen.push_back(ret->nextPatrolPoint);
        }
        EXPECT_EQ(seen, c.visits) << (c.pingPong ? "ping-pong" : "loop");
        world.destroy(d.root);
        world.destroy(routeObject);
        frames(1);
    }
}

// A 90 degree turn about Y carries the local +Z offset of 2 onto world +X, so the point is (1 + 2,
// 2, 3).
TEST_F(AITest, GetPointIsInTheRoutesSpace) {
    auto* o = world.createObject("Route");
    o->setPosition({1, 2, 3});
    o->setEulerAngles({0, 90, 0});
    auto* r = o->addComponent<game::PatrolRoute>();
    r->points = {{0, 0, 2}};
    const engine::Vec3 p = r->GetPoint(0);
    EXPECT_NEAR(p.x, 3, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);
    EXPECT_NEAR(p.z, 3, 1e-4);
}

TEST_F(AITest, RandomStopShortDistanceIsAWholeTenToFourteen) {
    auto d = drone(Kind::Hover, {0, 3, 0});
    target("DroneIdentiFly", {0, 3, 60});
    auto* a = static_cast<game::HoverAttackMoveController*>(d.attack);
    a->isRandom = true;
    std::set<float> seen;
    // Switching the behaviour on draws the distance anew. The set drops repeats, and the exact
    // comparison fails on a fraction as well as on a missing value.
    for (int i = 0; i < 200; ++i) {
        a->setEnabled(false);
        a->setEnabled(true);
        seen.insert(a->targetDistanceMin);
    }
    EXPECT_EQ(seen, (std::set<float>{10, 11, 12, 13, 14}));
}

}  // namespace
