// SavedStateTest.cpp -- saved counters saturate instead of wrapping, and out-of-range saved values are
// clamped with a warning; an unknown saved weapon falls back to the first-run one.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/store/SaveStore.h"
#include "game/meta/GameplayStatistic.h"
#include "game/meta/SavedState.h"
#include "game/player/weaponselector.h"

namespace {

// Checks how saved counters behave at and past the limits of int, and what happens to saved values
// that make no sense. A table drives the two saturating operations first; the counter tests then
// write raw values into a fresh world's store, run the game function or component, and read the
// store back. The weapon test takes the longest route, through a loaded player template and one
// world step. No test shares a store with another, since each builds its own world.
struct SumCase {
    int a, b, sum, product;
};

class SaturatingTest : public ::testing::TestWithParam<SumCase> {};

TEST_P(SaturatingTest, HoldsAtTheEndsOfInt) {
    EXPECT_EQ(game::saturatingAdd(GetParam().a, GetParam().b), GetParam().sum);
    EXPECT_EQ(game::saturatingMul(GetParam().a, GetParam().b), GetParam().product);
}

// The first two rows stay in range; the others have at least one result past an end of int.
// INT_MIN times -1 would be INT_MAX + 1, so it becomes INT_MAX, and 2^20 times 2^20 is 2^40 while
// the sum 2^21 still fits.
INSTANTIATE_TEST_SUITE_P(Table, SaturatingTest,
                         ::testing::Values(SumCase{2, 3, 5, 6}, SumCase{-4, 3, -1, -12},
                                           SumCase{INT_MAX, 2398, INT_MAX, INT_MAX},
                                           SumCase{INT_MAX, 1, INT_MAX, INT_MAX},
                                           SumCase{INT_MIN, -1, INT_MIN, INT_MAX},
                                           SumCase{1 << 20, 1 << 20, 1 << 21, INT_MAX},
                                           SumCase{-(1 << 20), 1 << 20, 0, INT_MIN}));

TEST(SavedCounters, APayoutOnAFullWalletStaysAtTheLimit) {
    engine::World world;
    world.store().setInt("haveCoins", INT_MAX);
    EXPECT_EQ(game::addToSavedCounter(world.store(), "haveCoins", 2398), INT_MAX);
    EXPECT_EQ(world.store().getInt("haveCoins"), INT_MAX);
    world.store().setInt("PlayerKills", INT_MAX);
    game::addToSavedCounter(world.store(), "PlayerKills", 1);
    EXPECT_EQ(world.store().getInt("PlayerKills"), INT_MAX);
    // Adding only saturates and does not lift a negative counter to zero: INT_MIN + 3 - 5000 stops
    // at INT_MIN.
    world.store().setInt("haveCoins", INT_MIN + 3);
    EXPECT_EQ(game::addToSavedCounter(world.store(), "haveCoins", -5000), INT_MIN);
}

struct StoredCase {
    const char* key;
    int stored;
    int read;
};

TEST(SavedCounters, OutOfRangeValuesAreClampedWithAWarning) {
    // Four rows differ between stored and read, which is the count expected below. kCounterMax
    // itself is allowed; INT_MAX is above it.
    const StoredCase cases[] = {
        {"haveCoins", -2147481249, 0}, {"PlayerKills", -1, 0}, {"PlayerHeadshots", INT_MAX, game::kCounterMax},
        {"haveGrenades", 5, 5},        {"LevelCount", 12, 12}, {"LevelCountEnv3", -7, 0},
        {"haveHealthKit", game::kCounterMax, game::kCounterMax},
        {"isSound", -1, -1},  // a setting, not a counter: left alone
    };
    engine::World world;
    for (const StoredCase& c : cases) world.store().setInt(c.key, c.stored);
    engine::log().clear();
    EXPECT_EQ(game::checkSavedCounters(world.store()), 4);
    for (const StoredCase& c : cases) {
        EXPECT_EQ(world.store().getInt(c.key), c.read) << c.key;
        // The text up to "is " keeps LevelCount from matching a warning about LevelCountEnv3.
        const bool warned = engine::log().countContaining("saved " + std::string(c.key) + " is ") == 1;
        EXPECT_EQ(warned, c.stored != c.read) << c.key;
    }
    EXPECT_EQ(game::checkSavedCounters(world.store()), 0) << "clamped values are saved";
}

TEST(SavedCounters, TheMenuChecksASeededStore) {
    engine::World world;
    world.store().setInt("v1.0", 1);
    world.store().setInt("haveCoins", -40);
    auto* o = world.createObject("Stats");
    o->addComponent<game::GameplayStatistic>();
    world.step(1.0 / 60.0);
    // Zero shows clamping; first-run seeding would have left 1000 coins.
    EXPECT_EQ(world.store().getInt("haveCoins"), 0);
}

TEST(SavedWeapon, AnUnknownSavedWeaponFallsBackToTheFirstRunOne) {
    for (const int saved : {-1, 60, 2147483647}) {
        SCOPED_TRACE(saved);
        engine::World world;
        world.setContentDir(FPS_CONTENT_DIR);
        world.store().setInt("EquipedWeaponID", saved);
        engine::log().clear();
        std::string error;
        engine::GameObject* tpl = world.templates().get("Player", &error);
        ASSERT_NE(tpl, nullptr) << error;
        engine::GameObject* player = world.instantiate(*tpl, engine::Vec3{0, 0, 0}, engine::Quat::identity());
        // The step lets the player's components read the saved ID, so it must come after the store
        // is set.
        world.step(1.0 / 60.0);
        auto* selector = player->getComponentInChildren<game::weaponselector>();
        ASSERT_NE(selector, nullptr);
        EXPECT_EQ(selector->currentweapon, game::kFirstRunWeapon);
        EXPECT_EQ(world.store().getInt("EquipedWeaponID"), game::kFirstRunWeapon);
        EXPECT_EQ(engine::log().countContaining("saved EquipedWeaponID " + std::to_string(saved)), 1u);
    }
}

}  // namespace
