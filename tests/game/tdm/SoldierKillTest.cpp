// SoldierKillTest.cpp -- a real AI soldier template with the game's health, hit zones and wrapper, shot dead.
#include <gtest/gtest.h>

#include "engine/reflect/Value.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/TemplateLibrary.h"
#include "platform/ai/AiAimRotator.h"
#include "platform/ai/AiBrain.h"
#include "platform/ai/AiGun.h"
#include "platform/ai/AiTargetTracker.h"
#include "tests/game/tdm/KillTestLevel.h"

namespace {

using test::KillTestLevel;

// Shoots two soldiers dead by sending "Damage" messages to their zones and checks that each death
// is counted once. The first soldier comes from a template and gets its game components by hand
// inside a KillTestLevel, so the hub's count can be read. The second comes ready wired from a
// scene file with no hub, which leaves the health script's own mark and the saved total as
// evidence. One message can hurt twice, through the zone and again through the health script on
// the root, and the expected numbers depend on that.
TEST(SoldierKillTest, ShotsThroughTheZonesKillTheSoldierOnceAndTheBrainRemovesIt) {
    KillTestLevel lvl(0);
    std::string error;
    engine::GameObject* tpl = lvl.world.templates().get("SoldierPistol", &error);
    ASSERT_NE(tpl, nullptr) << error;
    engine::GameObject* s = lvl.world.instantiate(*tpl, engine::Vec3{0, 0, 10}, engine::Quat{});
    auto* brain = s->getComponent<platform::ai::AiBrain>();
    ASSERT_NE(brain, nullptr);
    // Switched off while components are added and linked, so that they do not run half wired
    // beside the live brain.
    s->setActive(false);
    auto* wrapper = s->addComponent<game::EnemyWrapperScript>();
    wrapper->enemyWeapon = s->find("Gun");
    auto* hs = s->addComponent<game::HealthScript>();
    hs->myAIBaseScript = brain;
    hs->myTargetScript = s->getComponent<platform::ai::AiTargetTracker>();
    hs->rotateToAimGunScript = s->getComponent<platform::ai::AiAimRotator>();
    hs->gunScript = s->getComponentInChildren<platform::ai::AiGun>(true);
    // The torso shot of 20 costs 40, 20 through the zone and 20 at the root, and leaves 20. The
    // head shot of 10 is worth 25 through its zone, already more than what is left, yet the root
    // receives that message as well. This makes it a fair test of the single kill count.
    hs->health = 60;
    // With no shields the damage comes straight off health, which keeps the sums exact.
    hs->shields = 0;
    for (const char* part : {"Legs", "Torso", "Head"}) {
        auto* zone = s->find(part)->addComponent<game::HitBox>();
        zone->myScript = hs;
        zone->damageMultiplyer = std::string(part) == "Head" ? 2.5f : 1.0f;
    }
    s->setActive(true);
    lvl.frames(2);
    // The reference turns false once the object is destroyed, whereas the raw pointer `s` would
    // simply dangle.
    engine::Ref<engine::GameObject> ref(s);

    engine::GameObject* torso = s->find("Torso");
    torso->sendMessage("Damage", engine::Value(20.0f), engine::MessageScope::Upwards);
    EXPECT_FLOAT_EQ(hs->health, 20);
    EXPECT_FALSE(brain->isDead());
    s->find("Head")->sendMessage("Damage", engine::Value(10.0f), engine::MessageScope::Upwards);
    EXPECT_TRUE(brain->isDead());
    EXPECT_FALSE(hs->gunScript->enabled());
    EXPECT_FALSE(hs->rotateToAimGunScript->enabled());
    EXPECT_EQ(lvl.hub->totalKilledEnemies, 1) << "the zone's and the root's lethal hits count one kill";
    EXPECT_EQ(lvl.playerKills(), 1);
    EXPECT_EQ(wrapper->enemyWeapon->parent(), nullptr) << "the gun drops";
    // Six seconds cover the brain's delay before it removes the body. From here on `s`, `brain`,
    // `wrapper` and `hs` must not be touched, so the last checks use the reference and the hub.
    lvl.world.advanceGameSeconds(6, KillTestLevel::kFrame);
    EXPECT_FALSE(ref) << "the brain removes the body";
    EXPECT_EQ(lvl.hub->totalKilledEnemies, 1);
}

}  // namespace

namespace {

TEST(SoldierKillTest, AuthoredSceneWiresHealthZonesAndWrapper) {
    engine::World world;
    // The hub is cleared on purpose: the kill has to work without one.
    game::MMStatsHolder::Instance = nullptr;
    game::GameManagerScript::Instance = nullptr;
    game::LevelPlacemenetManager::Instance = nullptr;
    engine::LoadResult r =
        engine::SceneLoader(world).loadSceneFile(std::string(FPS_TEST_DATA_DIR) + "/content/scenes/KillSoldier.json");
    ASSERT_TRUE(r.ok) << r.error;
    // The loaded roots are moved into the world, so `r` must not be used for them afterwards. The
    // step that follows gives the new objects a frame before they are inspected.
    world.replaceScene(std::move(r.roots));
    world.step(engine::kDefaultFrameTime);
    auto* hs = world.findObjectOfType<game::HealthScript>();
    auto* wrapper = world.findObjectOfType<game::EnemyWrapperScript>();
    ASSERT_NE(hs, nullptr);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(hs->enemyWrapper.get(), wrapper) << "found on the same object at creation";
    EXPECT_EQ(wrapper->playerHealthHandler.get(), hs);
    EXPECT_FLOAT_EQ(hs->maxShields, 0);
    engine::GameObject* soldier = hs->gameObject();
    engine::GameObject* torso = soldier->find("Body/Torso");
    ASSERT_NE(torso, nullptr);
    torso->sendMessage("Damage", engine::Value(20.0f));
    EXPECT_FLOAT_EQ(hs->health, 50);
    EXPECT_TRUE(wrapper->HBCanvas->activeSelf());
    world.advanceGameSeconds(1.0, engine::kDefaultFrameTime);
    // The soldier has 50 left, so 40 would not kill at face value; the shot is lethal because it
    // counts through more than one receiver.
    torso->sendMessage("Damage", engine::Value(40.0f));
    EXPECT_TRUE(hs->isOnceKill) << "no hub in this scene: the kill is still marked once";
    // The first hit showed the health bar and the lethal one hides it again.
    EXPECT_FALSE(wrapper->HBCanvas->activeSelf());
    EXPECT_EQ(wrapper->enemyWeapon->parent(), nullptr);
    // Both the body and its child zone are checked, since the layer change has to reach below the
    // top object.
    EXPECT_EQ(soldier->find("Body")->layer(), 0);
    EXPECT_EQ(torso->layer(), 0);
    EXPECT_EQ(world.store().getInt("PlayerKills"), 1);
}

}  // namespace
