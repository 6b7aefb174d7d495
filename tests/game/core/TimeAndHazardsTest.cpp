// TimeAndHazardsTest.cpp -- slow motion and its recovery, pause, and the deadly water.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameManagerScript.h"
#include "game/core/PauseHandler.h"
#include "game/core/PlayarWaterDeathScript.h"
#include "game/core/TimeManagerScript.h"
#include "game/hud/UIManagerScript.h"
#include "game/player/playercontroller.h"
#include "platform/Services.h"
#include "platform/ads/LocalAds.h"

namespace {

// Checks three things that hang on time: slow motion that recovers by itself, advert placeholders
// on the pause screen, and water that kills once in two seconds. The slow-motion tests advance
// real time, because game time nearly stands still at the scales they set. The water test advances
// game time and moves the player by hand in and out of a trigger box. Each test has a world of its
// own.
constexpr double kFrame = engine::kDefaultFrameTime;

class TimeManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::TimeManagerScript::Instance = nullptr;
        auto* hudObject = world.createObject("HUD");
        // The HUD never becomes active; the tests use nothing of it but its pause flag.
        hudObject->setActive(false);
        hud = hudObject->addComponent<game::UIManagerScript>();
        player = world.createObject("Player");
        time = world.createObject("Time")->addComponent<game::TimeManagerScript>();
        time->UIM = hud;
        time->player = player;
        // Recovery needs this permission, and one test takes it away.
        time->isTime = true;
        // One frame lets the manager start and register itself as Instance.
        world.step(kFrame);
    }
    engine::World world;
    game::UIManagerScript* hud = nullptr;
    engine::GameObject* player = nullptr;
    game::TimeManagerScript* time = nullptr;
};

TEST_F(TimeManagerTest, BossSlowMotionRecoversInAboutTwoSecondsOfRealTime) {
    EXPECT_EQ(game::TimeManagerScript::Instance.get(), time);
    time->DoSlowMotion();
    EXPECT_FLOAT_EQ(world.clock().timeScale(), 0.05f);
    EXPECT_NEAR(world.clock().fixedDeltaTime(), 0.01f, 1e-6);
    // The scale climbs by 0.5 per real second, so the 0.95 from 0.05 up to 1 takes 1.9 s. At 1.8 s
    // it is near 0.95, and by 1.95 s it has arrived.
    world.advanceRealSeconds(1.8, kFrame);
    EXPECT_LT(world.clock().timeScale(), 1.0f);
    world.advanceRealSeconds(0.15, kFrame);
    EXPECT_FLOAT_EQ(world.clock().timeScale(), 1.0f);
    world.advanceRealSeconds(1.0, kFrame);
    EXPECT_FLOAT_EQ(world.clock().timeScale(), 1.0f) << "clamped at normal speed";
}

TEST_F(TimeManagerTest, PauseSuspendsTheRecoveryAndItGoesOnFromTheResumedScale) {
    time->DoSlowMotion();
    world.advanceRealSeconds(0.5, kFrame);
    const float during = world.clock().timeScale();
    // A pause is both the flag and the tiny scale. The flag is what holds the recovery back:
    // without it, 3 s would be enough to bring the scale to 1.
    hud->isGamePause = true;
    world.clock().setTimeScale(0.00001f);
    world.advanceRealSeconds(3.0, kFrame);
    EXPECT_FLOAT_EQ(world.clock().timeScale(), 0.00001f);
    hud->isGamePause = false;
    world.advanceRealSeconds(0.5, kFrame);
    // Half a second adds 0.25 to a scale of almost 0. Going on from the earlier value of about
    // 0.30 would give 0.55 instead.
    EXPECT_NEAR(world.clock().timeScale(), 0.25f, 0.02f) << "from the resumed scale, not from " << during;
}

TEST_F(TimeManagerTest, NoRecoveryWithoutPermissionOrWithTheirPlayerHidden) {
    time->isTime = false;
    time->DoSlowMotion();
    world.advanceRealSeconds(3.0, kFrame);
    EXPECT_FLOAT_EQ(world.clock().timeScale(), 0.05f);
    // Permission is given back but the player is hidden, so each of the two conditions is tested
    // alone.
    time->isTime = true;
    player->setActive(false);
    world.advanceRealSeconds(3.0, kFrame);
    EXPECT_FLOAT_EQ(world.clock().timeScale(), 0.05f);
    time->StopTime();
    EXPECT_FLOAT_EQ(world.clock().timeScale(), 0.0f);
    time->StartTime();
    EXPECT_FLOAT_EQ(world.clock().timeScale(), 1.0f);
    // The flag was already true before StopTime, so this shows that stopping and starting time
    // leave it on.
    EXPECT_TRUE(time->isTime);
}

TEST(PauseHandlerTest, ShowsThePlaceholdersOnlyWhenAnAdvertCanBeHad) {
    engine::World world;
    auto* pause = world.createObject("Pause");
    // Inactive while the images are attached, because the handler decides on activation whether to
    // show them.
    pause->setActive(false);
    auto* handler = pause->addComponent<game::PauseHandler>();
    handler->adImg = world.createObject("Ad", pause);
    handler->iconImg = world.createObject("Icon", pause);
    handler->adImg->setActive(false);
    handler->iconImg->setActive(false);
    pause->setActive(true);
    EXPECT_FALSE(handler->adImg->activeSelf()) << "nothing loaded yet";
    auto& ads = platform::Services::of(world).ads();
    ads.loadRewardedVideo();
    // Loading takes real time, so the advert is not there right after the request.
    world.advanceRealSeconds(5.0, kFrame);
    ASSERT_TRUE(ads.isRewardedVideoAvailable("1"));
    // Availability is not watched while the screen is open; it has to be closed and opened again
    // for the placeholders to appear.
    pause->setActive(false);
    pause->setActive(true);
    EXPECT_TRUE(handler->adImg->activeSelf());
    EXPECT_TRUE(handler->iconImg->activeSelf());
}

TEST(WaterDeathTest, KillsThePlayerOnceWithinTwoSeconds) {
    engine::World world;
    auto* hub = world.createObject("Hub")->addComponent<game::GameManagerScript>();
    (void)hub;
    auto* water = world.createObject("Water");
    auto* box = water->addComponent<engine::BoxCollider>();
    box->isTrigger = true;
    // The water reaches 1 unit above and below its centre, so the player is clear of it at y = 10
    // and inside at y = 0.
    box->size = {20, 2, 20};
    auto* death = water->addComponent<game::PlayarWaterDeathScript>();
    auto* player = world.createObject("Player");
    player->setTag("Player");
    player->setPosition({0, 10, 0});
    player->addComponent<engine::CapsuleCollider>();
    auto* body = player->addComponent<engine::Rigidbody>();
    // Kinematic, so gravity does not pull the player into the water before the test puts him
    // there.
    body->isKinematic = true;
    auto* pc = player->addComponent<game::playercontroller>();
    pc->setEnabled(false);  // only its hit points matter here
    pc->hitpoints = 100;
    world.advanceGameSeconds(0.2, kFrame);
    player->setPosition({0, 0, 0});
    world.advanceGameSeconds(0.1, kFrame);
    EXPECT_EQ(pc->hitpoints, -1.0f);
    EXPECT_TRUE(death->isOnce);
    // Hit points are restored so that a second kill would be visible.
    pc->hitpoints = 100;
    // The player has to leave the box first, or coming back to y = 0 would not count as a new
    // entry.
    player->setPosition({0, 10, 0});
    world.advanceGameSeconds(0.2, kFrame);
    player->setPosition({0, 0, 0});
    world.advanceGameSeconds(0.2, kFrame);
    EXPECT_EQ(pc->hitpoints, 100.0f) << "a second entry within 2 s does nothing";
    // About 2.5 s after the first entry the block is lifted and the water can kill again.
    world.advanceGameSeconds(2.0, kFrame);
    EXPECT_FALSE(death->isOnce);
}

}  // namespace
