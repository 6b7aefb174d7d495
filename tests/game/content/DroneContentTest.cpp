// DroneContentTest.cpp -- the shipped drones: templates that wake and fold through their state machines, the
// drone levels' placed wheeled drone and turret counted until they die, and the flying drone of the hub.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/ui/Text.h"
#include "game/core/GameManagerScript.h"
#include "game/core/MMStatsHolder.h"
#include "game/drones/AI.h"
#include "game/drones/AIActivator.h"
#include "game/drones/DroidDestroyer.h"
#include "game/drones/DroidHealth.h"
#include "game/drones/FlyingDroneHandlerScript.h"
#include "game/drones/GatlingWeaponAI.h"
#include "game/drones/LevelDroneCounter.h"
#include "game/drones/PatrolRoute.h"
#include "game/drones/ProjectileWeaponAI.h"
#include "game/drones/ReturnMoveController.h"
#include "game/tdm/HealthScript.h"
#include "tests/game/support/ShippedLevel.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
using game_test::ShippedLevel;

// Joins the error lines of the log, one per row, and returns an empty string if there are none.
// Comparing the result with "" makes a failing test print the errors themselves.
std::string errorLines() {
    std::string out;
    for (const engine::LogLine& l : engine::log().lines())
        if (l.level == engine::LogLevel::Error) out += l.text + "\n";
    return out;
}

// Takes each template through offline, waking, ready and back to offline. Each one gets a level of
// its own, so that drones can't react to one another or share log lines.
TEST(DroneTemplates, EachWakesThroughItsClipsAndFoldsBack) {
    for (const char* name : {"FlyingDrone", "WheeledDrone", "DroneTurret"}) {
        ShippedLevel level;
        // Cleared after the level has been built, so the error check at the end covers only what
        // the drone itself logged.
        engine::log().clear();
        engine::GameObject* tpl = level.world.templates().get(name);
        ASSERT_NE(tpl, nullptr) << name;
        engine::GameObject* d = level.world.instantiate(*tpl, {0, 50, 0}, engine::Quat::identity());
        // The search includes inactive children, since a drone may carry its brain on a part that
        // is still switched off.
        auto* brain = d->getComponentInChildren<game::AI>(true);
        ASSERT_NE(brain, nullptr) << name;
        ASSERT_NE(d->getComponent<game::DroidHealth>(), nullptr) << name;
        ASSERT_NE(d->getComponent<game::DroidHealth>()->debris, nullptr) << name;
        // Nothing but the test wakes it: no going home and folding, no sleeping far from a player.
        brain->behaviourOnLostTrack->setEnabled(false);
        brain->behaviourOnLostTrack = nullptr;
        brain->activator = nullptr;
        level.world.step(kFrame);
        EXPECT_TRUE(brain->IsOffline()) << name;
        // The wake clip takes more than one frame and less than 1.2 seconds, so readiness is
        // checked at both ends of that span. Folding is given the same 1.2 seconds.
        brain->Activate(true);
        level.world.step(kFrame);
        EXPECT_FALSE(brain->IsReady()) << name << ": the wake clip takes its time";
        level.world.advanceGameSeconds(1.2, kFrame);
        EXPECT_TRUE(brain->IsReady()) << name;
        EXPECT_NE(brain->weapon(), nullptr) << name;
        brain->Activate(false);
        level.world.advanceGameSeconds(1.2, kFrame);
        EXPECT_TRUE(brain->IsOffline()) << name;
        EXPECT_EQ(errorLines(), "") << name;
    }
}

// Builds the drone under seeds 1 to 40 and counts which weapon it ends up with. An even chance
// would give about 20 of each; asking for at least 9 leaves room for an uneven draw while still
// catching a weapon that hardly turns up.
TEST(DroneTemplates, TheFlyingDroneCarriesAGatlingOrARocketPod) {
    int gatlings = 0, pods = 0;
    for (int i = 0; i < 40; ++i) {
        ShippedLevel level;
        // The seed goes in before the drone is created, ahead of any draw that picks its weapon.
        level.world.random().seed(static_cast<std::uint64_t>(i) + 1);
        engine::GameObject* d = level.world.instantiate(*level.world.templates().get("FlyingDrone"), {0, 30, 0},
                                                        engine::Quat::identity());
        level.world.step(kFrame);
        auto* brain = d->getComponentInChildren<game::AI>(true);
        game::IWeapon* w = brain->weapon();
        // A cast of a missing weapon also gives null, so a drone without one is counted on neither
        // side and the sum below falls short of 40.
        gatlings += dynamic_cast<game::GatlingWeaponAI*>(w) != nullptr;
        pods += dynamic_cast<game::ProjectileWeaponAI*>(w) != nullptr;
    }
    EXPECT_EQ(gatlings + pods, 40);
    EXPECT_GT(gatlings, 8);
    EXPECT_GT(pods, 8);
}

// The parameter is an index into the holder's level table.
class DroneLevelTest : public ::testing::TestWithParam<int> {};

// Kills all the soldiers first and the drones afterwards, to show that the soldier count alone
// does not complete the level and that each drone lowers the hub's count by one.
TEST_P(DroneLevelTest, PlacedDronesKeepTheLevelOpenUntilBothAreDestroyed) {
    const int levelId = GetParam();
    ShippedLevel level;
    ASSERT_NE(level.addHolder(), nullptr);
    // A copy, so the row can still be read later whatever loading the scene does to the holder.
    const game::LevelStats row = level.holder->LevelsData[static_cast<std::size_t>(levelId)];
    ASSERT_EQ(row.levelType, game::LevelType::Droids);
    // The selection is written before the scene loads, because the scene's scripts set themselves
    // up from it.
    level.holder->selectedMode = 0;
    level.holder->selectedLevelID = levelId;
    level.holder->selectedEnvID = row.envID;
    ASSERT_TRUE(level.load(level.holder->envSceneName[static_cast<std::size_t>(row.envID)].c_str()));
    level.world.step(kFrame);

    auto* hub = level.world.findObjectOfType<game::GameManagerScript>();
    ASSERT_NE(hub, nullptr);
    EXPECT_NE(hub->flyingDroneAI, nullptr) << "the mission flow's flying drone";
    // Two counters and a hub count of two must agree: the level can't complete if a drone is
    // counted but not placed, and would complete too early the other way round.
    std::vector<game::LevelDroneCounter*> counters = level.world.findObjectsOfType<game::LevelDroneCounter>();
    ASSERT_EQ(counters.size(), 2u);
    EXPECT_EQ(hub->flyingDroneKillCount, 2);
    for (game::LevelDroneCounter* c : counters) {
        engine::GameObject* d = c->drone.get();
        ASSERT_NE(d, nullptr);
        // A drone is placed in one of two ways. Either its parent holds the activator and the
        // drone is switched off until woken, or the drone is active and carries the activator
        // among its own children.
        const bool asleep = d->parent()->getComponent<game::AIActivator>() != nullptr;
        EXPECT_EQ(asleep, !d->activeSelf()) << "asleep under its activator, or awake carrying it";
        if (!asleep) {
            EXPECT_NE(d->getComponentInChildren<game::AIActivator>(true), nullptr);
        }
        // Only the wheeled drone must have a route. It takes at least two points to give it
        // somewhere to go.
        if (auto* ret = d->getComponentInChildren<game::ReturnMoveController>(true)) {
            if (d->name() == "WheeledDrone") {
                ASSERT_NE(ret->patrolRoute, nullptr);
                EXPECT_GE(ret->patrolRoute->points.size(), 2u);
            }
        }
    }

    // Every soldier down: the drones still stand, so the level stays open.
    auto soldiers = [&] {
        // Collects the soldiers before they are hurt, so the world is not changed while its
        // objects are being walked. Companions, inactive objects and the dead are left out, and
        // each call looks again because new soldiers keep arriving.
        std::vector<game::HealthScript*> out;
        level.world.forEachObject([&](engine::GameObject& o) {
            auto* h = o.getComponent<game::HealthScript>();
            if (h && o.activeInHierarchy() && h->health > 0 && !h->isCompanion) out.push_back(h);
        });
        return out;
    };
    // Kills whoever is there, then waits a second for the next ones. The guard ends the loop after
    // 200 rounds if soldiers stop coming, and the check below then reports the shortfall.
    for (int guard = 0; guard < 200 && hub->totalKilledEnemies < row.enemiesInLevel; ++guard) {
        for (game::HealthScript* h : soldiers()) h->Damage(100000.0f);
        level.world.advanceGameSeconds(1.0, kFrame);
    }
    ASSERT_EQ(hub->totalKilledEnemies, row.enemiesInLevel);
    level.world.advanceGameSeconds(1.0, kFrame);
    EXPECT_EQ(hub->flyingDroneKillCount, 2);
    EXPECT_EQ(engine::log().countContaining("ShowMissionCompleteScreen"), 0u);
    // A green enemy counter is the sign of a completed mission. It must not show yet, and the same
    // colour is demanded once both drones are gone.
    const bool completeBefore = hub->enemiesCounter && hub->enemiesCounter->color == engine::Color{0, 1, 0, 1};
    EXPECT_FALSE(completeBefore);

    // Each drone's death leaves a burning wreck and lowers the count once.
    for (std::size_t i = 0; i < counters.size(); ++i) {
        engine::GameObject* d = counters[i]->drone.get();
        auto* health = d->getComponent<game::DroidHealth>();
        // The drone is marked dead and its death handler called directly, so no shot has to hit
        // it. With two drones the count expected afterwards is 2 - 1 - 0 = 1 and then 2 - 1 - 1 =
        // 0.
        health->health = 0;
        health->dead = true;
        health->OnDeath();
        level.world.advanceGameSeconds(0.5, kFrame);
        EXPECT_EQ(hub->flyingDroneKillCount, static_cast<int>(counters.size() - 1 - i));
        EXPECT_FALSE(level.world.findObjectsOfType<game::DroidDestroyer>().empty()) << "its wreck";
    }
    level.world.advanceGameSeconds(1.0, kFrame);
    EXPECT_EQ(hub->flyingDroneKillCount, 0);
    ASSERT_NE(hub->enemiesCounter, nullptr);
    EXPECT_EQ(hub->enemiesCounter->color, (engine::Color{0, 1, 0, 1})) << "the mission is complete";
    EXPECT_EQ(errorLines(), "");
}

// These rows must be of the Droids type, which the test asserts before it loads anything.
INSTANTIATE_TEST_SUITE_P(DroneRows, DroneLevelTest, ::testing::Values(14, 20, 26, 32),
                         [](const ::testing::TestParamInfo<int>& p) { return "Level" + std::to_string(p.param); });

}  // namespace
