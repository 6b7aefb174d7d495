// LevelPropsTest.cpp -- the shipped environments carry standing destructible props and a wired weapon drop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/TemplateLibrary.h"
#include "game/core/GameManagerScript.h"
#include "game/player/InGameWeaponPickupScript.h"
#include "game/world/BarrelExplotionHandlerScript.h"
#include "game/world/DestroyedCarEffectScript.h"
#include "game/world/breakablelight.h"
#include "game/world/crate.h"
#include "game/world/explosionForce.h"
#include "tests/support/ShippedLevel.h"

namespace {

// Loads each shipped environment as a full level and checks the props placed in it: they stand on
// the ground, the hub's weapon drop is wired up, and a burst barrel logs no errors. The fixture
// loads the level in SetUp, so every test gets a new one and may change it freely. Props are found
// by their component type, not by name, and the distance to the ground is measured with a ray
// through the physics world.
constexpr double kFrame = engine::kDefaultFrameTime;

struct Environment {
    const char* scene;
    int id;
};

class LevelPropsTest : public ::testing::TestWithParam<Environment> {
  protected:
    void SetUp() override {
        // Free-for-all on this environment: the same scene, its own holder switched on.
        ASSERT_TRUE(level.loadIn(2, GetParam().id, GetParam().scene));
    }
    // Distance from `o` down to the first collider that is not part of `o`'s own tree.
    float dropBelow(engine::GameObject& o) {
        // The ray starts 0.05 above the origin, so a prop whose origin lies exactly on the ground
        // still hits it; the same 0.05 is taken off the result. Hits on the object and its
        // children are skipped, or a barrel would find its own collider first.
        std::vector<engine::RaycastHit> hits;
        world.system<engine::PhysicsWorld>().raycastAll(o.position() + engine::Vec3{0, 0.05f, 0}, {0, -1, 0},
                                                        20, hits, engine::kAllLayers,
                                                        engine::QueryTriggers::Ignore);
        for (const auto& h : hits)
            if (h.gameObject != &o && !h.gameObject->isChildOf(&o)) return h.distance - 0.05f;
        // No ground within 20 gives a huge distance, which fails the comparison instead of passing
        // for a small gap.
        return 1e9f;
    }
    game_test::ShippedLevel level{5};
    // Refers into level, so it has to be declared after it.
    engine::World& world = level.world;
};

TEST_P(LevelPropsTest, PropsStandOnTheGround) {
    const auto barrels = world.findObjectsOfType<game::BarrelExplotionHandlerScript>();
    const auto crates = world.findObjectsOfType<game::crate>();
    const auto lamps = world.findObjectsOfType<game::breakablelight>();
    EXPECT_GE(barrels.size(), 3u);
    EXPECT_GE(crates.size(), 3u);
    EXPECT_GE(lamps.size(), 2u);
    struct Kind {
        std::vector<engine::Component*> list;
        // Height of the origin above the ground when the prop stands properly: 0.45 for a barrel
        // and 0.5 for a crate, but 0 for a lamp, whose origin is at its foot.
        float lift;
    };
    const Kind kinds[] = {{{barrels.begin(), barrels.end()}, 0.45f},
                          {{crates.begin(), crates.end()}, 0.5f},
                          {{lamps.begin(), lamps.end()}, 0.0f}};
    for (const Kind& k : kinds)
        for (engine::Component* c : k.list) {
            engine::GameObject& o = *c->gameObject();
            EXPECT_NEAR(dropBelow(o), k.lift, 0.1f) << o.path() << " floats or sinks";
        }
    for (auto* b : barrels) EXPECT_TRUE(b->gameObject()->compareTag("Barrel")) << b->gameObject()->path();
}

TEST_P(LevelPropsTest, HubDropsItsWeaponPickupWhereAnEnemyFell) {
    auto* hub = game::GameManagerScript::Instance.get();
    ASSERT_NE(hub, nullptr);
    ASSERT_TRUE(hub->weaponPickUp);
    ASSERT_TRUE(hub->weaponPickHolder);
    EXPECT_FALSE(hub->weaponPickUp->activeSelf()) << "no drop before the first kill";
    EXPECT_TRUE(hub->weaponPickUp->isChildOf(hub->weaponPickHolder.get()));
    auto* pickup = hub->weaponPickUp->getComponent<game::InGameWeaponPickupScript>();
    ASSERT_NE(pickup, nullptr);
    // A bare object is enough for a fallen enemy here, as the test checks only that the pickup
    // moves to its position.
    auto* body = world.createObject("FallenEnemy");
    body->setPosition({3, 0, 5});
    hub->EnablingWeaponPickUp(body);
    world.step(kFrame);
    EXPECT_TRUE(hub->weaponPickUp->activeInHierarchy());
    EXPECT_LT((hub->weaponPickUp->position() - engine::Vec3{3, 0, 5}).length(), 1e-3f);
    // Empty entries are skipped, and exactly one model may be on: none would be an invisible drop,
    // two would overlap.
    int shown = 0;
    for (auto& m : pickup->weaponModels) shown += m && m->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1);
}

TEST_P(LevelPropsTest, BurstingABarrelInTheLevelLogsNoErrors) {
    const auto barrels = world.findObjectsOfType<game::BarrelExplotionHandlerScript>();
    ASSERT_FALSE(barrels.empty());
    // Three calls burst the barrel, as in the barrel tests. After 1 s its blast is still there,
    // and a count of 1 also shows that no neighbouring barrel went off with it.
    for (int i = 0; i < 3; ++i) barrels[0]->DoDamageExplodeBarrel();
    world.advanceGameSeconds(1, kFrame);
    EXPECT_EQ(world.findObjectsOfType<game::explosionForce>().size(), 1u);
    for (const auto& l : engine::log().lines()) EXPECT_NE(l.level, engine::LogLevel::Error) << l.text;
}

INSTANTIATE_TEST_SUITE_P(Environments, LevelPropsTest,
                         ::testing::Values(Environment{"EnvWarehouse", 0}, Environment{"EnvCity", 1},
                                           Environment{"EnvDesert", 2}, Environment{"EnvSnow", 3},
                                           Environment{"EnvDocks", 4}),
                         [](const ::testing::TestParamInfo<Environment>& p) {
                             return std::string(p.param.scene);
                         });

}  // namespace
