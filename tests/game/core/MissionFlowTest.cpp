// MissionFlowTest.cpp -- the level hub and the mission controller together: counts, waves, boss, completion.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Log.h"
#include "game/core/GameManagerScript.h"
#include "game/core/SoloModeHandlerScript.h"
#include "tests/game/core/MissionTestLevel.h"

namespace {

using test::MissionTestLevel;

// Plays missions through the hub and the solo handler, from the enemy count to the green counter.
// Spawning goes in waves, a kill raises the hub's total, and SetEnemyCounter then updates the
// text, calls a further wave or the boss, and decides on completion. Most tests use a Boss row,
// which starts no wave by itself, and call SpawnEnemy by hand to control the timing. In a count
// case, lo and hi are the inclusive bounds expected of the level's enemy count.
struct CountCase {
    int level;
    int fixed;  // < 0: rolled
    int lo, hi;
};

class EnemyCountTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(EnemyCountTest, RollAndCap) {
    const CountCase c = GetParam();
    std::set<int> seen;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        MissionTestLevel lvl(c.level, c.fixed < 0 ? MissionTestLevel::randomRow() : MissionTestLevel::fixedRow(c.fixed),
                             seed);
        lvl.start();
        const int n = lvl.hub->totalInLevelEnemy;
        EXPECT_EQ(n, lvl.solo()->enemiesInSelectedLevel);
        EXPECT_GE(n, c.lo);
        EXPECT_LE(n, c.hi);
        seen.insert(n);
        // A roll below the cap is written back to the level's row. For counts that reach the cap,
        // the row is not compared.
        if (c.fixed < 0 && c.hi < 25) {
            EXPECT_EQ(lvl.holder->LevelsData[static_cast<std::size_t>(c.level)].enemiesInLevel, n);
        }
    }
    // A range of 3 to 4 must show two different counts over the 40 seeds, and 25 to 29 must show
    // five. The seeds are fixed, so the outcome repeats from run to run.
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.hi - c.lo + 1)) << "every count of the range comes up";
}

// A fixed 30 is brought down to a roll of 25 to 29 just like the high random level 75, while a
// fixed 7 stays 7.
INSTANTIATE_TEST_SUITE_P(Levels, EnemyCountTest,
                         ::testing::Values(CountCase{0, -1, 3, 4}, CountCase{6, -1, 5, 6}, CountCase{75, -1, 25, 29},
                                           CountCase{1, 30, 25, 29}, CountCase{2, 7, 7, 7}));

TEST(MissionFlowTest, StartSetsLabelCounterAndTheFirstWaveComesAfterThreeSeconds) {
    MissionTestLevel lvl(0, MissionTestLevel::fixedRow(3));
    // Cleared before the start, so the count of one below covers the lines of this start alone.
    engine::log().clear();
    lvl.start();
    EXPECT_EQ(lvl.label->text(), "Level : 1");
    EXPECT_EQ(lvl.counter->text(), "0/3");
    EXPECT_EQ(lvl.solo()->aliveEnemies, -1) << "the first counter update at enable lowers the wave counter";
    EXPECT_EQ(engine::log().countExact("Solo Mode"), 1u);
    EXPECT_EQ(lvl.world.clock().timeScale(), 1.0f);
    // The wave is due at 3 s: none at 2.95 s, two soldiers at 3.05 s. They raise the wave counter
    // from -1 to 1, not to 2.
    lvl.advance(2.95);
    EXPECT_EQ(lvl.count("Soldier"), 0u);
    lvl.advance(0.1);
    EXPECT_EQ(lvl.count("Soldier"), 2u);
    EXPECT_EQ(lvl.solo()->aliveEnemies, 1);
    // The first kill brings the wave counter to 0 and calls the next wave while one soldier still stands.
    lvl.kill();
    // kill() moves counters only and removes no object, so both soldiers of the first wave are
    // still counted beside the third.
    EXPECT_EQ(lvl.count("Soldier"), 3u);
    EXPECT_EQ(lvl.counter->text(), "1/3");
}

// Spawning closes on the call that finds fewer than two enemies left. Five go 2, 2, 1 and close on
// the third call; four go 2, 2 and need a third, empty call; a single one closes at once.
struct WaveCase {
    int enemies;
    int callsUntilClosed;
};

class WaveTest : public ::testing::TestWithParam<WaveCase> {};

TEST_P(WaveTest, WavesOfTwoAndOneClosingLine) {
    const WaveCase c = GetParam();
    // A Boss row keeps the timed first wave away, so the calls in the loop are the only source of
    // soldiers.
    MissionTestLevel lvl(0, MissionTestLevel::fixedRow(c.enemies, game::LevelType::Boss));
    lvl.start();
    engine::log().clear();
    auto* solo = lvl.solo();
    for (int i = 0; i < c.callsUntilClosed; ++i) solo->SpawnEnemy();
    EXPECT_EQ(lvl.count("Soldier"), static_cast<std::size_t>(c.enemies));
    EXPECT_TRUE(solo->allEnemiesSpawned);
    EXPECT_EQ(engine::log().countExact("Enemies Being All Spawned!"), 1u);
    // One call too many must neither spawn nor log the closing line again.
    solo->SpawnEnemy();
    EXPECT_EQ(engine::log().countExact("Enemies Being All Spawned!"), 1u);
    EXPECT_EQ(lvl.count("Soldier"), static_cast<std::size_t>(c.enemies));
}

INSTANTIATE_TEST_SUITE_P(Counts, WaveTest, ::testing::Values(WaveCase{5, 3}, WaveCase{4, 3}, WaveCase{1, 1}));

TEST(MissionFlowTest, BossAndDroidsRowsStartNoWaveOfTheirOwn) {
    for (auto type : {game::LevelType::Boss, game::LevelType::Droids}) {
        MissionTestLevel lvl(0, MissionTestLevel::fixedRow(4, type));
        lvl.start();
        // Well past the 3 s after which an ordinary row sends its first wave.
        lvl.advance(5);
        EXPECT_EQ(lvl.count("Soldier"), 0u);
    }
}

TEST(MissionFlowTest, BossDecisionByLevelId) {
    // Plays a whole one-enemy mission in a new world and returns the boss counter after the last
    // kill, so one result cannot influence the next.
    auto bossesAfterLastKill = [](int level, std::uint64_t seed) {
        MissionTestLevel lvl(level, MissionTestLevel::fixedRow(1, game::LevelType::Boss), seed);
        lvl.start();
        lvl.solo()->SpawnEnemy();
        lvl.kill();
        return lvl.hub->bossKillCount;
    };
    int sometimes = 0;
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        EXPECT_EQ(bossesAfterLastKill(0, seed), 0) << "level 0 never gets a boss";
        for (int level : {3, 6, 9}) EXPECT_EQ(bossesAfterLastKill(level, seed), 1) << level;
        // Level 4 leaves the boss to chance. Over 30 fixed seeds between 6 and 24 bosses are
        // accepted, which rules out a fixed yes or no without demanding an exact share.
        sometimes += bossesAfterLastKill(4, seed);
    }
    EXPECT_GT(sometimes, 5);
    EXPECT_LT(sometimes, 25);
}

TEST(MissionFlowTest, CompletionWaitsForDronesAndTheBoss) {
    MissionTestLevel lvl(3, MissionTestLevel::fixedRow(2, game::LevelType::Boss));
    lvl.start();
    lvl.solo()->SpawnEnemy();
    // No drone object exists here; the raised counter alone stands for one in the air. Despite
    // their names, this counter and bossKillCount hold how many are still up: they rise on arrival
    // and fall on removal.
    ++lvl.hub->flyingDroneKillCount;
    lvl.kill();
    lvl.kill();
    EXPECT_EQ(lvl.counter->text(), "2/2");
    EXPECT_EQ(lvl.hub->bossKillCount, 1) << "level 3 always calls the boss";
    EXPECT_EQ(lvl.count("Boss"), 1u);
    EXPECT_EQ(lvl.counter->color.r, 1.0f) << "a drone is still flying";
    --lvl.hub->flyingDroneKillCount;  // the drone's removal
    // Lowering a counter changes nothing on screen by itself; completion is decided again when
    // SetEnemyCounter runs.
    lvl.hub->SetEnemyCounter();
    EXPECT_NE(lvl.counter->color.r, 0.0f) << "the boss still stands";
    --lvl.hub->bossKillCount;  // the boss's death
    lvl.hub->SetEnemyCounter();
    EXPECT_EQ(lvl.counter->color.r, 0.0f);
    EXPECT_EQ(lvl.counter->color.g, 1.0f) << "complete: the counter turns green";
}

// With no enemies 0 of 0 counts as done, and level 0 never gets a boss, so nothing is left to wait
// for and the counter is green right from the start.
TEST(MissionFlowTest, EmptyFirstLevelCompletesAtOnce) {
    MissionTestLevel lvl(0, MissionTestLevel::fixedRow(0));
    lvl.start();
    EXPECT_EQ(lvl.counter->text(), "0/0");
    EXPECT_EQ(lvl.counter->color.g, 1.0f);
}

TEST(MissionFlowTest, DronesComeOnceOnEvenLevelsOutsideEnvironmentsZeroAndFour) {
    struct Case {
        int level, env;
        bool drones;
    };
    // The first case meets every condition. The others each break one: level 0 is excluded
    // although it is even, level 3 is odd, and environments 0 and 4 have no drones.
    for (const Case c : {Case{2, 1, true}, Case{0, 1, false}, Case{3, 1, false}, Case{2, 0, false}, Case{2, 4, false}}) {
        MissionTestLevel lvl(c.level, MissionTestLevel::fixedRow(8, game::LevelType::Boss, c.env));
        lvl.start();
        auto* solo = lvl.solo();
        solo->SpawnEnemy();
        // Two kills are entered directly, before the next spawn call. The call after that checks
        // that drones are not sent again, since the total stays at 2 or less.
        lvl.hub->totalKilledEnemies = 2;
        solo->SpawnEnemy();
        solo->SpawnEnemy();
        const std::size_t drones = lvl.count("Drone");
        if (c.drones) {
            EXPECT_GE(drones, 1u) << c.level << "/" << c.env;
            EXPECT_LE(drones, 2u);
            EXPECT_EQ(lvl.hub->flyingDroneKillCount, static_cast<int>(drones));
            EXPECT_TRUE(lvl.hub->isDrone);
        } else {
            EXPECT_EQ(drones, 0u) << c.level << "/" << c.env;
        }
    }
}

// Level 2 in environment 1 with two kills is the setting that brings drones above. Here the
// template is taken away before the start, and both the counter and the alert flag must stay
// untouched.
TEST(MissionFlowTest, ALevelWithoutADroneTemplateNeitherSpawnsNorWarnsOfDrones) {
    MissionTestLevel lvl(2, MissionTestLevel::fixedRow(8, game::LevelType::None, 1));
    lvl.hub->flyingDroneAI = nullptr;
    lvl.start();
    auto* solo = lvl.solo();
    solo->SpawnEnemy();
    lvl.hub->totalKilledEnemies = 2;
    solo->SpawnEnemy();
    EXPECT_EQ(lvl.hub->flyingDroneKillCount, 0);
    EXPECT_FALSE(lvl.hub->isDrone) << "no drone alert for drones that never come";
}

TEST(MissionFlowTest, KillStreakBanner) {
    MissionTestLevel lvl(0, MissionTestLevel::fixedRow(9));
    lvl.start();
    // The fourth call keeps the triple text and ends the streak, so the fifth begins a new one
    // with an empty text. The banner object stays active through that, as the second array shows.
    const char* expected[] = {"", "Double Kill", "Tripple Kill", "Tripple Kill", "", "Double Kill"};
    const bool shown[] = {false, true, true, true, true, true};
    for (int i = 0; i < 6; ++i) {
        lvl.hub->SetDoubleKillCount();
        EXPECT_EQ(lvl.streak->text(), expected[i]) << i;
        EXPECT_EQ(lvl.streak->gameObject()->activeSelf(), shown[i]) << i;
    }
}

TEST(MissionFlowTest, HeadshotsCountOnceWhileThePopUpShowsAndNeverInTeamMatch) {
    MissionTestLevel lvl(0, MissionTestLevel::fixedRow(9));
    lvl.start();
    lvl.hub->TriggerHeadshot();
    // The pop-up from the first call is still showing, so this one is not counted.
    lvl.hub->TriggerHeadshot();
    EXPECT_EQ(lvl.hub->totalHeadshot, 1);
    lvl.headshot->setActive(false);
    lvl.hub->TriggerHeadshot();
    EXPECT_EQ(lvl.hub->totalHeadshot, 2);
    lvl.headshot->setActive(false);
    // Mode 1 alone must stop the count: the pop-up was hidden just before and could not be the
    // reason.
    lvl.holder->selectedMode = 1;
    lvl.hub->TriggerHeadshot();
    EXPECT_EQ(lvl.hub->totalHeadshot, 2);
    EXPECT_FALSE(lvl.headshot->activeSelf());
}

TEST(MissionFlowTest, PlayerGoesToAStartPointAndPickupsComeOneAtATime) {
    MissionTestLevel lvl(0, MissionTestLevel::fixedRow(2));
    auto* pickupHolder = lvl.world.createObject("PickHolder");
    auto* pickup = lvl.world.createObject("Pickup", pickupHolder);
    pickup->setActive(false);
    lvl.hub->weaponPickHolder = pickupHolder;
    lvl.hub->weaponPickUp = pickup;
    lvl.start();
    const float x = lvl.hub->player->position().x;
    EXPECT_TRUE(x == 0.0f || x == 5.0f);
    auto* corpse = lvl.world.createObject("Corpse");
    corpse->setPosition({7, 0, 3});
    lvl.hub->EnablingWeaponPickUp(corpse);
    EXPECT_TRUE(pickup->activeSelf());
    // The pickup is still out, so the second corpse must not pull the holder over from x = 7 to x
    // = -4.
    corpse->setPosition({-4, 0, 0});
    lvl.hub->EnablingWeaponPickUp(corpse);
    EXPECT_FLOAT_EQ(pickupHolder->position().x, 7.0f) << "one pickup out at a time";
}

}  // namespace
