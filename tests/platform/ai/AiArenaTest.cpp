// AiArenaTest.cpp -- soldiers in a small arena: noticing, approaching and shooting, walls, being hit, death.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/Collider.h"
#include "engine/scene/TemplateLibrary.h"
#include "platform/ai/AiAimRotator.h"
#include "platform/ai/AiAwareness.h"
#include "platform/ai/AiBrain.h"
#include "platform/ai/AiBullet.h"
#include "platform/ai/AiDirector.h"
#include "platform/ai/AiGun.h"
#include "platform/ai/AiTargetTracker.h"
#include "tests/platform/ai/AiTestSupport.h"
#include "platform/ai/AiVoice.h"

namespace {

using aitest::AiTestTarget;
using engine::Vec3;
using platform::ai::AiBrain;
using platform::ai::AiGun;
using platform::ai::AiIdleBehaviour;
using platform::ai::AiState;
using platform::ai::AiTargetTracker;

class AiArenaTest : public aitest::ArenaFixture {
  protected:
    // Soldiers need the navigation mesh to walk. A failed ASSERT here makes googletest skip the
    // test body, so a missing mesh is reported once, at its cause.
    void SetUp() override {
        ArenaFixture::SetUp();
        loadArena("AiArena");
        ASSERT_NE(world.system<engine::NavigationSystem>().navMesh(), nullptr);
    }
    // A soldier that stays about where it is put while nothing happens.
    AiBrain* idleSoldier(const std::string& templ, Vec3 at, float yaw) {
        engine::GameObject* o = spawn(templ, at, yaw);
        auto* b = o->getComponent<AiBrain>();
        b->idleBehaviour = AiIdleBehaviour::Wander;
        b->wanderRadius = 0.5f;
        return b;
    }
};

TEST_F(AiArenaTest, SoldierNoticesApproachesAndShootsThePlayer) {
    engine::GameObject* player = makePlayer({10, 0, 14});
    AiBrain* b = idleSoldier("SoldierAssault", {10, 0, -14}, 0);
    // They start 28 m apart, so the soldier has to walk at least 3 m of that and finish within its
    // gun's preferred range plus 2 m.
    const float startDist = engine::distance(b->gameObject()->position(), player->position());
    run(20);
    auto* hits = player->getComponent<AiTestTarget>();
    EXPECT_EQ(b->state(), AiState::Combat);
    EXPECT_EQ(b->tracker()->target(), player);
    EXPECT_GT(b->gun()->shotsFired(), 0u);
    EXPECT_GT(hits->damageCount, 0);
    EXPECT_LT(engine::distance(b->gameObject()->position(), player->position()), startDist - 3.0f)
        << "it closes in to its weapon's range";
    EXPECT_LE(engine::distance(b->gameObject()->position(), player->position()),
              b->gun()->preferredMaxRange + 2.0f);
}

TEST_F(AiArenaTest, SoldierShootsOnlyWhatItCanSee) {
    struct Case {
        const char* name;
        float x;
        bool wallBetween;
    };
    // The wall spans x -4..4 at z = 0.
    for (const Case c : {Case{"wall between", 0, true}, Case{"clear view", 12, false}}) {
        SCOPED_TRACE(c.name);
        engine::GameObject* player = makePlayer({c.x, 0, 4});
        AiBrain* b = idleSoldier("SoldierPistol", {c.x, 0, -4}, 0);
        run(6);
        EXPECT_EQ(b->tracker()->targetVisible(), !c.wallBetween);
        EXPECT_EQ(b->gun()->shotsFired() > 0, !c.wallBetween);
        EXPECT_EQ(player->getComponent<AiTestTarget>()->damageCount > 0, !c.wallBetween);
        world.destroy(player);
        world.destroy(b->gameObject());
        // Steps the world so the destroyed pair is really gone before the next case spawns.
        run(0.1);
    }
}

TEST_F(AiArenaTest, KeepsTheDistanceItsWeaponWants) {
    struct Case {
        const char* templ;
        // Band, in metres, that the distance to the player must lie in after 20 s.
        float minEnd, maxEnd;
    };
    const Case cases[] = {
        {"SoldierShotgun", 1.0f, 9.5f},
        {"SoldierAssault", 5.0f, 23.5f},
        {"SoldierRifle", 14.0f, 46.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templ);
        engine::GameObject* player = makePlayer({12, 0, 16});
        AiBrain* b = idleSoldier(c.templ, {12, 0, -14}, 0);
        // Going to cover would change the distance for reasons that have nothing to do with the
        // weapon.
        b->useCover = false;
        // The start distance is 30 m, so the awareness range is raised to 60 to make sure the
        // soldier notices and moves at all.
        b->difficulty.awarenessRange = 60;
        b->difficulty.viewAngle = 80;
        float closest = 1e9f;
        for (int f = 0; f < 60 * 20; ++f) {
            world.step(kFrame);
            // Taken at every step, because a soldier that rushed in and backed off again would
            // still end inside the band. For the rifle the limit is 14 - 1 = 13 m.
            closest = std::min(closest, engine::distance(b->gameObject()->position(), player->position()));
        }
        const float end = engine::distance(b->gameObject()->position(), player->position());
        EXPECT_EQ(b->state(), AiState::Combat);
        EXPECT_GE(end, c.minEnd);
        EXPECT_LE(end, c.maxEnd);
        EXPECT_GE(closest, c.minEnd - 1.0f) << "never pushes in closer than its weapon wants";
        world.destroy(player);
        world.destroy(b->gameObject());
        run(0.1);
    }
}

TEST_F(AiArenaTest, AimSettlesSoLaterShotsHitMoreOften) {
    engine::GameObject* player = makePlayer({12, 0, 6});
    AiBrain* b = idleSoldier("SoldierAssault", {12, 0, -6}, 0);
    b->useCover = false;
    b->dodgeChance = 0;
    // These settings leave spread over time as the thing measured: no cover or dodging, no
    // reaction delay, and bursts and magazine too long to interrupt the fire.
    b->difficulty.reactionTime = 0;
    b->difficulty.spreadDegrees = 3;
    b->difficulty.initialSpreadFactor = 4;
    b->difficulty.accuracyGrowth = 0.6f;
    b->difficulty.burstLength = 1000;
    b->gun()->magazineSize = 100000;
    b->gun()->fireRate = 10;
    auto* rec = player->getComponent<AiTestTarget>();
    // Shots and hits in the first 1.5 s of firing and in a window once the aim has settled.
    double firstShot = -1;
    int earlyShots = 0, earlyHits = 0, lateShots = 0, lateHits = 0;
    std::uint64_t shots = 0;
    int hits = 0;
    for (int f = 0; f < 60 * 10; ++f) {
        world.step(kFrame);
        // The counters are running totals, so the difference from the previous step gives what
        // this step added.
        const int newShots = static_cast<int>(b->gun()->shotsFired() - shots);
        const int newHits = rec->damageCount - hits;
        shots = b->gun()->shotsFired();
        hits = rec->damageCount;
        if (newShots > 0 && firstShot < 0) firstShot = world.clock().time();
        if (firstShot < 0) continue;
        const double t = world.clock().time() - firstShot;
        // Time counts from the first shot, not from the start of the test. At 10 shots a second
        // the early window holds about 15; the stretch from 1.5 to 5 s, while the aim is still
        // settling, belongs to neither window.
        if (t < 1.5) {
            earlyShots += newShots;
            earlyHits += newHits;
        } else if (t > 5.0) {
            lateShots += newShots;
            lateHits += newHits;
        }
    }
    ASSERT_GT(earlyShots, 8);
    ASSERT_GT(lateShots, 20);
    const double early = static_cast<double>(earlyHits) / earlyShots;
    const double late = static_cast<double>(lateHits) / lateShots;
    // Rates are compared because the windows hold different numbers of shots. With 3 hits in 15
    // early on, 0.2, the late rate must pass 0.36.
    EXPECT_GT(late, 1.8 * early) << "early " << earlyHits << "/" << earlyShots << ", late " << lateHits << "/"
                                 << lateShots;
    // Needed as well, since an early rate of zero would let a single late hit satisfy the
    // comparison above.
    EXPECT_GT(late, 0.25);
}

TEST_F(AiArenaTest, TargetThatDucksBehindTheWallIsHuntedAroundIt) {
    engine::GameObject* player = makePlayer({7, 0, 5});
    // Yaw 30 roughly faces the player, who is at about 28 degrees. The line between them crosses z
    // = 0 near x = 4.3, just past the wall's end, so the soldier sees the player at first.
    AiBrain* b = idleSoldier("SoldierAssault", {0, 0, -8}, 30);
    b->useCover = false;
    run(2);
    ASSERT_TRUE(b->tracker()->targetVisible());
    // The player steps behind the wall's middle, out of sight.
    player->setPosition({0, 0, 3});
    run(0.5);
    ASSERT_FALSE(b->tracker()->targetVisible());
    bool seenAgain = false;
    for (int f = 0; f < 60 * 15 && !seenAgain; ++f) {
        world.step(kFrame);
        seenAgain = b->tracker()->targetVisible();
    }
    EXPECT_TRUE(seenAgain) << "it goes round the wall (straight or flanking) until it has a line of fire";
    // The loop stops on the step when sight returns, so this is where the soldier stood at that
    // moment: out towards an end of the wall and not still at its middle.
    EXPECT_GT(std::abs(b->gameObject()->position().x), 3.0f);
}

TEST_F(AiArenaTest, ReactionTimePassesBeforeTheFirstShot) {
    engine::GameObject* player = makePlayer({12, 0, 6});
    AiBrain* b = idleSoldier("SoldierAssault", {12, 0, -6}, 0);
    b->difficulty.reactionTime = 1.5f;
    double firstSeen = -1, firstShot = -1;
    for (int i = 0; i < 60 * 5; ++i) {
        world.step(kFrame);
        const double now = world.clock().time();
        if (firstSeen < 0 && b->tracker()->targetVisible()) firstSeen = now;
        if (firstShot < 0 && b->gun()->shotsFired() > 0) firstShot = now;
    }
    ASSERT_GE(firstSeen, 0);
    ASSERT_GE(firstShot, 0);
    // Both times are read after the same kind of step, so the difference is a whole number of
    // steps; the small allowance covers rounding in the summed clock.
    EXPECT_GE(firstShot - firstSeen, 1.5 - 1e-6);
    (void)player;
}

TEST_F(AiArenaTest, HitSoldierTurnsToAVisibleAttackerBehindIt) {
    struct Case {
        const char* name;
        Vec3 attackerAt;
        bool visible;
    };
    // The first attacker is 14 m behind the soldier in the open. The second stands at x = 0, where
    // the line to the soldier runs through the wall.
    const Case cases[] = {{"in the open behind", {12, 0, -10}, true}, {"behind the wall", {0, 0, -6}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Facing +z, away from the attacker; far enough that it would not notice on its own.
        AiBrain* b = idleSoldier("SoldierAssault", {c.visible ? 12.0f : 0.0f, 0, c.visible ? 4.0f : 4.0f}, 0);
        AiBrain* attacker = idleSoldier("Companion", c.attackerAt, 0);
        // With gun and aiming off, the attacker cannot fire by itself, so the strike below is the
        // one hit the soldier reacts to.
        attacker->gun()->setEnabled(false);
        attacker->aimRotator()->setEnabled(false);
        run(0.5);
        ASSERT_FALSE(b->tracker()->hasTarget());
        auto* torso = b->gameObject()->find("Torso");
        // Hits the torso, a child object, and names the attacker; the hit has to find its way up
        // to the brain and tracker of the whole soldier.
        platform::ai::AiBullet::strike(*torso, 5.0f, {}, attacker->gameObject());
        EXPECT_EQ(b->tracker()->checkLineOfSightAllDirections(), c.visible);
        EXPECT_EQ(b->tracker()->target(), attacker->gameObject()) << "it knows whom to look for either way";
        EXPECT_EQ(b->state(), AiState::Combat);
        if (c.visible) {
            run(1.5);
            const Vec3 fwd = b->gameObject()->forward();
            const Vec3 to = flatDir(b->gameObject()->position(), attacker->gameObject()->position());
            // A dot product above 0.95 means facing within about 18 degrees of the attacker.
            EXPECT_GT(engine::dot(fwd, to), 0.95f);
        }
        world.destroy(b->gameObject());
        world.destroy(attacker->gameObject());
        run(0.1);
    }
}

TEST_F(AiArenaTest, TargetsTheNearestVisibleMemberOfTheOtherSide) {
    struct Case {
        const char* name;
        Vec3 companionAt;
        bool companionChosen;
    };
    // Measured from the enemy at (4, -6), the player is about 21.5 m away. The first companion is
    // 12.8 m away in plain view; the second is only 8.2 m away, but its line crosses z = 0 at x =
    // 2.5, inside the wall, so the farther player must win.
    const Case cases[] = {
        {"companion nearer than the player", {14, 0, 2}, true},
        {"companion nearer but behind the wall", {2, 0, 2}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* player = makePlayer({12, 0, 14});
        AiBrain* companion = idleSoldier("Companion", c.companionAt, 180);
        // Guns stay silent on both sides, since being hit also sets a target, as the test of hit
        // soldiers shows.
        companion->gun()->setEnabled(false);
        AiBrain* enemy = idleSoldier("SoldierAssault", {4, 0, -6}, 30);
        enemy->gun()->setEnabled(false);
        run(2);
        EXPECT_EQ(enemy->tracker()->target(), c.companionChosen ? companion->gameObject() : player);
        world.destroy(player);
        world.destroy(companion->gameObject());
        world.destroy(enemy->gameObject());
        run(0.1);
    }
}

TEST_F(AiArenaTest, RapidHitsDoNotEachCostAFullLookAround) {
    AiBrain* b = idleSoldier("SoldierAssault", {12, 0, 4}, 0);
    AiBrain* attacker = idleSoldier("Companion", {12, 0, -10}, 0);
    attacker->gun()->setEnabled(false);
    run(0.5);
    auto& director = world.system<platform::ai::AiDirector>();
    const auto rays = director.sightRays;
    // No step runs between the hits, so all twenty fall in the same instant. Each query must still
    // answer true while the whole series costs at most four rays, which means earlier results are
    // reused.
    for (int i = 0; i < 20; ++i) {
        platform::ai::AiBullet::strike(*b->gameObject()->find("Torso"), 1.0f, {}, attacker->gameObject());
        EXPECT_TRUE(b->tracker()->checkLineOfSightAllDirections());
    }
    EXPECT_LE(director.sightRays - rays, 4u);
}

TEST_F(AiArenaTest, NoiseDrawsIdleSoldiersWithinItsRadiusOnly) {
    AiBrain* near = idleSoldier("SoldierPistol", {-10, 0, -10}, 0);
    AiBrain* far = idleSoldier("SoldierPistol", {15, 0, 15}, 0);
    run(0.2);
    // The near soldier is about 15 m from the noise and the far one about 27, on either side of
    // the 20 m radius. The states are checked without a step, so the reaction must come within the
    // call.
    platform::ai::AiAwareness::reportNoise(world, {-10, 1, 5}, 20.0f);
    EXPECT_EQ(near->state(), AiState::Investigate);
    EXPECT_EQ(far->state(), AiState::Idle);
    const float before = engine::distance(near->gameObject()->position(), Vec3{-10, 0, 5});
    // A burst is many noises from one place: it does not cost a path per shot.
    auto& director = world.system<platform::ai::AiDirector>();
    const auto paths = director.pathRequests;
    for (int i = 0; i < 30; ++i) {
        // The source creeps 5 cm per noise, 1.45 m over the series, so matching exact positions
        // would not be enough to keep the path requests down.
        platform::ai::AiAwareness::reportNoise(world, {-10.0f + 0.05f * i, 1, 5}, 20.0f);
        world.step(kFrame);
    }
    EXPECT_LE(director.pathRequests - paths, 2u);
    run(1.5);
    EXPECT_LT(engine::distance(near->gameObject()->position(), Vec3{-10, 0, 5}), before - 3.0f);
}

TEST_F(AiArenaTest, DeathStopsTheCharacterSwitchesItOffAndRemovesItLater) {
    AiBrain* b = idleSoldier("SoldierRifle", {10, 0, -10}, 0);
    run(0.2);
    int heard = 0;
    b->addDeathListener([&](AiBrain& who) {
        EXPECT_EQ(&who, b);
        ++heard;
    });
    engine::Ref<engine::GameObject> handle(b->gameObject());
    b->removeDelay = 3.0f;
    // Death is asked for three times by two routes, yet the listener must hear of it once.
    b->die();
    b->die();
    b->onDeath();
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(b->isDead());
    EXPECT_FALSE(b->agent()->isActiveAndEnabled());
    EXPECT_FALSE(b->gun()->isActiveAndEnabled());
    EXPECT_FALSE(b->aimRotator()->isActiveAndEnabled());
    for (auto* c : b->gameObject()->getComponentsInChildren<engine::Collider>(true))
        EXPECT_FALSE(c->enabled());
    const Vec3 upBefore = b->gameObject()->up();
    run(1.0);
    // Below 0.2 the body has tipped by more than about 78 degrees.
    EXPECT_LT(engine::dot(b->gameObject()->up(), upBefore), 0.2f)
        << "without an animator the body falls over";
    EXPECT_TRUE(handle);
    // That makes 3.5 s since death, past the 3 s delay; the check before it came after 1 s, when
    // the body had to be there still.
    run(2.5);
    EXPECT_FALSE(handle);
}

TEST_F(AiArenaTest, DeathFiresTheAnimatorsDieTriggerInsteadOfFallingWhenItHasOne) {
    AiBrain* b = idleSoldier("SoldierAssault", {10, 0, -10}, 0);
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->addTrigger("isDie");
    controller->addState("Idle", nullptr);
    controller->addState("Die", nullptr);
    // The call returns an error text, so an empty string means the transition was accepted.
    ASSERT_EQ(controller->addAnyStateTransition("Die", {engine::AnimatorCondition::trigger("isDie")}), "");
    auto* animator = b->gameObject()->addComponent<engine::Animator>();
    animator->setController(controller);
    run(0.2);
    const Vec3 upBefore = b->gameObject()->up();
    b->die();
    run(1.0);
    // After a second the animator may be in the state or still blending towards it, so either
    // counts. The next state's name carries its layer, unlike the name given to isInState.
    EXPECT_TRUE(animator->isInState("Die") || animator->nextStateName() == "Base Layer.Die");
    EXPECT_GT(engine::dot(b->gameObject()->up(), upBefore), 0.99f)
        << "the animation plays the death, no fall";
}

TEST_F(AiArenaTest, StaggerHaltsAndHoldsFireForItsTime) {
    makePlayer({12, 0, 6});
    AiBrain* b = idleSoldier("SoldierAssault", {12, 0, -6}, 0);
    run(3);
    ASSERT_EQ(b->state(), AiState::Combat);
    b->staggerTime = 1.0f;
    b->stagger();
    const auto shots = b->gun()->shotsFired();
    EXPECT_EQ(b->state(), AiState::Stagger);
    // 0.9 s lies just inside the 1 s stagger and the 0.3 s that follow carry it past the end, so
    // both sides of the limit are checked.
    run(0.9);
    EXPECT_EQ(b->gun()->shotsFired(), shots);
    EXPECT_TRUE(b->agent()->isStopped);
    run(0.3);
    EXPECT_EQ(b->state(), AiState::Combat);
    EXPECT_FALSE(b->agent()->isStopped);
}

TEST_F(AiArenaTest, DodgeFollowsItsChanceAndCoolDown) {
    AiBrain* b = idleSoldier("SoldierAssault", {12, 0, -6}, 0);
    run(0.3);
    b->dodgeChance = 0;
    // A refusal by chance must not start the cool-down, or the dodge tried a few lines down would
    // fail.
    EXPECT_FALSE(b->considerDodging());
    b->dodgeChance = 1;
    b->dodgeCooldown = 2;
    const Vec3 from = b->gameObject()->position();
    EXPECT_TRUE(b->considerDodging());
    EXPECT_EQ(b->state(), AiState::Dodge);
    EXPECT_FALSE(b->considerDodging()) << "cool-down";
    run(0.7);
    EXPECT_GT(engine::distance(b->gameObject()->position(), from), 1.0f);
    EXPECT_NE(b->state(), AiState::Dodge);
    // Together with the 0.7 s above this makes 2.2 s since the dodge, just over its 2 s cool-down.
    run(1.5);
    EXPECT_TRUE(b->considerDodging());
    b->die();
    EXPECT_FALSE(b->considerDodging());
}

TEST_F(AiArenaTest, VoiceBarksByItsOwnChances) {
    AiBrain* b = idleSoldier("SoldierAssault", {12, 0, -6}, 0);
    auto* v = b->voice();
    ASSERT_NE(v, nullptr);
    // Without this the minimum gap between barks would silence most of the calls, which follow
    // each other with no time passing.
    v->minInterval = 0;
    struct Case {
        float damaged, suppressed;
        bool expectDamaged, expectSuppressed;
    };
    for (const Case c : {Case{1, 0, true, false}, Case{0, 1, false, true}, Case{0, 0, false, false}}) {
        v->damagedChance = c.damaged;
        v->suppressedChance = c.suppressed;
        for (int i = 0; i < 20; ++i) {
            EXPECT_EQ(v->maybePlayDamaged(), c.expectDamaged);
            EXPECT_EQ(v->maybePlaySuppressed(), c.expectSuppressed);
        }
    }
    v->damagedChance = 0.5f;
    int played = 0;
    for (int i = 0; i < 400; ++i) played += v->maybePlayDamaged() ? 1 : 0;
    // At a chance of one half, 400 tries give 200 on average with a standard deviation of 10. The
    // limits lie six deviations out, so chance alone will hardly break them.
    EXPECT_GT(played, 140);
    EXPECT_LT(played, 260);
}

TEST_F(AiArenaTest, IdleBehavioursSearchPatrolAndWander) {
    engine::GameObject* player = makePlayer({-15, 0, 15});
    // Search heads for the player from the far side of the wall.
    AiBrain* searcher = spawn("SoldierPistol", {15, 0, -15}, 0)->getComponent<AiBrain>();
    searcher->idleBehaviour = AiIdleBehaviour::Search;
    // Patrol walks its route in order.
    auto* p1 = world.createObject("P1");
    p1->setPosition({-15, 0, -15});
    auto* p2 = world.createObject("P2");
    p2->setPosition({-15, 0, -5});
    AiBrain* patroller = spawn("SoldierRifle", {-10, 0, -10}, 0)->getComponent<AiBrain>();
    patroller->idleBehaviour = AiIdleBehaviour::Patrol;
    // The start lies equally far from both points, about 7 m, so nearness does not decide which is
    // visited first.
    patroller->patrolPoints = {p1, p2};
    patroller->patrolWait = 0.5f;
    // The player shares this arena; a range of 1 m keeps the patroller, and the wanderer below,
    // from noticing and leaving their idle behaviour.
    patroller->difficulty.awarenessRange = 1;
    // Wander stays near home.
    AiBrain* wanderer = spawn("SoldierShotgun", {10, 0, 10}, 0)->getComponent<AiBrain>();
    wanderer->idleBehaviour = AiIdleBehaviour::Wander;
    wanderer->wanderRadius = 4;
    wanderer->difficulty.awarenessRange = 1;

    const float searchStart = engine::distance(searcher->gameObject()->position(), player->position());
    bool reachedP1 = false, reachedP2AfterP1 = false;
    float wanderMax = 0;
    for (int i = 0; i < 60 * 25; ++i) {
        world.step(kFrame);
        const Vec3 pp = patroller->gameObject()->position();
        if (engine::distance(pp, p1->position()) < 1.0f) reachedP1 = true;
        // P2 counts only once P1 has been reached, which is what proves the order of the route.
        if (reachedP1 && engine::distance(pp, p2->position()) < 1.0f) reachedP2AfterP1 = true;
        wanderMax =
            std::max(wanderMax, engine::distance(wanderer->gameObject()->position(), Vec3{10, 0, 10}));
    }
    EXPECT_LT(engine::distance(searcher->gameObject()->position(), player->position()), searchStart - 10.0f);
    EXPECT_TRUE(reachedP1);
    EXPECT_TRUE(reachedP2AfterP1);
    EXPECT_GT(wanderMax, 0.5f);
    // The wander radius plus 0.6 m of slack; the check before it makes sure the soldier moved at
    // all.
    EXPECT_LE(wanderMax, 4.0f + 0.6f);
}

TEST_F(AiArenaTest, ThinkingIsSpreadOverFrames) {
    // All twelve are spawned together, so if each simply thought every sixth frame from its start,
    // they would all fall on the same one.
    std::vector<AiBrain*> brains;
    for (int i = 0; i < 12; ++i)
        brains.push_back(idleSoldier("SoldierPistol", {-15.0f + 2.5f * i, 0, -15}, 0));
    run(0.1);
    for (int f = 0; f < 60; ++f) {
        std::uint64_t before = 0, after = 0;
        // Sums the running counts before and after one step; checking every single frame catches
        // bunching that an average over the 60 would hide.
        for (auto* b : brains) before += b->thinkCount();
        world.step(kFrame);
        for (auto* b : brains) after += b->thinkCount();
        EXPECT_EQ(after - before, 2u) << "12 brains thinking every 6 frames: two a frame";
    }
}

TEST_F(AiArenaTest, LevelIdScalesTheTemplateDifficultyWhenTheBrainStarts) {
    struct Case {
        int level;
        bool softer;
    };
    // Level 30 and -1 both leave the template's values alone. Here -1 means no scaling, unlike
    // AiDifficulty::forLevel, which treats negative ids as level 0.
    for (const Case c : {Case{0, true}, Case{30, false}, Case{-1, false}}) {
        SCOPED_TRACE(c.level);
        engine::GameObject* templ = world.templates().get("SoldierAssault");
        ASSERT_NE(templ, nullptr);
        const float authored = templ->getComponent<AiBrain>()->difficulty.reactionTime;
        auto* o = world.instantiate(*templ, Vec3{0, 0, -10}, engine::Quat::identity());
        // Must be set before the first step, because the brain scales its difficulty when it
        // starts. It goes on the copy, as the template is shared and supplies the authored value
        // to compare with.
        o->getComponent<AiBrain>()->levelId = c.level;
        run(0.05);
        const float now = o->getComponent<AiBrain>()->difficulty.reactionTime;
        if (c.softer)
            EXPECT_GT(now, authored * 1.5f);
        else
            EXPECT_FLOAT_EQ(now, authored);
        world.destroy(o);
        run(0.05);
    }
}

}  // namespace
