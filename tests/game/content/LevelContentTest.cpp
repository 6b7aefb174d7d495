// LevelContentTest.cpp -- every shipped environment scene loads clean and has what the mission flow relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/ui/UiRect.h"
#include "game/core/EnemySpawner.h"
#include "game/core/EnemySpawningPointDetector.h"
#include "game/core/EnemyWrapperScript.h"
#include "game/core/GameManagerScript.h"
#include "game/core/LevelHandlerScript.h"
#include "game/core/LevelPlacemenetManager.h"
#include "game/core/MMStatsHolder.h"
#include "game/core/PlayarWaterDeathScript.h"
#include "game/core/SoloModeHandlerScript.h"
#include "game/core/TimeManagerScript.h"
#include "game/player/PlayerPickUpItemScript.h"
#include "game/player/playercontroller.h"
#include "game/player/raycastfire.h"
#include "game/player/weaponselector.h"
#include "game/tdm/HealthScript.h"
#include "tests/support/ShippedLevel.h"

namespace {

constexpr double kFrame = engine::kDefaultFrameTime;
// The layer that marks an object as a spawn point. The tests below find the points by it and not
// by name.
constexpr int kSpawnPointLayer = 26;
// The hub's per-environment lists and the holder's scene names must all have this length, as they
// are indexed by environment id.
constexpr int kEnvironments = 5;

// A scene name and the id under which the hub and the holder know it.
struct Environment {
    const char* scene;
    int id;
};

// Ids run from 0 without gaps. The campaign table test checks that the holder gives the same scene
// for each id, so a change here needs the same change in the content.
const Environment kEnvironmentsTable[] = {
    {"EnvWarehouse", 0}, {"EnvCity", 1}, {"EnvDesert", 2}, {"EnvSnow", 3}, {"EnvDocks", 4},
};

// Error lines of the run.
std::string errorLines() {
    // Empty when nothing went wrong. Tests compare this with "" so that a failure shows the text
    // of the errors.
    std::string out;
    for (const engine::LogLine& l : engine::log().lines())
        if (l.level == engine::LogLevel::Error) out += l.text + "\n";
    return out;
}

using game_test::ShippedLevel;

// The first mission level the table sends to `env`.
int firstLevelOf(const game::MMStatsHolder& holder, int env) {
    for (std::size_t i = 0; i < holder.LevelsData.size(); ++i)
        if (holder.LevelsData[i].envID == env) return static_cast<int>(i);
    // No level uses this environment; the caller asserts on it before using the result as an
    // index.
    return -1;
}

// Runs each test once for each row of the environment table, under the scene's name.
class LevelContentTest : public ::testing::TestWithParam<Environment> {};

// Loads the first mission of the environment and checks what the hub, the mission controller and
// the HUD have found and wired up. No frame is stepped, so all of this has to be in place when the
// load returns.
TEST_P(LevelContentTest, LoadsCleanInMissionModeAndSwitchesOnItsMissionHolder) {
    const Environment env = GetParam();
    ShippedLevel level;
    ASSERT_NE(level.addHolder(), nullptr);
    // The level is looked up in the table rather than written here, so the campaign can be
    // rearranged without touching this test.
    const int levelId = firstLevelOf(*level.holder, env.id);
    ASSERT_GE(levelId, 0) << "no mission level plays in " << env.scene;
    level.holder->selectedMode = 0;
    level.holder->selectedLevelID = levelId;
    ASSERT_TRUE(level.load(env.scene));
    EXPECT_EQ(errorLines(), "");

    // These objects are looked up by tag. With none the lookup fails, and with two it would be
    // unclear which one is meant.
    for (const char* tag : {"BGSource", "SFXSource", "EnemyContainer"})
        EXPECT_EQ(level.world.findAllWithTag(tag).size(), 1u) << tag;

    auto* hub = level.world.findObjectOfType<game::GameManagerScript>();
    ASSERT_NE(hub, nullptr);
    ASSERT_EQ(hub->levelPlacementHolder.size(), static_cast<std::size_t>(kEnvironments));
    ASSERT_EQ(hub->TDMEnvDataHolde.size(), static_cast<std::size_t>(kEnvironments));
    // The sizes are asserted first because the environment's id is used here as an index.
    engine::GameObject* missionHolder = hub->levelPlacementHolder[static_cast<std::size_t>(env.id)].get();
    ASSERT_NE(missionHolder, nullptr);
    EXPECT_TRUE(missionHolder->activeSelf()) << "the hub switches the environment's holder on";
    EXPECT_NE(hub->TDMManager.get(), nullptr);
    ASSERT_EQ(hub->Enemies.size(), 5u);
    for (auto& e : hub->Enemies) EXPECT_NE(e.get(), nullptr);
    EXPECT_NE(hub->bossAI.get(), nullptr);
    EXPECT_GT(hub->totalInLevelEnemy, 0) << "the hub copied the controller's enemy count";

    // This search skips inactive objects, so finding the controller already shows that its holder
    // is on. The root check then makes sure that it belongs to this environment and not to another
    // one's holder.
    auto* solo = level.world.findObjectOfType<game::SoloModeHandlerScript>();
    ASSERT_NE(solo, nullptr);
    EXPECT_EQ(solo->gameObject()->root(), missionHolder);
    ASSERT_NE(solo->PSpawnHolder.get(), nullptr);
    ASSERT_NE(solo->SSpawnHolder.get(), nullptr);
    EXPECT_GE(solo->PSpawnHolder->childCount(), 4u);
    EXPECT_GE(solo->SSpawnHolder->childCount(), 6u);

    // The controller put the player on one of the starts.
    ASSERT_NE(hub->player.get(), nullptr);
    EXPECT_TRUE(hub->player->compareTag("Player"));
    // The start is one of several, so each is tried. A distance below 0.001 asks for the very spot
    // and not merely somewhere near it.
    bool onAStart = false;
    for (std::size_t i = 0; i < solo->PSpawnHolder->childCount(); ++i)
        onAStart |= (solo->PSpawnHolder->child(i)->position() - hub->player->position()).length() < 1e-3f;
    EXPECT_TRUE(onAStart);

    // Both parts are needed: the layer is what marks the point, and a trigger collider does not
    // block those who walk through it.
    const int spawnPoints = level.count([](engine::GameObject& o) {
        auto* c = o.getComponent<engine::Collider>();
        return o.layer() == kSpawnPointLayer && c && c->isTrigger;
    });
    EXPECT_GE(spawnPoints, 12);
    // Twelve or more points may exist, but only those within 50 of the detector can be handed to a
    // wave. Eight of them must be in reach on arrival.
    auto* detector = level.world.findObjectOfType<game::EnemySpawningPointDetector>();
    ASSERT_NE(detector, nullptr);
    EXPECT_FLOAT_EQ(detector->radius, 50.0f);
    EXPECT_GE(detector->surroundingEnemies.size(), 8u) << "most spawn points lie within the detector's reach";

    // The weapon wheel draws under the HUD's canvas and the cross-hair hides while aiming down the sights.
    auto* selector = level.world.findObjectOfType<game::weaponselector>();
    ASSERT_NE(selector, nullptr);
    EXPECT_NE(selector->mycanvas.get(), nullptr);
    EXPECT_NE(selector->AIM.get(), nullptr);

    auto* time = level.world.findObjectOfType<game::TimeManagerScript>();
    ASSERT_NE(time, nullptr);
    EXPECT_FLOAT_EQ(time->slowDownFactor, 0.05f);
    EXPECT_FLOAT_EQ(time->slowDownLength, 2.0f);
    EXPECT_TRUE(time->isTime);
}

// Walks a chain from each start to the next, then checks that each spawn and fallback point lies
// on the mesh and leads to the first start.
TEST_P(LevelContentTest, NavmeshJoinsThePlayerStartsAndCarriesEverySpawnPoint) {
    const Environment env = GetParam();
    ShippedLevel level;
    // Mode 2 is played by environment id, so no mission level has to be found for the scene.
    ASSERT_TRUE(level.loadIn(2, env.id, env.scene));
    auto* nav = level.world.findSystem<engine::NavigationSystem>();
    ASSERT_NE(nav, nullptr);
    // Without a mesh each path query below would fail for the same cause, so the test stops here
    // and prints the reason once.
    ASSERT_NE(nav->navMesh(), nullptr) << nav->lastError();

    auto* solo = level.world.findObjectOfType<game::SoloModeHandlerScript>();
    ASSERT_NE(solo, nullptr);
    std::vector<engine::Vec3> starts;
    for (std::size_t i = 0; i < solo->PSpawnHolder->childCount(); ++i)
        starts.push_back(solo->PSpawnHolder->child(i)->position());
    std::vector<engine::Vec3> corners;
    // Checking neighbours is enough: if 0 reaches 1 and 1 reaches 2, all three are joined. Writing
    // i + 1 < size also keeps an empty list from wrapping round to a huge index.
    for (std::size_t i = 0; i + 1 < starts.size(); ++i)
        EXPECT_EQ(nav->findPath(starts[i], starts[i + 1], corners), engine::NavPathStatus::Complete)
            << env.scene << ": start " << i << " to start " << i + 1;

    // Soldiers appear on spawn and fallback points and must be able to walk from there to the player.
    std::vector<engine::GameObject*> points;
    // Fallback points are children of the controller's holder and are taken by position in the
    // tree, while the ordinary spawn points are found by their layer.
    for (std::size_t i = 0; i < solo->SSpawnHolder->childCount(); ++i) points.push_back(solo->SSpawnHolder->child(i));
    level.world.forEachObject([&](engine::GameObject& o) {
        if (o.layer() == kSpawnPointLayer) points.push_back(&o);
    });
    for (engine::GameObject* p : points) {
        // The mesh need not pass exactly through the point, but it must come within 0.6 of it.
        // Testing against the first start alone is enough, since the chain above joined the others
        // to it.
        EXPECT_TRUE(nav->samplePosition(p->position(), 0.6f).has_value()) << env.scene << ": " << p->path();
        EXPECT_TRUE(nav->isReachable(p->position(), starts[0])) << env.scene << ": " << p->path();
    }
}

// Soldiers walk out of the spawn points' trigger boxes and often fight beside them: a bullet crossing one must
// fly on to what is behind it.
TEST_P(LevelContentTest, ThePlayersShotsPassThroughSpawnPointBoxes) {
    // Fires a ray with the gun's own mask through each active spawn box, so a change to either the
    // mask or the layer of the boxes shows up here.
    const Environment env = GetParam();
    ShippedLevel level;
    ASSERT_TRUE(level.loadIn(2, env.id, env.scene));
    // Inactive objects are included, since the gun may hang on a weapon that is not in hand when
    // the level opens.
    auto* gun = level.world.findObjectOfType<game::raycastfire>(true);
    ASSERT_NE(gun, nullptr);
    auto* physics = level.world.findSystem<engine::PhysicsWorld>();
    ASSERT_NE(physics, nullptr);
    level.world.step(kFrame);  // colliders join the physics world on their first frame
    int points = 0;
    level.world.forEachObject([&](engine::GameObject& o) {
        if (o.layer() != kSpawnPointLayer || !o.activeInHierarchy()) return;
        ++points;
        // Across the box at chest height, starting just outside it.
        const engine::Vec3 from = o.position() + engine::Vec3(0, 1, -0.9f);
        // Runs from 0.9 before the centre to 0.9 behind it, 1.8 in all. The start lies outside
        // because a ray that begins within a collider may not report it.
        const auto hit = physics->raycast(from, engine::Vec3(0, 0, 1), 1.8f, static_cast<std::uint32_t>(gun->mask));
        // Hitting nothing, or hitting something else in the way, is fine; only a hit on the spawn
        // point itself counts as a failure.
        EXPECT_FALSE(hit && hit->gameObject && hit->gameObject->layer() == kSpawnPointLayer)
            << env.scene << ": " << o.path();
    });
    // Guards against passing without having tested anything: if no active point were found, the
    // check inside the loop would never run.
    EXPECT_GT(points, 0) << env.scene;
}

// The counterpart of the mission test: in mode 1 the match manager and the environment's match
// data are on, and the mission holder is off.
TEST_P(LevelContentTest, TeamMatchLeavesTheMissionHolderOff) {
    const Environment env = GetParam();
    ShippedLevel level;
    ASSERT_TRUE(level.loadIn(1, env.id, env.scene));
    EXPECT_EQ(errorLines(), "");
    auto* hub = level.world.findObjectOfType<game::GameManagerScript>();
    ASSERT_NE(hub, nullptr);
    EXPECT_FALSE(hub->levelPlacementHolder[static_cast<std::size_t>(env.id)]->activeSelf());
    EXPECT_TRUE(hub->TDMManager->activeSelf());
    EXPECT_TRUE(hub->TDMEnvDataHolde[static_cast<std::size_t>(env.id)]->activeSelf());
    // The controller is missing from a search of active objects but turns up when inactive ones
    // are included: it is in the scene, merely switched off with its holder.
    EXPECT_EQ(level.world.findObjectOfType<game::SoloModeHandlerScript>(), nullptr);
    EXPECT_NE(level.world.findObjectOfType<game::SoloModeHandlerScript>(true), nullptr);
}

// Lets just over three seconds pass, long enough for the first wave and too short for another, and
// checks the controller's books.
TEST_P(LevelContentTest, FirstWaveOfTwoArrivesOnSpawnPoints) {
    const Environment env = GetParam();
    ShippedLevel level;
    ASSERT_TRUE(level.loadIn(2, env.id, env.scene));
    auto* solo = level.world.findObjectOfType<game::SoloModeHandlerScript>();
    ASSERT_NE(solo, nullptr);
    // Read before time passes, as the full count from which the wave of two is taken.
    const int total = solo->enemiesInSelectedLevel;
    level.world.advanceGameSeconds(3.2, kFrame);
    EXPECT_EQ(errorLines(), "");
    // Soldiers still to come: with ten in the level, eight are left. The living are kept apart
    // from this and start from -1, so a wave of two leaves them at 1.
    EXPECT_EQ(solo->onHoldEnemies, total - 2);
    EXPECT_EQ(solo->aliveEnemies, 1) << "-1 after the hub's first count, +2 for the wave";
    EXPECT_FALSE(solo->EnemiesSpawnPoints.empty()) << "the wave used points near the centre, not the fallbacks";
}

// Counts static objects and the triangles of their meshes. For scale, the limit of 25000 is used
// up by 48 spheres, at 48 * 520 = 24960, while 300 boxes take 3600.
TEST_P(LevelContentTest, StaysWithinTheDrawBudget) {
    const Environment env = GetParam();
    ShippedLevel level;
    ASSERT_TRUE(level.loadIn(2, env.id, env.scene));
    // Triangles of the built-in shapes as the renderer tessellates them.
    auto trianglesOf = [](engine::MeshType m) {
        // The switch has no default, so compilers that warn about unhandled enum values will point
        // here when a shape is added. Until it has a case, such a shape would count as 0.
        switch (m) {
            case engine::MeshType::Box: return 12;
            case engine::MeshType::Plane:
            case engine::MeshType::Quad: return 2;
            case engine::MeshType::Cylinder: return 80;
            case engine::MeshType::Sphere: return 520;
            case engine::MeshType::Capsule: return 440;
        }
        return 0;
    };
    int objects = 0, triangles = 0;
    level.world.forEachObject([&](engine::GameObject& o) {
        // Soldiers, pickups and other moving things are left out; the budget concerns the fixed
        // scenery. Static objects without a mesh still count as objects but add no triangles.
        if (!o.isStatic()) return;
        ++objects;
        if (auto* r = o.getComponent<engine::MeshRenderer>()) triangles += trianglesOf(r->mesh);
    });
    EXPECT_GT(objects, 50);
    EXPECT_LE(objects, 300);
    EXPECT_LE(triangles, 25000);
}

INSTANTIATE_TEST_SUITE_P(Environments, LevelContentTest, ::testing::ValuesIn(kEnvironmentsTable),
                         [](const ::testing::TestParamInfo<Environment>& p) { return std::string(p.param.scene); });

// Probes the water's box at points whose side is known: two over open water, one under the quay
// and one above a pier.
TEST(DocksWater, IsADeadlyTriggerOverTheWaterButNotOverTheQuay) {
    ShippedLevel level;
    ASSERT_NE(level.addHolder(), nullptr);
    level.holder->selectedMode = 2;
    level.holder->selectedEnvID = 4;
    ASSERT_TRUE(level.load("EnvDocks"));
    auto* water = level.world.findObjectOfType<game::PlayarWaterDeathScript>();
    ASSERT_NE(water, nullptr);
    auto* trigger = water->gameObject()->getComponent<engine::BoxCollider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isTrigger);
    struct Case {
        engine::Vec3 point;
        bool inWater;
    };
    const Case cases[] = {
        {{18, -2, 30}, true},   // between two piers
        {{-50, -2, 58}, true},  // the far corner of the harbour
        {{0, -2, -20}, false},  // under the quay
        {{0, 1, 30}, false},    // above the middle pier
    };
    for (const Case& c : cases) {
        // For a point inside the box the closest point is the point itself, so a distance of
        // nearly zero means inside.
        const bool inside = (trigger->closestPoint(c.point) - c.point).length() < 1e-4f;
        EXPECT_EQ(inside, c.inWater) << c.point.x << "," << c.point.y << "," << c.point.z;
    }
    auto* nav = level.world.findSystem<engine::NavigationSystem>();
    ASSERT_NE(nav, nullptr);
    // Even with a reach of 1 there must be no walkable mesh at this spot, or soldiers could path
    // across the harbour.
    EXPECT_FALSE(nav->samplePosition({18, -1.5f, 30}, 1.0f).has_value()) << "nobody walks on the water";
}

// Drops the player beside a pier and waits for the water to react, which needs gravity, the
// player's body and the trigger to work together.
TEST(DocksWater, KillsThePlayerWhoWalksOffAPier) {
    ShippedLevel level;
    ASSERT_NE(level.addHolder(), nullptr);
    level.holder->selectedMode = 2;
    level.holder->selectedEnvID = 4;
    ASSERT_TRUE(level.load("EnvDocks"));
    auto* hub = level.world.findObjectOfType<game::GameManagerScript>();
    ASSERT_NE(hub, nullptr);
    engine::GameObject* player = hub->player.get();
    ASSERT_NE(player, nullptr);
    auto* controller = level.world.findObjectOfType<game::playercontroller>();
    // The body is what falls and what the trigger notices. Without it the wait below would fail
    // with a misleading message.
    ASSERT_NE(player->getComponent<engine::CharacterController>(), nullptr) << "the player has no body";
    ASSERT_NE(controller, nullptr);
    // Just past the end of the west pier: nothing below but water.
    player->setPosition({-36, 0.5f, 42});
    auto* water = level.world.findObjectOfType<game::PlayarWaterDeathScript>();
    ASSERT_NE(water, nullptr);
    bool fired = false;
    // Waits at most 180 frames and stops once the water has set its flag, which stays set and so
    // can't be missed between two frames.
    for (int i = 0; i < 180 && !fired; ++i) {
        level.world.step(kFrame);
        fired = water->isOnce;
    }
    EXPECT_TRUE(fired) << "the player fell into the water's trigger";
}

// Boss and drone levels start no waves: their soldiers come from the scene's spawner layout for that level id,
// two on timers and each later one as the kills make room, and the boss closes the level.
class LayoutLevelTest : public ::testing::TestWithParam<int> {};

// Plays a level with a fixed layout by killing whoever appears, and checks that the spawners
// deliver exactly the row's number of soldiers while the wave controller releases none.
TEST_P(LayoutLevelTest, SpawnersBringEverySoldierAndTheBossEndsIt) {
    const int levelId = GetParam();
    ShippedLevel level;
    ASSERT_NE(level.addHolder(), nullptr);
    const game::LevelStats row = level.holder->LevelsData[static_cast<std::size_t>(levelId)];
    // A row of type None is an ordinary wave level without a layout, so the test would make no
    // sense for it.
    ASSERT_NE(row.levelType, game::LevelType::None);
    level.holder->selectedMode = 0;
    level.holder->selectedLevelID = levelId;
    level.holder->selectedEnvID = row.envID;
    ASSERT_TRUE(level.load(level.holder->envSceneName[static_cast<std::size_t>(row.envID)].c_str()));
    level.world.step(kFrame);

    auto* manager = game::LevelPlacemenetManager::Instance.get();
    ASSERT_NE(manager, nullptr);
    // Three places must agree on the number of soldiers: the table row, the placement manager and
    // the spawners in the scene. With too few spawners the kill count could never be reached.
    EXPECT_EQ(manager->enemyInSelectedLevel, row.enemiesInLevel);
    auto* handler = level.world.findObjectOfType<game::LevelHandlerScript>();
    ASSERT_NE(handler, nullptr) << "the level's layout is switched on";
    int spawners = 0;
    // Only direct children are looked at, so a spawner nested deeper in the layout would not be
    // counted.
    for (std::size_t i = 0; i < handler->gameObject()->childCount(); ++i)
        spawners += handler->gameObject()->child(i)->getComponent<game::EnemySpawner>() != nullptr;
    EXPECT_EQ(spawners, row.enemiesInLevel);

    auto* hub = level.world.findObjectOfType<game::GameManagerScript>();
    auto* solo = level.world.findObjectOfType<game::SoloModeHandlerScript>();
    ASSERT_NE(hub, nullptr);
    ASSERT_NE(solo, nullptr);
    EXPECT_EQ(hub->totalInLevelEnemy, row.enemiesInLevel);

    // Unlike the drone test this one asks for the enemy wrapper, which also leaves out the
    // player's side and lets the loop below tell the boss apart.
    auto soldiers = [&] {
        std::vector<game::HealthScript*> out;
        level.world.forEachObject([&](engine::GameObject& o) {
            auto* h = o.getComponent<game::HealthScript>();
            if (h && o.activeInHierarchy() && o.getComponent<game::EnemyWrapperScript>() && h->health > 0)
                out.push_back(h);
        });
        return out;
    };
    // Five seconds are enough for both timed spawners. The others wait for kills, so exactly two
    // soldiers may stand here.
    level.world.advanceGameSeconds(5.0, kFrame);
    EXPECT_EQ(errorLines(), "");
    EXPECT_EQ(soldiers().size(), 2u) << "the two timed spawners";
    // A wave would have lowered this number as it arrived; it has to stay at the full count from
    // beginning to end.
    EXPECT_EQ(solo->onHoldEnemies, row.enemiesInLevel) << "the controller released no wave";

    // Kill whoever stands until the layout runs dry; each kill lets one more soldier in.
    for (int guard = 0; guard < 200 && hub->totalKilledEnemies < row.enemiesInLevel; ++guard) {
        for (game::HealthScript* h : soldiers())
            if (!h->gameObject()->getComponent<game::EnemyWrapperScript>()->isBoss) h->Damage(100000.0f);
        level.world.advanceGameSeconds(1.0, kFrame);
    }
    EXPECT_EQ(hub->totalKilledEnemies, row.enemiesInLevel);
    EXPECT_EQ(hub->bossKillCount, 1) << "level ids that are multiples of 3 always bring the boss";
    EXPECT_EQ(solo->onHoldEnemies, row.enemiesInLevel) << "still no waves";
}

// Loads the same scene with two selections, so the item can depend only on the level id and not on
// the environment.
TEST(LevelSixObjective, TheCollectItemWaitsInTheWarehouseOnLevelSixOnly) {
    for (const int levelId : {0, 6}) {
        ShippedLevel level;
        ASSERT_NE(level.addHolder(), nullptr);
        level.holder->selectedMode = 0;
        level.holder->selectedLevelID = levelId;
        ASSERT_TRUE(level.load("EnvWarehouse"));
        level.world.step(ShippedLevel::kFrame);
        auto* item = level.world.findObjectOfType<game::PlayerPickUpItemScript>();
        EXPECT_EQ(item != nullptr, levelId == 6) << levelId;
        // On level 0 a missing item is the right outcome, and there is nothing further to look at.
        if (!item) continue;
        EXPECT_EQ(errorLines(), "");
        EXPECT_FALSE(item->messageOnPickup.empty());
        auto* hub = level.world.findObjectOfType<game::GameManagerScript>();
        ASSERT_NE(hub, nullptr);
        // An item closer than 10 could be picked up almost at once, without the player having to
        // look for it.
        EXPECT_GT((item->gameObject()->position() - hub->player->position()).length(), 10.0f)
            << "away from where the player starts";
    }
}

// The first layout level of every environment that has one.
INSTANTIATE_TEST_SUITE_P(FirstOfEachEnvironment, LayoutLevelTest, ::testing::Values(6, 12, 18, 30, 36),
                         [](const ::testing::TestParamInfo<int>& p) { return "Level" + std::to_string(p.param); });

// Reads the holder's template without loading a scene, and checks the rules that the whole
// campaign table has to keep.
TEST(StatsHolderTemplate, CarriesTheCampaignTable) {
    ShippedLevel level;
    game::MMStatsHolder* holder = level.addHolder();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(errorLines(), "");
    ASSERT_EQ(holder->envSceneName.size(), static_cast<std::size_t>(kEnvironments));
    // A misspelt name would otherwise surface only when somebody reached that part of the
    // campaign.
    for (const std::string& name : holder->envSceneName) EXPECT_TRUE(level.world.scenes().exists(name)) << name;
    for (const Environment& env : kEnvironmentsTable) {
        EXPECT_EQ(holder->envSceneName[static_cast<std::size_t>(env.id)], env.scene);
    }

    ASSERT_EQ(holder->LevelsData.size(), 42u);
    const game::LevelStats& first = holder->LevelsData[0];
    EXPECT_EQ(first.enemiesInLevel, 3);
    EXPECT_FALSE(first.isRandonEnemies);
    EXPECT_EQ(first.levelType, game::LevelType::None);
    EXPECT_EQ(first.envID, 0);

    std::vector<int> levelsPerEnv(kEnvironments, 0);
    // The last of these holds the soldier count of the latest row with a fixed number; it starts
    // at 0 so that the first such row passes.
    int bosses = 0, droids = 0, lastFixed = 0;
    for (std::size_t i = 0; i < holder->LevelsData.size(); ++i) {
        const game::LevelStats& row = holder->LevelsData[i];
        // Names count from one while indices count from zero: row 0 is Level_1 and row 41 is
        // Level_42.
        EXPECT_EQ(row.LevelNo, "Level_" + std::to_string(i + 1));
        // Asserted and not merely expected, because the id is used as an index on the next step.
        ASSERT_GE(row.envID, 0);
        ASSERT_LT(row.envID, kEnvironments);
        ++levelsPerEnv[static_cast<std::size_t>(row.envID)];
        bosses += row.levelType == game::LevelType::Boss;
        droids += row.levelType == game::LevelType::Droids;
        if (row.levelType != game::LevelType::None) {
            EXPECT_FALSE(row.isRandonEnemies) << "a layout is written for a fixed count, at " << row.LevelNo;
            if (row.levelType == game::LevelType::Boss) {
                // Checked on the zero-based index, so a boss may stand in rows such as 6 or 12,
                // which are named Level_7 and Level_13.
                EXPECT_EQ(i % 3, 0u) << "the boss always comes on " << i;
            }
        }
        // Rows with random counts are skipped without resetting the comparison. After fixed 3,
        // random, fixed 5, the 5 is measured against the 3.
        if (!row.isRandonEnemies) {
            EXPECT_GE(row.enemiesInLevel, lastFixed) << "fixed counts never drop, at " << row.LevelNo;
            lastFixed = row.enemiesInLevel;
        }
        // Row 0 has no predecessor. From there on the environment id may stay or rise, so the
        // campaign never returns to a place it has left.
        if (i > 0) {
            EXPECT_GE(row.envID, holder->LevelsData[i - 1].envID) << "the campaign travels forward";
        }
    }
    EXPECT_GE(lastFixed, 18);
    EXPECT_GE(bosses, 5);
    EXPECT_GE(droids, 3);
    // An environment with no rows keeps its 0 here and fails, so a scene that the campaign forgot
    // is caught too.
    for (int n : levelsPerEnv) EXPECT_GE(n, 6);
}

}  // namespace
