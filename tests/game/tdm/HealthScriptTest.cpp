// HealthScriptTest.cpp -- a soldier's damage, shields and death, and what its kill sets off in each mode.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/math/Vec.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Value.h"
#include "game/player/PlayerCompanionHandlerScript.h"
#include "tests/game/tdm/KillTestLevel.h"

namespace {

using test::KillTestLevel;

// One game mode with what a single kill there adds to the saved kills and whether the streak
// effects run.
struct ModeCase {
    int mode;
    int playerKillsPerKill;
    bool banner;  // the streak banner and the corpse flicker
};

class KillModeTest : public ::testing::TestWithParam<ModeCase> {};

// Kills two soldiers in turn and checks the bookkeeping after each. The second kill shows that
// counts add up and that the streak text appears where the mode has a banner.
TEST_P(KillModeTest, TwoKillsInOneMode) {
    const ModeCase c = GetParam();
    KillTestLevel lvl(c.mode);
    // Starts from 5 so that adding differs from overwriting: mode 0 goes to 6 and then 7, while
    // the other two modes stay at 5.
    lvl.world.store().setInt("PlayerKills", 5);
    auto a = lvl.soldier("A", 100, true, false, true);
    auto b = lvl.soldier("B", 100, true, false, true);
    lvl.frames(1);
    // Removes the lines logged during setup, since the checks below count exact messages.
    engine::log().clear();

    a.health->Damage(150);
    lvl.frames(1);
    EXPECT_TRUE(a.health->isOnceKill);
    EXPECT_FALSE(a.health->enabled());
    EXPECT_EQ(lvl.hub->totalKilledEnemies, 1);
    EXPECT_EQ(lvl.dieCues(), 2u) << "two die clips per kill";
    EXPECT_TRUE(lvl.pickup->activeSelf());
    EXPECT_EQ(lvl.pickupHolder->position(), a.root->position());
    EXPECT_EQ(lvl.playerKills(), 5 + c.playerKillsPerKill);
    EXPECT_EQ(engine::log().countExact("Solo DIe!"), c.banner ? 1u : 0u);
    EXPECT_EQ(engine::log().countExact("Trigger Dispiar Effect!"), c.banner ? 1u : 0u);
    if (c.mode != 1) {
        EXPECT_EQ(lvl.counter->text(), "1/10");
    }

    b.health->Damage(150);
    lvl.frames(1);
    EXPECT_EQ(lvl.hub->totalKilledEnemies, 2);
    EXPECT_EQ(lvl.dieCues(), 4u);
    EXPECT_EQ(lvl.playerKills(), 5 + 2 * c.playerKillsPerKill);
    EXPECT_EQ(lvl.streak->text(), c.banner ? "Double Kill" : "");
    EXPECT_EQ(lvl.streak->gameObject()->activeSelf(), c.banner);
    EXPECT_EQ(engine::log().countExact("Die In SOlo"), 0u);
}

// Without a team match manager in the tree no member is scored and the player's weapon is absent, so a team
// match kill adds nothing to the saved kills.
INSTANTIATE_TEST_SUITE_P(Modes, KillModeTest,
                         ::testing::Values(ModeCase{0, 1, true}, ModeCase{1, 0, false}, ModeCase{2, 0, false}));

// A level laid out by a placement manager with `enemies` to kill; one soldier of it is shot dead.
void killOneOfAPlacedLevel(KillTestLevel& lvl, int enemies) {
    auto* placement = lvl.world.createObject("Placement")->addComponent<game::LevelPlacemenetManager>();
    placement->enemyInSelectedLevel = enemies;
    game::LevelPlacemenetManager::Instance = placement;
    auto a = lvl.soldier("A");
    lvl.frames(1);
    engine::log().clear();
    a.health->Damage(500);
    lvl.frames(1);
}

TEST(HealthScriptTest, LastEnemyOfAPlacedLevelRefreshesTheCounterTwice) {
    KillTestLevel lvl(0, 1);
    killOneOfAPlacedLevel(lvl, 1);
    EXPECT_EQ(engine::log().countExact("Die In SOlo"), 1u);
    // The early refresh runs at 0 kills, which plays the even-count voice line; the closing one shows 1/1.
    EXPECT_EQ(lvl.surpriseCues(), 1u);
    EXPECT_EQ(lvl.counter->text(), "1/1");
    EXPECT_EQ(lvl.hub->totalKilledEnemies, 1);
    EXPECT_EQ(lvl.playerKills(), 1);
}

// With three enemies the first kill is not the last, so the early refresh is skipped. The
// remaining refresh sees a count of 1, which is odd and plays no voice line.
TEST(HealthScriptTest, NotTheLastEnemyRefreshesOnce) {
    KillTestLevel lvl(0, 3);
    killOneOfAPlacedLevel(lvl, 3);
    EXPECT_EQ(engine::log().countExact("Die In SOlo"), 0u);
    EXPECT_EQ(lvl.surpriseCues(), 0u);
    EXPECT_EQ(lvl.counter->text(), "1/3");
}

// The second hit still lowers the health, 100 - 400 = -300, but the kill, the saved count and the
// two cues are booked once.
TEST(HealthScriptTest, TwoLethalHitsInOneFrameCountOneKillWithTwoDieCues) {
    KillTestLevel lvl(0);
    auto a = lvl.soldier("A");
    lvl.frames(1);
    a.health->Damage(200);
    a.health->Damage(200);
    lvl.frames(1);
    EXPECT_EQ(lvl.hub->totalKilledEnemies, 1);
    EXPECT_EQ(lvl.playerKills(), 1);
    EXPECT_EQ(lvl.dieCues(), 2u);
    EXPECT_FLOAT_EQ(a.health->health, -300);
}

// A boss has its own counter, which runs down from 1 to 0, while the total of regular kills stays
// at 4. The checks follow the hit without a frame between, so both effects must happen inside the
// Damage call.
TEST(HealthScriptTest, BossKillSlowsTimeAndLowersTheLivingBosses) {
    KillTestLevel lvl(0);
    auto* tm = lvl.world.createObject("Time")->addComponent<game::TimeManagerScript>();
    game::TimeManagerScript::Instance = tm;
    lvl.hub->bossKillCount = 1;
    lvl.hub->totalKilledEnemies = 4;
    auto boss = lvl.soldier("Boss", 2000, true, true);
    lvl.frames(1);
    boss.health->Damage(2500);
    EXPECT_FLOAT_EQ(lvl.world.clock().timeScale(), 0.05f);
    EXPECT_EQ(lvl.hub->bossKillCount, 0);
    EXPECT_EQ(lvl.hub->totalKilledEnemies, 4);
}

TEST(HealthScriptTest, SoldierWithoutWrapperCountsAsRegular) {
    KillTestLevel lvl(2);
    lvl.hub->bossKillCount = 1;
    auto a = lvl.soldier("A", 100, false);
    lvl.frames(1);
    // The damage equals the health, so this also shows that reaching exactly zero counts as dead.
    a.health->Damage(100);
    EXPECT_EQ(lvl.hub->bossKillCount, 1);
    EXPECT_EQ(lvl.hub->totalKilledEnemies, 1);
}

// Follows the path for blasts, where several zones of one character are hit in the same frame. The
// first hit of a frame is taken and the others are dropped, so 100 becomes 70 and not 10. Death by
// this path disables the script but leaves the kill unbooked until a normal hit arrives.
TEST(HealthScriptTest, ExplosionOverThreeZonesCostsHealthOnceAndCountsNoKill) {
    KillTestLevel lvl(0);
    auto a = lvl.soldier("A", 100);
    auto* legs = lvl.world.createObject("Legs", a.root);
    auto* legZone = legs->addComponent<game::HitBox>();
    // The extra zone is linked by hand, since hits reach the character through this pointer.
    legZone->myScript = a.health;
    lvl.frames(1);
    for (auto* zone : {a.body, a.head, legZone}) zone->SingleHitBoxDamage(30);
    EXPECT_FLOAT_EQ(a.health->health, 70) << "unscaled, once for the character";
    lvl.frames(1);
    // The second round goes through messages, which checks the name and the float argument as well
    // as the method.
    for (auto* zone : {a.body, a.head, legZone})
        zone->gameObject()->sendMessage("SingleHitBoxDamage", engine::Value(30.0f));
    EXPECT_FLOAT_EQ(a.health->health, 40) << "a new frame takes a new hit";
    lvl.frames(1);
    a.body->SingleHitBoxDamage(60);
    lvl.frames(1);
    EXPECT_LE(a.health->health, 0);
    EXPECT_FALSE(a.health->enabled());
    // The flag stays clear after a blast death, which is what lets the later full hit book the
    // kill.
    EXPECT_FALSE(a.health->isOnceKill);
    EXPECT_EQ(lvl.hub->totalKilledEnemies, 0);
    EXPECT_EQ(lvl.playerKills(), 0);
    EXPECT_EQ(lvl.dieCues(), 0u);
    EXPECT_FALSE(lvl.pickup->activeSelf());
    // A later full hit on the body still runs the accounting once.
    a.health->Damage(1);
    lvl.frames(1);
    EXPECT_EQ(lvl.hub->totalKilledEnemies, 1);
    EXPECT_EQ(lvl.dieCues(), 2u);
}

// With the flag off the once per frame rule does not apply: both hits land in the same frame, 100
// - 60 = 40.
TEST(HealthScriptTest, ZoneWithoutSinglePathTakesAFullHit) {
    KillTestLevel lvl(0);
    auto a = lvl.soldier("A", 100);
    a.body->canDoSingleHealthBoxDamage = false;
    lvl.frames(1);
    a.body->SingleHitBoxDamage(30);
    a.body->SingleHitBoxDamage(30);
    EXPECT_FLOAT_EQ(a.health->health, 40);
}

// One hit on a soldier with 100 health and 25 shields. The last two fields are the values expected
// afterwards.
struct ShieldCase {
    bool block;
    float damage;
    float health;
    float shields;
};

class ShieldTest : public ::testing::TestWithParam<ShieldCase> {};

// With blocking on, shields absorb first and the rest reaches the health: 40 against 25 leaves 15,
// so health drops to 85. With blocking off, health takes the full 40 and shields drop too,
// stopping at 0. Either way the wait before regeneration is set to 5 seconds.
TEST_P(ShieldTest, ShieldArithmetic) {
    const ShieldCase c = GetParam();
    KillTestLevel lvl(0);
    auto a = lvl.soldier("A", 100);
    a.health->shieldsBlockDamage = c.block;
    EXPECT_FLOAT_EQ(a.health->shields, 25);
    EXPECT_FLOAT_EQ(a.health->maxShields, 25) << "the ceiling is the shields at creation";
    a.health->ReduceHealthAndShields(c.damage);
    EXPECT_FLOAT_EQ(a.health->health, c.health);
    EXPECT_FLOAT_EQ(a.health->shields, c.shields);
    EXPECT_FLOAT_EQ(a.health->currentTimeBeforeShieldRegen, 5);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShieldTest,
                         ::testing::Values(ShieldCase{true, 10, 100, 15}, ShieldCase{true, 25, 100, 0},
                                           ShieldCase{true, 40, 85, 0}, ShieldCase{false, 10, 90, 15},
                                           ShieldCase{false, 40, 60, 0}, ShieldCase{false, 300, -200, 0}));

// A hit of 20 leaves 5 shields. They still read 5 at 4.9 seconds, have grown by 5.9, and sit at
// the ceiling of 25 by 8.9, so growth stops there.
TEST(HealthScriptTest, ShieldsRegenerateAfterTheQuietTimeUpToTheCeiling) {
    KillTestLevel lvl(0);
    auto a = lvl.soldier("A", 1000);
    lvl.frames(1);
    a.health->ReduceHealthAndShields(20);
    EXPECT_FLOAT_EQ(a.health->shields, 5);
    lvl.world.advanceGameSeconds(4.9, KillTestLevel::kFrame);
    EXPECT_FLOAT_EQ(a.health->shields, 5) << "no regeneration inside the quiet time";
    lvl.world.advanceGameSeconds(1.0, KillTestLevel::kFrame);
    EXPECT_GT(a.health->shields, 5);
    lvl.world.advanceGameSeconds(3.0, KillTestLevel::kFrame);
    EXPECT_FLOAT_EQ(a.health->shields, 25);
}

TEST(HealthScriptTest, NegativeShieldsAtCreationBecomeATenth) {
    engine::World world;
    auto* o = world.createObject("A");
    // The object is inactive before the component is added, so the negative value can be set first
    // and awake called by hand afterwards.
    o->setActive(false);
    auto* hs = o->addComponent<game::HealthScript>();
    hs->shields = -3;
    hs->awake();
    EXPECT_FLOAT_EQ(hs->shields, 0.1f);
    EXPECT_FLOAT_EQ(hs->maxShields, 0.1f);
}

// A zone's multiplier and the unscaled damage of one hit.
struct ZoneCase {
    float multiplier;
    float damage;
};

class HitZoneTest : public ::testing::TestWithParam<ZoneCase> {};

// Damage and ApplyDamage scale alike and both add to the frame's sum: at 2.5 two hits of 10 cost
// 50. The sum is back at 0 after the next frame, while the health loss remains.
TEST_P(HitZoneTest, ScalesAndSumsForOneFrame) {
    const ZoneCase c = GetParam();
    KillTestLevel lvl(0);
    auto a = lvl.soldier("A", 1000);
    // Shields are emptied so that the health shows the scaled damage with nothing absorbed.
    a.health->shields = 0;
    a.body->damageMultiplyer = c.multiplier;
    lvl.frames(1);
    a.body->Damage(c.damage);
    a.body->ApplyDamage(c.damage);
    EXPECT_FLOAT_EQ(a.health->health, 1000 - 2 * c.damage * c.multiplier);
    EXPECT_FLOAT_EQ(a.body->damageTakenThisFrame, 2 * c.damage * c.multiplier);
    lvl.frames(1);
    EXPECT_FLOAT_EQ(a.body->damageTakenThisFrame, 0);
}

INSTANTIATE_TEST_SUITE_P(Zones, HitZoneTest,
                         ::testing::Values(ZoneCase{1, 10}, ZoneCase{2.5f, 10}, ZoneCase{0.5f, 30}));

// A message sent upwards is answered twice: the head zone passes on 10 * 2.5 = 25, and the health
// script on the root takes the plain 10 as well. One shot therefore costs 35.
TEST(HealthScriptTest, ShotMessageUpTheHierarchyHitsTheZoneScaledAndTheRootUnscaled) {
    KillTestLevel lvl(0);
    auto a = lvl.soldier("A", 1000);
    a.health->shields = 0;
    lvl.frames(1);
    a.head->gameObject()->sendMessage("Damage", engine::Value(10.0f), engine::MessageScope::Upwards);
    EXPECT_FLOAT_EQ(a.health->health, 1000 - 25 - 10);
}

// A zone with no character linked must accept each kind of call without following the empty
// pointer. It still records the 10 from Damage, and the single hit adds nothing to that sum.
TEST(HealthScriptTest, ZoneWithoutCharacterIsHarmless) {
    KillTestLevel lvl(0);
    auto* o = lvl.world.createObject("Loose");
    auto* zone = o->addComponent<game::HitBox>();
    zone->Damage(10);
    zone->SingleHitBoxDamage(10);
    zone->RecordhitByEnemyID(3);
    EXPECT_FLOAT_EQ(zone->damageTakenThisFrame, 10);
}

// The hit stores its push and a later frame applies it, so the velocity is still zero right after
// the call and positive two frames on.
TEST(HealthScriptTest, ForcedHitPushesTheBodyPartNextFrame) {
    KillTestLevel lvl(0);
    auto a = lvl.soldier("A", 1000);
    auto* body = a.body->gameObject()->addComponent<engine::Rigidbody>();
    // Gravity is off, so the body moves because of the hit and nothing else.
    body->useGravity = false;
    a.body->myRigidBody = body;
    lvl.frames(1);
    a.body->Damage(5, 4, engine::Vec3{1, 0, 0});
    EXPECT_FLOAT_EQ(body->velocity().x, 0);
    lvl.frames(2);
    EXPECT_GT(body->velocity().x, 0);
}

// The shooter's id comes from the argument, but team and person come from the victim. A victim
// with a companion script yields team 1 and its companionID; one without keeps the values it had.
TEST(HealthScriptTest, RecordedShooterAndTeamComeFromTheVictim) {
    KillTestLevel lvl(1);
    auto mate = lvl.soldier("Mate");
    mate.root->addComponent<game::PlayerCompanionHandlerScript>()->companionID = 3;
    auto other = lvl.soldier("Other");
    // Set to values that differ from the first victim's 1 and 3, so an unwanted overwrite would
    // show.
    other.health->killByTeamID = 0;
    other.health->killPerson = 2;
    engine::log().clear();
    mate.body->gameObject()->sendMessage("RecordhitByEnemyID", engine::Value(4));
    EXPECT_EQ(mate.health->hitBy, 4);
    EXPECT_EQ(mate.health->killByTeamID, 1);
    EXPECT_EQ(mate.health->killPerson, 3);
    other.body->RecordhitByEnemyID(6);
    EXPECT_EQ(other.health->hitBy, 6);
    EXPECT_EQ(other.health->killByTeamID, 0);
    EXPECT_EQ(other.health->killPerson, 2);
    EXPECT_EQ(engine::log().countExact("non Of"), 1u);
    EXPECT_EQ(engine::log().countExact("myScript.gameObject Other"), 1u);
    EXPECT_EQ(engine::log().countExact("Recorded!"), 2u);
    // The root's own record takes only the shooter.
    mate.health->RecordhitByEnemyID(9);
    EXPECT_EQ(mate.health->hitBy, 9);
    EXPECT_EQ(mate.health->killByTeamID, 1);
    mate.health->SetTeamID(0);
    EXPECT_EQ(mate.health->killByTeamID, 0);
}

// Team 5 matches neither known team, so scoring logs a line and goes on. The kill must still reach
// the level total.
TEST(HealthScriptTest, UnknownTeamInATeamMatchLogsNotAssigned) {
    KillTestLevel lvl(1);
    auto a = lvl.soldier("A");
    a.health->killByTeamID = 5;
    lvl.frames(1);
    engine::log().clear();
    a.health->Damage(500);
    EXPECT_EQ(engine::log().countExact("not Assigned!"), 1u);
    EXPECT_EQ(lvl.hub->totalKilledEnemies, 1) << "the rest of the accounting still runs";
}

// The first hit leaves 90 health and reveals the bar; the second takes it to -10 and must hide the
// bar again.
TEST(HealthScriptTest, HitShowsTheHiddenBarAndDeathHidesIt) {
    KillTestLevel lvl(0);
    auto a = lvl.soldier("A", 100);
    a.health->shields = 0;
    lvl.frames(1);
    a.health->Damage(10);
    EXPECT_TRUE(a.wrapper->HBCanvas->activeSelf());
    a.health->Damage(100);
    EXPECT_FALSE(a.wrapper->HBCanvas->activeSelf());
}

TEST(HealthScriptTest, FlickerBlinksAfterItsPauseThenHidesTheParts) {
    KillTestLevel lvl(0);
    auto* o = lvl.world.createObject("Corpse");
    auto* part = lvl.world.createObject("Mesh", o);
    // The effect starts when the object becomes active, so it stays inactive until the parts and
    // the finish flag are set.
    o->setActive(false);
    auto* flicker = o->addComponent<game::FlickerEffect>();
    flicker->GFX = {part};
    flicker->DestroyOnFinish = true;
    engine::log().clear();
    o->setActive(true);
    EXPECT_EQ(engine::log().countExact("On Start"), 1u);
    lvl.world.advanceGameSeconds(1.2, KillTestLevel::kFrame);
    EXPECT_EQ(engine::log().countExact("After Delay!"), 0u);
    // The part blinks, so a single look could catch either state. Sampling after each frame and
    // remembering both proves that it toggles.
    bool sawHidden = false, sawShown = false;
    for (int i = 0; i < 60; ++i) {
        lvl.frames(1);
        sawHidden |= !part->activeSelf();
        sawShown |= part->activeSelf();
    }
    EXPECT_EQ(engine::log().countExact("After Delay!"), 1u);
    EXPECT_TRUE(sawHidden);
    EXPECT_TRUE(sawShown);
    // The reference has to be made while the object still exists. It turns empty once the object
    // is destroyed, whereas the raw pointer would dangle.
    engine::Ref<engine::GameObject> ref(o);
    lvl.world.advanceGameSeconds(2.5, KillTestLevel::kFrame);
    EXPECT_FALSE(ref) << "removed when done";
}

// The conditions of one hit and whether it should stagger. A countdown below zero means that the
// pause since the last stagger is over.
struct StaggerCase {
    bool canStagger;
    float odds;
    float damage;
    float countdown;
    float health;
    bool staggers;
};

class StaggerTest : public ::testing::TestWithParam<StaggerCase> {};

// Staggering is read off the countdown: a hit that qualifies sets it to 2, and otherwise it keeps
// its old value. No case starts at 2, so the two outcomes cannot be confused.
TEST_P(StaggerTest, OnlyAQualifyingHitRestartsTheCountdown) {
    const StaggerCase c = GetParam();
    KillTestLevel lvl(0);
    auto a = lvl.soldier("A", c.health);
    a.health->shields = 0;
    a.health->canStagger = c.canStagger;
    a.health->staggerOdds = c.odds;
    a.health->timeTillNextStagger = c.countdown;
    a.health->timeBetweenNextStaggers = 2;
    a.health->ReduceHealthAndShields(c.damage);
    EXPECT_FLOAT_EQ(a.health->timeTillNextStagger, c.staggers ? 2.0f : c.countdown);
}

// The first case meets each condition, and the others break one apiece: staggering switched off,
// odds of 0, damage of 1 being too small, a countdown still at 0.5, and a hit of 5 that uses up
// all 5 health.
INSTANTIATE_TEST_SUITE_P(Cases, StaggerTest,
                         ::testing::Values(StaggerCase{true, 1, 5, -0.1f, 100, true},
                                           StaggerCase{false, 1, 5, -0.1f, 100, false},
                                           StaggerCase{true, 0, 5, -0.1f, 100, false},
                                           StaggerCase{true, 1, 1, -0.1f, 100, false},
                                           StaggerCase{true, 1, 5, 0.5f, 100, false},
                                           StaggerCase{true, 1, 5, -0.1f, 5, false}));

}  // namespace
