// PropShotTest.cpp -- the shipped player's hitscan against the shipped props: tracers, impacts, bursts and
// breaks.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/TemplateLibrary.h"
#include "game/core/GameManagerScript.h"
#include "game/hud/UIManagerScript.h"
#include "game/player/raycastfire.h"
#include "game/world/BarrelExplotionHandlerScript.h"
#include "game/world/TracerScript.h"
#include "game/world/crate.h"
#include "game/world/explosionForce.h"
#include "tests/game/player/ShippedPlayerRange.h"

namespace {

// Fires the player's own gun at props set up in front of it and checks what each bullet leaves
// behind. SetUp spawns the player and finds the gun, ahead() puts a prop on its sight line, and
// shoot() sends one bullet down that line. The tests look at the world straight after a shot for
// immediate effects and step it with frames() for those that take time.
constexpr double kFrame = game_player_test::ShippedPlayerRange::kFrame;

class PropShotTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fixed seed makes the draws from the world's generator repeat from run to run.
        world.random().seed(3);
        player = range.spawnPlayer();
        ASSERT_NE(player, nullptr);
        world.system<engine::PhysicsWorld>().syncTransforms();
        frames(2);
        gun = player->getComponentInChildren<game::raycastfire>();
        ASSERT_NE(gun, nullptr);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(kFrame);
    }
    // A prop straight ahead of the sight line, `distance` metres away.
    engine::GameObject* ahead(const char* name, float distance) {
        std::string error;
        engine::GameObject* t = world.templates().get(name, &error);
        EXPECT_NE(t, nullptr) << error;
        const engine::Vec3 eye = gun->gameObject()->position();
        const engine::Vec3 dir = gun->gameObject()->forward();
        engine::GameObject* o = world.instantiate(*t, eye + dir * distance, engine::Quat::identity());
        // The prop appeared since the last step, so its collider is brought up to date here;
        // otherwise a shot in this same frame could miss it.
        world.system<engine::PhysicsWorld>().syncTransforms();
        return o;
    }
    // One straight shot of the given damage, as a weapon hands it over.
    void shoot(float damage) {
        // No spread and a single projectile, so one call gives one tracer on the sight line.
        gun->inaccuracy = 0;
        gun->projectilecount = 1;
        gun->damage = damage;
        gun->fire();
    }
    int tracers() const {
        int n = 0;
        for (auto* t : world.findObjectsOfType<game::TracerScript>())
            n += t->gameObject()->getComponent<engine::LineRenderer>() ? 1 : 0;
        return n;
    }
    engine::GameObject* player = nullptr;
    game::raycastfire* gun = nullptr;
    game_player_test::ShippedPlayerRange range{17};
    // Refers into range, so range must stay declared above it: members are initialised in
    // declaration order.
    engine::World& world = range.world;
};

TEST_F(PropShotTest, ThirdBulletBurstsTheBarrelWithItsTracersGoneSoonAfter) {
    engine::GameObject* barrel = ahead("ExplosiveBarrel", 6);
    auto* script = barrel->getComponent<game::BarrelExplotionHandlerScript>();
    ASSERT_NE(script, nullptr);
    for (int shot = 1; shot <= 3; ++shot) {
        shoot(50);
        EXPECT_EQ(tracers(), 1) << "shot " << shot;
        // Counted before any step, so the burst must happen inside the third fire() call, after
        // 150 damage in all.
        EXPECT_EQ(world.findObjectsOfType<game::explosionForce>().size(), shot == 3 ? 1u : 0u)
            << "shot " << shot;
        frames(6);
        EXPECT_EQ(tracers(), 0) << "the tracer line lives only a few frames";
    }
    EXPECT_LE(script->health, 0);
}

TEST_F(PropShotTest, CrateTakesWoodImpactsAndBreaksAfterTwoRifleHits) {
    engine::GameObject* box = ahead("Crate", 5);
    // The raw pointer would dangle once the crate is gone; the Ref turns false instead.
    engine::Ref<engine::GameObject> ref = box;
    shoot(50);
    frames(1);
    EXPECT_TRUE(ref);
    int splinters = 0;
    // rfind from position 0 is a prefix test, so text after the name does not matter.
    for (const auto& child : box->children()) splinters += child->name().rfind("ImpactWood", 0) == 0 ? 1 : 0;
    EXPECT_EQ(splinters, 1) << "the wood impact rides on the crate";
    shoot(50);
    frames(1);
    EXPECT_FALSE(ref);
}

}  // namespace
