// PlayerSceneTest.cpp -- the player as authored in a scene file and as the game's player template.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/player/PlayerControllerWrapperScript.h"
#include "game/player/camerarotate.h"
#include "game/player/playercontroller.h"
#include "game/player/playerrotate.h"
#include "game/player/weaponselector.h"
#include "platform/input/InputLayer.h"

namespace {

// 1/64 is a power of two, so the waits below add up exactly: 48 frames are 0.75 s, 64 frames 1 s
// and 64 * 6 frames 6 s.
constexpr double kFrame = 1.0 / 64.0;

// googletest builds a fresh fixture, and with it a fresh world, for every test. The order inside a
// test is load(), then frames() so that the components run, then checks on objects looked up by
// path.
class PlayerSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.setContentDir(FPS_TEST_DATA_DIR "/content");
        world.clock().setFixedDeltaTime(static_cast<float>(kFrame));
    }
    // The weapon id is stored before the scene loads, so components that read the store while they
    // come up find it. ASSERT macros return without a value, so this function has to stay void and
    // hands the components over through pc and selector.
    void load(int equipped) {
        world.store().setInt("EquipedWeaponID", equipped);
        ASSERT_TRUE(world.scenes().loadNow("PlayerArena"));
        pc = world.findPath("Player")->getComponent<game::playercontroller>();
        selector = world.findPath("Player")->getComponent<game::weaponselector>();
        ASSERT_NE(pc, nullptr);
        ASSERT_NE(selector, nullptr);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(kFrame);
    }
    // Only names that the scene has under WeaponRoot may be passed, since the result of the lookup
    // is dereferenced straight away.
    bool shown(const char* weapon) {
        return world.findPath(std::string("Player/MainCamera/WeaponRoot/") + weapon)->activeSelf();
    }
    engine::World world;
    game::playercontroller* pc = nullptr;
    game::weaponselector* selector = nullptr;
};

TEST_F(PlayerSceneTest, AuthoredReferencesReachTheComponents) {
    load(2);
    // An ASSERT, because the next line reads Weapons[3] and needs at least four entries.
    ASSERT_EQ(selector->Weapons.size(), 4u);
    EXPECT_EQ(selector->Weapons[3]->name(), "Shotgun");
    EXPECT_EQ(selector->WeaponsAmmo, (std::vector<int>{-1, 36, 120, 24}));
    EXPECT_TRUE(pc->mycamera);
    EXPECT_TRUE(pc->healthtext);
    // Gives the weapon change and the HUD 0.75 s to settle. The checks above come first because
    // loading alone must fill those references, without a frame having run.
    frames(48);
    EXPECT_TRUE(shown("Rifle"));
    EXPECT_FALSE(shown("Knife"));
    EXPECT_TRUE(world.findPath("HUD/Crosshair")->activeSelf());
    EXPECT_EQ(world.findPath("HUD/AmmoText")->getComponent<engine::Text>()->text(), "10 / 120");
    EXPECT_EQ(world.findPath("HUD/GrenadeText")->getComponent<engine::Text>()->text(), "10");
    EXPECT_EQ(world.findPath("HUD/HealthText")->getComponent<engine::Text>()->text(), "100");
    // The wheel's five pictures hang under the authored wheel rectangle, hidden until it opens.
    EXPECT_EQ(world.findPath("HUD/Wheel")->childCount(), 5u);
    EXPECT_FALSE(selector->sUI->activeSelf());
}

TEST_F(PlayerSceneTest, KnifeSlotShowsNoAmmunition) {
    // Slot 0 is the knife, whose authored ammunition is -1; the label has to stay empty rather
    // than show that number.
    load(0);
    frames(48);
    EXPECT_TRUE(shown("Knife"));
    EXPECT_EQ(world.findPath("HUD/AmmoText")->getComponent<engine::Text>()->text(), "");
}

TEST_F(PlayerSceneTest, WalkingUnderTheLowRoofKeepsTheCrouch) {
    load(1);
    frames(16);
    auto& input = platform::InputLayer::of(world);
    // Crouch works as a toggle: one tap holds through the whole walk, and the second tap further
    // down is a request to stand up.
    input.tap("Crouch");
    frames(2);
    // Needed for the last check to mean anything: had this tap failed, the second one would start
    // a crouch and the test would pass for the wrong reason.
    ASSERT_TRUE(pc->crouching);
    // Walk sideways (to +X) under the roof, whose underside is 1.5 m up.
    input.setAxis("Horizontal", 1);
    frames(64 * 6);  // crouched: 1 m/s
    input.setAxis("Horizontal", 0);
    frames(2);
    // 6 s at 1 m/s. Besides the speed, this shows that the player got under the roof and was not
    // stopped at its edge.
    EXPECT_NEAR(world.findPath("Player")->position().x, 6, 0.3f);
    input.tap("Crouch");
    frames(2);
    EXPECT_TRUE(pc->crouching) << "no head room under the roof";
}

TEST(PlayerTemplateTest, GameTemplateWalksLooksAndCarriesTheSelector) {
    engine::World world;
    world.setContentDir(FPS_CONTENT_DIR);
    world.clock().setFixedDeltaTime(static_cast<float>(kFrame));
    // Stored before the player is created; finding 17 in weaponToEquipID at the end shows that the
    // stored id got through.
    world.store().setInt("EquipedWeaponID", 17);
    auto* floorObject = world.createObject("Floor");
    // A slab 1 m thick centred at -0.5 has its top at y = 0, where the player's feet are placed.
    floorObject->setPosition({0, -0.5f, 0});
    floorObject->addComponent<engine::BoxCollider>()->size = {50, 1, 50};
    world.system<engine::PhysicsWorld>().syncTransforms();

    std::string error;
    engine::GameObject* tmpl = world.templates().get("Player", &error);
    ASSERT_NE(tmpl, nullptr) << error;
    engine::GameObject* player = world.instantiate(*tmpl, engine::Vec3{0, 0, 0}, engine::Quat::identity());
    player->setActive(true);
    auto* pc = player->getComponent<game::playercontroller>();
    ASSERT_NE(pc, nullptr);
    EXPECT_NE(player->getComponent<game::weaponselector>(), nullptr);
    EXPECT_NE(player->getComponent<game::PlayerControllerWrapperScript>(), nullptr);
    EXPECT_NE(player->getComponent<game::playerrotate>(), nullptr);
    EXPECT_NE(player->getComponentInChildren<game::camerarotate>(), nullptr);
    EXPECT_TRUE(pc->mycamera);
    EXPECT_TRUE(pc->myAudioSource);
    EXPECT_TRUE(pc->myAudioSource2);
    // Two references that both led to the same source would pass the two checks above.
    EXPECT_NE(pc->myAudioSource.get(), pc->myAudioSource2.get());
    for (int i = 0; i < 16; ++i) world.step(kFrame);
    EXPECT_EQ(engine::Camera::main(world)->gameObject(), pc->mycamera.get());
    auto& input = platform::InputLayer::of(world);
    input.setAxis("Vertical", 1);
    for (int i = 0; i < 64; ++i) world.step(kFrame);
    // One second of full forward input at 4 m/s. The 16 frames before the input let the player
    // come to rest at z = 0 first.
    EXPECT_NEAR(player->position().z, 4, 0.15f);
    EXPECT_EQ(player->getComponent<game::PlayerControllerWrapperScript>()->weaponToEquipID, 17);
}

}  // namespace
