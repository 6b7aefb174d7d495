// WeaponDummyTest.cpp -- the shipped starting carbine against a soldier standing still in front of the player in a
// shipped level: body shots by the weapon's damage, one counted headshot, and the reload arithmetic.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/store/SaveStore.h"
#include "game/core/GameManagerScript.h"
#include "game/hud/UIManagerScript.h"
#include "game/player/genericShooter.h"
#include "game/player/playercontroller.h"
#include "game/player/weaponselector.h"
#include "game/tdm/HealthScript.h"
#include "game/tdm/HitBox.h"
#include "platform/input/InputLayer.h"
#include "tests/support/ShippedLevel.h"

namespace {

constexpr double kFrame = 1.0 / 64.0;
constexpr int kStartingWeapon = 17;

class WeaponDummyTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.store().setInt("EquipedWeaponID", kStartingWeapon);
        ASSERT_NE(level.addHolder(), nullptr);
        ASSERT_TRUE(level.load("EnvWarehouse"));
        // The first wave comes at 3 s; the gun is drawn and its first reload done well before.
        world.advanceGameSeconds(1.5, kFrame);
        player = world.findObjectOfType<game::playercontroller>();
        ASSERT_NE(player, nullptr);
        gun = player->getComponent<game::weaponselector>()->Weapons[kStartingWeapon]->getComponent<game::genericShooter>();
        ASSERT_TRUE(gun->gameObject()->activeInHierarchy());
    }
    // A soldier from the shipped template, `distance` ahead of the eye, its AI switched off so it stands still;
    // `rise` lifts it so the eye line meets its torso instead of its head.
    game::HealthScript* dummy(float distance, float rise) {
        std::string error;
        engine::GameObject* tmpl = world.templates().get("SoldierPistol", &error);
        EXPECT_NE(tmpl, nullptr) << error;
        const engine::GameObject* eye = player->mycamera.get();
        engine::Vec3 ahead = eye->forward();
        ahead.y = 0;
        ahead = ahead.normalized();
        engine::Vec3 at = player->gameObject()->position() + ahead * distance;
        at.y += rise;
        engine::GameObject* s = world.instantiate(*tmpl, at, engine::Quat::lookRotation(ahead * -1.0f));
        for (const auto& c : s->components())
            if (c->typeInfo().name().rfind("Ai", 0) == 0 || c->typeInfo().name() == "NavMeshAgent") c->setEnabled(false);
        s->setActive(true);
        world.system<engine::PhysicsWorld>().syncTransforms();
        world.step(kFrame);
        return s->getComponent<game::HealthScript>();
    }
    void hold(const char* button, double seconds) {
        platform::InputLayer::of(world).hold(button);
        world.advanceGameSeconds(seconds, kFrame);
        platform::InputLayer::of(world).release(button);
    }
    game_test::ShippedLevel level{5};
    engine::World& world = level.world;
    game::playercontroller* player = nullptr;
    game::genericShooter* gun = nullptr;
};

TEST_F(WeaponDummyTest, HeldFireLowersTheSoldiersHealthByTheDamageOfEachShot) {
    game::HealthScript* soldier = dummy(6, 0.55f);
    ASSERT_NE(soldier, nullptr);
    const float before = soldier->health;
    const int magazine = gun->currentammo;
    hold("Fire1", 0.15);
    world.advanceGameSeconds(0.1, kFrame);
    const int shots = magazine - gun->currentammo;
    ASSERT_GE(shots, 1);
    // A body shot reaches the torso's hit zone (scaled by its multiplier) and, on the way up, the soldier's own
    // health component (unscaled): both count.
    auto* torso = soldier->gameObject()->find("Torso")->getComponent<game::HitBox>();
    ASSERT_NE(torso, nullptr);
    const float perShot = gun->damage * (torso->damageMultiplyer + 1);
    ASSERT_LT(perShot * static_cast<float>(shots), before) << "the dummy must survive to be measured";
    EXPECT_FLOAT_EQ(before - soldier->health, perShot * static_cast<float>(shots));
    EXPECT_EQ(world.store().getInt("PlayerHeadshots"), 0);
}

TEST_F(WeaponDummyTest, AShotAtTheHeadCountsOneHeadshot) {
    game::HealthScript* soldier = dummy(4, 0);
    ASSERT_NE(soldier, nullptr);
    const int headshots = game::GameManagerScript::Instance->totalHeadshot;
    // Down the sights the spread is small enough for a head at this range.
    platform::InputLayer::of(world).hold("Aim");
    world.advanceGameSeconds(0.5, kFrame);
    hold("Fire1", 0.05);
    platform::InputLayer::of(world).release("Aim");
    world.advanceGameSeconds(0.2, kFrame);
    EXPECT_EQ(world.store().getInt("PlayerHeadshots"), 1);
    EXPECT_EQ(game::GameManagerScript::Instance->totalHeadshot, headshots + 1);
    EXPECT_LE(soldier->health, 0);
}

TEST_F(WeaponDummyTest, ReloadFromFiveOfThirtyWithTwentyInReserveLeavesTwentyAndNone) {
    ASSERT_EQ(gun->clipSize, 30);
    gun->currentammo = 5;
    gun->ammo = 20;
    hold("Reload", 0.05);
    EXPECT_TRUE(gun->isreloading);
    world.advanceGameSeconds(2.0, kFrame);
    EXPECT_FALSE(gun->isreloading);
    EXPECT_EQ(gun->currentammo, 20);
    EXPECT_EQ(gun->ammo, 0);
    EXPECT_EQ(player->getComponent<game::weaponselector>()->WeaponsAmmo[kStartingWeapon], 0);
}

}  // namespace
