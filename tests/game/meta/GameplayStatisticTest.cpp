// GameplayStatisticTest.cpp -- first-run seeding: values, the name, once only, and the wipe.
#include <gtest/gtest.h>

#include <regex>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/SaveStore.h"
#include "game/meta/GameplayStatistic.h"

namespace {

// Checks the component that fills an empty store with starting values when it is enabled. The key
// "v1.0" marks a store as seeded, and enabling again leaves such a store alone unless isCleared is
// set, which wipes it and seeds it anew. Tests enable through seed() or by switching the object
// off and on, and no frame has to run in between.
class GameplayStatisticTest : public ::testing::Test {
protected:
    game::GameplayStatistic* seed(bool cleared = false) {
        auto* o = world.createObject("Stats");
        // Seeding runs on enabling, so the object stays off until isCleared has its value.
        o->setActive(false);
        auto* g = o->addComponent<game::GameplayStatistic>();
        g->isCleared = cleared;
        o->setActive(true);
        return g;
    }
    engine::World world;
    // Refers into world, so it must be declared after it.
    engine::SaveStore& store = world.store();
};

TEST_F(GameplayStatisticTest, EmptyStoreGetsExactlyTheFirstRunValues) {
    engine::log().clear();
    seed();
    struct IntKey {
        const char* key;
        int value;
    };
    const IntKey ints[] = {{"EquipWeapon", 17}, {"isAutoFire", 0}, {"MMT", 0}, {"isSound", 0}, {"GrenadeCounter", 3},
                           {"EquipedWeaponID", 17}, {"haveCoins", 1000}, {"LevelCount", 0}, {"Pistol_1", 1},
                           {"Carbin", 1}, {"CQ16", 0}, {"spectreM4", 0}, {"DoublePistol", 0}, {"pdr", 0},
                           {"thumper", 0}, {"HMG", 0}, {"Sniper", 0}, {"BFG", 0}, {"RPG", 0}, {"playerIconID", 3},
                           {"SelectedFlagID", 24}, {"PlayerKills", 0}, {"PlayerHeadshots", 0}, {"haveGrenades", 0},
                           {"haveHealthKit", 0}, {"isTDMT", 0}, {"PlayerKillRank", 100},
                           {"PlayerHeadshotRank", 100}, {"isTDMPlayed", 0}, {"v1.0", 1}};
    for (const auto& k : ints) {
        // A missing key also reads as 0, so the value check alone could not tell a seeded zero
        // from a key never written.
        EXPECT_TRUE(store.hasKey(k.key)) << k.key;
        EXPECT_EQ(store.getInt(k.key), k.value) << k.key;
    }
    EXPECT_FLOAT_EQ(store.getFloat("sensitivity"), 3.5f);
    EXPECT_FLOAT_EQ(store.getFloat("music"), 0.6f);
    EXPECT_FLOAT_EQ(store.getFloat("sound"), 0.5f);
    // The match results point into this string, so it needs a name and must outlive them.
    const std::string name = store.getString("PlayerName");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(name, m, std::regex("Soldier([0-9]+)"))) << name;
    const int n = std::stoi(m[1]);
    // Both ends of the range, 111 and 4563, are allowed.
    EXPECT_GE(n, 111);
    EXPECT_LE(n, 4563);
    // The four extra entries are sensitivity, music, sound and PlayerName, which makes 30 + 4 = 34
    // keys.
    EXPECT_EQ(store.entries().size(), std::size(ints) + 4) << "nothing beyond the seeded keys";
    EXPECT_EQ(engine::log().countExact("Reset"), 1u);
    // Keys the seeding leaves alone read as their absent values.
    EXPECT_EQ(store.getInt("languageID"), 0);
    EXPECT_EQ(store.getInt("MMTutorial"), 0);
    EXPECT_EQ(store.getInt("LevelCountEnv2"), 0);
    EXPECT_EQ(store.getString("LastClaimed"), "");
}

TEST_F(GameplayStatisticTest, SecondEnablingWritesNothingEvenAfterChanges) {
    auto* g = seed();
    store.setInt("haveCoins", 42);
    // Empties the store and puts back only the mark. If the mark alone decides, haveCoins stays
    // absent and reads 0; a second seeding would bring back 1000.
    store.deleteAll();
    store.setInt("v1.0", 1);
    // Taken after the test's own writes, so only writes made by enabling could raise it.
    const auto writes = store.stats().writes;
    g->gameObject()->setActive(false);
    g->gameObject()->setActive(true);
    EXPECT_EQ(store.stats().writes, writes);
    EXPECT_EQ(store.getInt("haveCoins"), 0);
}

TEST_F(GameplayStatisticTest, ClearedWipesAndReseedsOnEveryEnabling) {
    auto* g = seed(true);
    store.setInt("haveCoins", 5000);
    // A key the seeding does not know, so its absence later proves a full wipe rather than values
    // being overwritten.
    store.setInt("Unrelated", 9);
    g->gameObject()->setActive(false);
    g->gameObject()->setActive(true);
    EXPECT_EQ(store.getInt("haveCoins"), 1000);
    EXPECT_FALSE(store.hasKey("Unrelated"));
    EXPECT_EQ(store.getInt("v1.0"), 1);
}

TEST_F(GameplayStatisticTest, NameDependsOnTheSeed) {
    // Must come before seed(), because the name is drawn while the component is enabled.
    world.random().seed(7);
    seed();
    const std::string first = store.getString("PlayerName");
    engine::World other;
    other.random().seed(7);
    auto* o = other.createObject("Stats");
    // This object is already active, so adding the component seeds the store at once. The second
    // world has its own store and generator, and only the seed number is shared.
    o->addComponent<game::GameplayStatistic>();
    EXPECT_EQ(other.store().getString("PlayerName"), first) << "a run is reproducible from its seed";
}

}  // namespace
