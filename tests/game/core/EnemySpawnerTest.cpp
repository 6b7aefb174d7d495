// EnemySpawnerTest.cpp -- one-shot spawn points: delay, kind, idle behaviour, kill-based start, health.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/TemplateLibrary.h"
#include "game/core/EnemySpawner.h"
#include "game/core/GameManagerScript.h"
#include "game/tdm/HealthScript.h"
#include "platform/ai/AiBrain.h"

namespace {

constexpr double kFrame = engine::kDefaultFrameTime;
using platform::ai::AiIdleBehaviour;

// A small level with a hub and five enemy templates, built anew for each case because spawners can
// change the templates. The order of the templates is their index in the hub's list, and tests
// rely on it: 2 is Assault, 4 is Rifle.
struct SpawnLevel {
    engine::World world;
    game::GameManagerScript* hub = nullptr;
    std::vector<engine::GameObject*> templates;

    // The seed is set before anything else happens in the world, so a test can repeat or vary the
    // random draws by its number.
    explicit SpawnLevel(std::uint64_t seed = 3) {
        world.random().seed(seed);
        // The instance is static and outlives a level, so the value left by the previous one is
        // cleared before a new hub is built.
        game::GameManagerScript::Instance = nullptr;
        auto* hubObject = world.createObject("Hub");
        // Must come before addComponent, so that the hub component is never added to an active
        // object.
        hubObject->setActive(false);
        hub = hubObject->addComponent<game::GameManagerScript>();
        // The hub is never switched on here (its level start is not under test), so it is reached by its
        // static instance.
        game::GameManagerScript::Instance = hub;
        // The names go into the hub list in this order. The library key gets a "Spawn" prefix
        // while the object keeps the bare name, which is what count() and find() look for.
        for (const char* name : {"Pistol", "Shotgun", "Assault", "Boss", "Rifle"}) {
            auto tpl = std::make_unique<engine::GameObject>(name);
            tpl->addComponent<game::HealthScript>();
            // Starts at Wander so that a switch to Patrol or Search is visible, and so that an
            // untouched template can be recognised.
            tpl->addComponent<platform::ai::AiBrain>()->idleBehaviour = AiIdleBehaviour::Wander;
            // Ownership moves to the world's library. The level keeps plain pointers, valid as
            // long as the world holds the templates.
            templates.push_back(world.templates().add(std::string("Spawn") + name, std::move(tpl)));
            hub->Enemies.emplace_back(templates.back());
        }
    }
    // The spawner is built switched off, set up by `setup`, then switched on as a scene would.
    template <class F>
    game::EnemySpawner* spawner(F&& setup) {
        auto* o = world.createObject("Spawner");
        o->setPosition({5, 0, 7});
        // Switched off before the component is added, so the fields written by setup are in place
        // when the spawner is first enabled.
        o->setActive(false);
        auto* s = o->addComponent<game::EnemySpawner>();
        setup(*s);
        o->setActive(true);
        return s;
    }
    // Counts exact names among objects active in the hierarchy; each match adds 1 through the
    // bool.
    std::size_t count(const std::string& name) {
        std::size_t n = 0;
        world.forEachObject([&](engine::GameObject& o) { n += o.name() == name && o.activeInHierarchy(); });
        return n;
    }
    // Returns the first object of that name, active or not, and null if there is none.
    engine::GameObject* find(const std::string& name) {
        engine::GameObject* found = nullptr;
        world.forEachObject([&](engine::GameObject& o) {
            if (!found && o.name() == name) found = &o;
        });
        return found;
    }
    void advance(double s) { world.advanceGameSeconds(s, kFrame); }
};

struct DelayCase {
    float authored;
    double expected;
};

class SpawnDelayTest : public ::testing::TestWithParam<DelayCase> {};

// Probes 0.05 seconds on either side of the expected moment. For an expected 3, nothing may exist
// at 2.95 and one enemy must exist at 3.05, at the spawner's own position.
TEST_P(SpawnDelayTest, WaitsThenSpawnsOnceAndSwitchesOff) {
    const DelayCase c = GetParam();
    SpawnLevel lvl;
    auto* s = lvl.spawner([&](game::EnemySpawner& sp) {
        sp.spawnTime = c.authored;
        sp.isPistol = true;
    });
    lvl.advance(c.expected - 0.05);
    EXPECT_EQ(lvl.count("Pistol"), 0u);
    EXPECT_TRUE(s->gameObject()->activeSelf());
    lvl.advance(0.1);
    EXPECT_EQ(lvl.count("Pistol"), 1u);
    EXPECT_FALSE(s->gameObject()->activeSelf());
    EXPECT_EQ(lvl.find("Pistol")->position(), (engine::Vec3{5, 0, 7}));
    // Runs past a whole further delay, so a spawner that started its wait again would show a
    // second enemy.
    lvl.advance(c.expected + 1);
    EXPECT_EQ(lvl.count("Pistol"), 1u);
}

// The cases sit around a limit of 50: 50 itself is kept, while 50.5 and 60 are replaced by a wait
// of 3 seconds.
INSTANTIATE_TEST_SUITE_P(Delays, SpawnDelayTest,
                         ::testing::Values(DelayCase{60, 3}, DelayCase{50, 50}, DelayCase{50.5f, 3},
                                           DelayCase{1, 1}));

struct KindCase {
    bool pistol, shotgun, assault, boss, rifle;
    const char* expected;
};

class SpawnKindTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(SpawnKindTest, FirstFlagInOrderPicksTheTemplate) {
    const KindCase c = GetParam();
    SpawnLevel lvl;
    // Has neither health nor brain component, so the case without flags also covers spawning a
    // bare object.
    auto authored = std::make_unique<engine::GameObject>("Authored");
    engine::GameObject* authoredTpl = lvl.world.templates().add("SpawnAuthored", std::move(authored));
    auto* s = lvl.spawner([&](game::EnemySpawner& sp) {
        sp.enemyPrefab = authoredTpl;
        sp.isPistol = c.pistol;
        sp.isShotgun = c.shotgun;
        sp.isAssault = c.assault;
        sp.isBoss = c.boss;
        sp.isRifle = c.rifle;
    });
    lvl.advance(0.1);
    EXPECT_EQ(lvl.count(c.expected), 1u);
    // The chosen template replaces the authored one in the spawner's field; with no flag set, the
    // authored one stays.
    EXPECT_EQ(s->enemyPrefab->name(), c.expected);
}

// Neighbouring pairs fix the order of precedence as assault, pistol, shotgun, boss, rifle, which
// differs from the order of the struct's fields. With pistol and assault both set, Assault is
// spawned.
INSTANTIATE_TEST_SUITE_P(Kinds, SpawnKindTest,
                         ::testing::Values(KindCase{true, false, true, false, false, "Assault"},
                                           KindCase{true, true, false, false, false, "Pistol"},
                                           KindCase{false, true, false, true, false, "Shotgun"},
                                           KindCase{false, false, false, true, true, "Boss"},
                                           KindCase{false, false, false, false, true, "Rifle"},
                                           KindCase{false, false, false, false, false, "Authored"}));

struct IdleCase {
    bool patrol, search, wander;
    AiIdleBehaviour expected;
};

class SpawnIdleTest : public ::testing::TestWithParam<IdleCase> {};

TEST_P(SpawnIdleTest, FirstIdleFlagIsSetOnTheTemplateItself) {
    const IdleCase c = GetParam();
    SpawnLevel lvl;
    lvl.spawner([&](game::EnemySpawner& sp) {
        sp.isAssault = true;
        sp.isPatrol = c.patrol;
        sp.isSearch = c.search;
        sp.isWander = c.wander;
    });
    lvl.advance(0.1);
    // Index 2 is Assault, the kind chosen above. The behaviour is written to the shared template,
    // and the next check sees the spawned enemy carry it too.
    EXPECT_EQ(lvl.templates[2]->getComponent<platform::ai::AiBrain>()->idleBehaviour, c.expected);
    EXPECT_EQ(lvl.find("Assault")->getComponent<platform::ai::AiBrain>()->idleBehaviour, c.expected);
}

// Patrol wins over search and search over wander. With no flag the template keeps the Wander it
// was built with.
INSTANTIATE_TEST_SUITE_P(Idle, SpawnIdleTest,
                         ::testing::Values(IdleCase{true, true, false, AiIdleBehaviour::Patrol},
                                           IdleCase{false, true, true, AiIdleBehaviour::Search},
                                           IdleCase{false, false, true, AiIdleBehaviour::Wander},
                                           IdleCase{false, false, false, AiIdleBehaviour::Wander}));

// The assault and patrol flags are set on purpose, to show that the random choice overrides both.
TEST(EnemySpawnerTest, RandomKindIsPistolOrShotgunAndLeavesTemplateAndIdleAlone) {
    std::set<std::string> kinds;
    // Several seeds are needed because one level gives only one draw; the final check wants both
    // kinds to have turned up.
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        SpawnLevel lvl(seed);
        auto* s = lvl.spawner([&](game::EnemySpawner& sp) {
            sp.isRandom = true;
            sp.isAssault = true;
            sp.isPatrol = true;
        });
        lvl.advance(0.1);
        EXPECT_FALSE(s->enemyPrefab);
        EXPECT_EQ(lvl.count("Pistol") + lvl.count("Shotgun"), 1u);
        kinds.insert(lvl.count("Pistol") ? "Pistol" : "Shotgun");
        for (auto* t : lvl.templates)
            EXPECT_EQ(t->getComponent<platform::ai::AiBrain>()->idleBehaviour, AiIdleBehaviour::Wander);
    }
    EXPECT_EQ(kinds.size(), 2u);
}

TEST(EnemySpawnerTest, KillBasedSpawnerWaitsForTheCount) {
    SpawnLevel lvl;
    auto* s = lvl.spawner([&](game::EnemySpawner& sp) {
        sp.isKillBaseEnabler = true;
        sp.spawnAfterNoOfKills = 2;
        sp.spawnTime = 1;
        sp.isRifle = true;
    });
    // Five seconds is well beyond the spawn time of 1, so elapsed time alone must not start this
    // spawner.
    lvl.advance(5);
    EXPECT_EQ(lvl.count("Rifle"), 0u);
    EXPECT_FALSE(s->isOnce);
    lvl.hub->totalKilledEnemies = 2;
    // The count is compared during a frame, so one step is needed before isOnce can change. The
    // delay runs from here, not from the enabling, hence the further 1.1 seconds.
    lvl.world.step(kFrame);
    EXPECT_TRUE(s->isOnce);
    lvl.advance(1.1);
    EXPECT_EQ(lvl.count("Rifle"), 1u);
}

TEST(EnemySpawnerTest, KillBasedSpawnerWithZeroKillsStartsOnItsFirstFrame) {
    SpawnLevel lvl;
    auto* s = lvl.spawner([&](game::EnemySpawner& sp) {
        sp.isKillBaseEnabler = true;
        sp.spawnAfterNoOfKills = 0;
        sp.isPistol = true;
    });
    EXPECT_FALSE(s->isOnce) << "not started by the enabling";
    lvl.world.step(kFrame);
    EXPECT_TRUE(s->isOnce);
    // The first step only starts the spawner; the enemy is checked after a second one.
    lvl.world.step(kFrame);
    EXPECT_EQ(lvl.count("Pistol"), 1u);
}

// Whole-number health from 250 to 399 is drawn when the field is left alone, and the spawner
// stores the same value it gives the enemy. An authored 200 is the lowest value that is kept.
TEST(EnemySpawnerTest, HealthBelow200IsDrawnOnceAndAuthoredHighHealthIsKept) {
    std::set<int> seen;
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        SpawnLevel lvl(seed);
        auto* s = lvl.spawner([&](game::EnemySpawner& sp) { sp.isPistol = true; });
        lvl.advance(0.1);
        const float h = lvl.find("Pistol")->getComponent<game::HealthScript>()->health;
        EXPECT_EQ(h, s->health);
        EXPECT_GE(h, 250);
        EXPECT_LT(h, 400);
        // The cast drops any fraction, so a value such as 312.5 would come back as 312 and fail.
        EXPECT_EQ(h, static_cast<float>(static_cast<int>(h)));
        seen.insert(static_cast<int>(h));
    }
    // More than 20 different values in 60 seeds shows that the draw really varies.
    EXPECT_GT(seen.size(), 20u);
    SpawnLevel lvl;
    lvl.spawner([&](game::EnemySpawner& sp) {
        sp.isBoss = true;
        sp.health = 200;
    });
    lvl.advance(0.1);
    EXPECT_EQ(lvl.find("Boss")->getComponent<game::HealthScript>()->health, 200);
}

TEST(EnemySpawnerTest, IndexBeyondTheHubListIsAnAuthoringErrorAndSpawnsNothing) {
    SpawnLevel lvl;
    // Leaves indices 0 and 1, Pistol and Shotgun, so the rifle's index 4 is past the end.
    lvl.hub->Enemies.resize(2);
    // The log is reached through a global function and may hold earlier messages, so it is emptied
    // before the exact count below.
    engine::log().clear();
    auto* s = lvl.spawner([&](game::EnemySpawner& sp) { sp.isRifle = true; });
    lvl.advance(0.1);
    EXPECT_EQ(lvl.count("Rifle"), 0u);
    // Unlike after a successful spawn, the spawner stays switched on.
    EXPECT_TRUE(s->gameObject()->activeSelf());
    EXPECT_EQ(engine::log().countExact("EnemySpawner Spawner: no enemy template at index 4"), 1u);
}

}  // namespace
