// AutoplaySessionTest.cpp -- a level set up the way the menus leave it, played by the pilot, summed up in one
// line.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/SaveStore.h"
#include "game/core/GameInstances.h"
#include "game/ads/AdsManager.h"
#include "game/autoplay/AutoplayPilot.h"
#include "game/autoplay/AutoplaySession.h"
#include "game/core/GameManagerScript.h"
#include "game/core/MMStatsHolder.h"
#include "game/core/TimeManagerScript.h"
#include "game/hud/UIManagerScript.h"
#include "game/player/playercontroller.h"
#include "platform/Services.h"
#include "platform/ai/AiBrain.h"
#include "platform/ai/AiGun.h"
#include "platform/analytics/LocalAnalytics.h"

namespace {

// One frame length serves the whole suite, so a count of frames stands for the same stretch of
// game time in each test.
constexpr double kFrame = engine::kDefaultFrameTime;

// Builds a world that starts the same way on each call: instances left by an earlier world are
// forgotten first, the store lives in memory and so starts without saved values, and the random
// generator is seeded before a scene can draw from it. Analytics runs on the world's own clock.
// Declare the session after the world, so that it is destroyed first; it holds on to the world it
// was given.
std::unique_ptr<engine::World> shippedWorld(std::uint64_t seed) {
    game::forgetInstances();
    auto world = std::make_unique<engine::World>();
    world->setContentDir(FPS_CONTENT_DIR);
    world->setStore(engine::SaveStore::openInMemory());
    world->random().seed(seed);
    platform::Services::of(*world).setAnalytics(std::make_unique<platform::LocalAnalytics>(world->clock(), ""));
    return world;
}

// The world is a local of each test body, so it is already gone when TearDown forgets the
// instances. SetUp clears the log because it is shared by the whole process.
class AutoplaySessionTest : public ::testing::Test {
protected:
    void SetUp() override { engine::log().clear(); }
    void TearDown() override { game::forgetInstances(); }
};

// begin() has to leave the holder filled in, the scene loaded and a pilot in place before the
// first frame runs, so most checks come ahead of the step.
TEST_F(AutoplaySessionTest, SetsTheSelectionLikeTheMenuAndLoadsTheLevelsScene) {
    auto world = shippedWorld(3);
    game::AutoplaySession session(*world);
    std::string error;
    ASSERT_TRUE(session.begin(0, 0, error)) << error;
    game::MMStatsHolder* holder = game::MMStatsHolder::Instance.get();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->selectedMode, 0);
    EXPECT_EQ(holder->selectedLevelID, 0);
    // The environment is not passed to begin(); it has to come from the row of the chosen level,
    // here row 0, and the scene name is then looked up by that environment.
    EXPECT_EQ(holder->selectedEnvID, holder->LevelsData[0].envID);
    EXPECT_EQ(world->scenes().currentName(), holder->envSceneName[static_cast<std::size_t>(holder->selectedEnvID)]);
    EXPECT_EQ(world->store().getInt("EquipedWeaponID"), 17) << "a never-seeded store gets the first-run values";
    ASSERT_NE(session.pilot(), nullptr);
    // The scene brings a holder of its own. The check for a single one waits for a frame, which
    // gives the surplus copy time to go.
    world->step(kFrame);
    EXPECT_EQ(world->findObjectsOfType<game::MMStatsHolder>().size(), 1u) << "the level's own copy gave way";
    EXPECT_TRUE(session.summary().result.empty());
}

// Each case breaks one value and keeps the other valid, so the message must name the value at
// fault. 9999 lies far past the end of the level table, and -1 just before its start.
TEST_F(AutoplaySessionTest, RefusesWhatTheMenusCouldNotChoose) {
    struct Case {
        int mode;
        int level;
        const char* says;
    };
    for (const Case& c : {Case{3, 0, "mode 3"}, Case{0, -1, "level -1"}, Case{0, 9999, "level 9999"}}) {
        auto world = shippedWorld(1);
        game::AutoplaySession session(*world);
        std::string error;
        EXPECT_FALSE(session.begin(c.mode, c.level, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

// Plays six seconds twice from seed 5 and compares the summaries as text. The player's x and z are
// appended because two runs can drift apart in movement while their kills and coins still agree.
TEST_F(AutoplaySessionTest, TheSameSeedPlaysTheSameLevelAndATimeLimitEndsIt) {
    std::string lines[2];
    for (std::string& line : lines) {
        auto world = shippedWorld(5);
        game::AutoplaySession session(*world);
        std::string error;
        ASSERT_TRUE(session.begin(0, 0, error)) << error;
        const game::AutoplaySummary s = session.run(kFrame, 6);
        // The limit is checked only if it was what ended the run. A level decided within six
        // seconds has a real result, and the comparison of the two lines below still applies to
        // it.
        if (s.result == "timeout") {
            EXPECT_NEAR(s.gameSeconds, 6, 0.05);
            EXPECT_EQ(s.coinsPaid, 0) << "no result screen, no payout";
        }
        const engine::Vec3 p = world->findWithTag("Player")->position();
        line = s.toJson() + " at " + std::to_string(p.x) + "," + std::to_string(p.z);
    }
    EXPECT_EQ(lines[0], lines[1]);
}

// Low on health the pilot taps the kit button: one kit spent, the saved stock one lower, health back up;
// above the threshold it keeps its kits.
TEST_F(AutoplaySessionTest, APilotLowOnHealthUsesOneHealthKitThroughItsButton) {
    // The two cases stand on either side of the pilot's threshold: 250 of 1000 must trigger a kit
    // and 350 must not.
    struct Case {
        float health;  // of 1000
        int used;
    };
    for (const Case c : {Case{250, 1}, Case{350, 0}}) {
        auto world = shippedWorld(3);
        game::AutoplaySession session(*world);
        std::string error;
        ASSERT_TRUE(session.begin(0, 0, error)) << error;
        // begin() itself puts the starting stock into the store, which makes the later subtraction
        // exact.
        EXPECT_EQ(world->store().getInt("haveHealthKit"), game::AutoplaySession::kStartingConsumables);
        world->step(kFrame);
        auto* player = world->findObjectOfType<game::playercontroller>();
        ASSERT_NE(player, nullptr);
        // Health is lowered after the first frame, once the level is running, so the pilot meets
        // it as a change during play.
        player->hitpoints = c.health;
        // Twenty frames leave room for a second tap, yet exactly one is expected: a kit lifts 250
        // to at least 750, well above the 350 at which the pilot already keeps its kits.
        for (int i = 0; i < 20; ++i) world->step(kFrame);
        EXPECT_EQ(session.pilot()->healthKitsUsed, c.used) << c.health;
        EXPECT_EQ(session.summary().healthKits, c.used);
        EXPECT_EQ(world->store().getInt("haveHealthKit"), game::AutoplaySession::kStartingConsumables - c.used);
        if (c.used) {
            EXPECT_GE(player->hitpoints, c.health + 500) << "the mission mode's kit step";
        }
    }
}

// The shipped first level brings a pair of soldiers close together early on: the pilot spends a grenade on
// them through the button (the saved stock drops by one), the throw bursts, and the level is still won.
TEST_F(AutoplaySessionTest, APilotThrowsAGrenadeAtAPairOfSoldiersInTheFirstLevel) {
    // Where the soldiers go depends on the random numbers, so the seed is part of the test's
    // setup. Another seed may not bring the pair together in time.
    auto world = shippedWorld(1);
    game::AutoplaySession session(*world);
    std::string error;
    ASSERT_TRUE(session.begin(0, 0, error)) << error;
    // Bounds the wait to 3600 frames. The loop looks at the counter after each step and stops at
    // the first throw, which is why exactly one grenade can be demanded afterwards.
    int frames = 0;
    while (session.pilot()->grenadesThrown == 0 && frames++ < 60 * 60) world->step(kFrame);
    ASSERT_EQ(session.pilot()->grenadesThrown, 1);
    bool burst = false;
    // The blast is looked for after each frame, for up to 300 frames, so that one which exists
    // only briefly is still noticed.
    for (int i = 0; i < 60 * 5 && !burst; ++i) {
        world->step(kFrame);
        burst = world->findPath("ExplosionBlast") != nullptr;
    }
    EXPECT_TRUE(burst) << "the grenade left the hand and went off";
    // Read before the run goes on, because later throws would lower the stock further. For the
    // same reason the final summary is only asked for at least one grenade.
    EXPECT_EQ(world->store().getInt("haveGrenades"), game::AutoplaySession::kStartingConsumables - 1);
    const game::AutoplaySummary s = session.run(kFrame, 60);
    EXPECT_EQ(s.result, "complete") << s.toJson();
    EXPECT_GE(s.grenades, 1) << s.toJson();
}

// Forces a defeat to check the failed ending: it counts as a finished run, pays for what was
// killed and leaves the level progress alone.
TEST_F(AutoplaySessionTest, APilotThatStandsStillInFrontOfSoldiersEndsAtTheFailedScreen) {
    auto world = shippedWorld(7);
    game::AutoplaySession session(*world);
    std::string error;
    ASSERT_TRUE(session.begin(0, 0, error)) << error;
    // Set before the first frame, so the pilot never takes a step towards cover or a target.
    session.pilot()->standStill = true;
    world->step(kFrame);
    // Two full-strength soldiers with heavy rounds a few metres ahead, on either side of the line of sight.
    engine::GameObject* player = world->findWithTag("Player");
    ASSERT_NE(player, nullptr);
    // The facing is flattened and normalized again so that a tilted view can't shorten the
    // distance or lift the soldiers off the ground. Swapping x and z with one sign changed gives
    // the sideways direction: facing (0,0,1) yields (1,0,0).
    engine::Vec3 ahead = player->forward();
    ahead.y = 0;
    ahead = ahead.normalized();
    const engine::Vec3 side{ahead.z, 0, -ahead.x};
    // Each soldier stands 6 ahead and 1.5 to one side, about 6.2 from the player, and faces back
    // towards it. Level and damage are set on the new soldier and not on the template, before a
    // frame has run.
    for (float offset : {-1.5f, 1.5f}) {
        engine::GameObject* soldier = world->instantiate(*world->templates().get("SoldierAssault"),
                                                         player->position() + ahead * 6 + side * offset,
                                                         engine::Quat::lookRotation(ahead * -1));
        soldier->getComponent<platform::ai::AiBrain>()->levelId = 30;
        soldier->getComponentInChildren<platform::ai::AiGun>()->damage = 200;
    }
    // Taken before the run, so the later comparison shows what the defeat itself did to the stored
    // value.
    const int levelCount = world->store().getInt("LevelCount");

    const game::AutoplaySummary s = session.run(kFrame, 120);
    EXPECT_EQ(s.result, "failed") << s.toJson();
    EXPECT_EQ(s.exitStatus(), 0) << "a lost level is a finished run";
    // The formula also holds for a pilot that hit nothing, which earns 0. Three kills with one
    // headshot would earn 3 * 400 + 600 = 1800.
    EXPECT_EQ(s.coinsPaid, s.kills * 400 + s.headshots * 600) << "the failed screen pays like the complete one";
    EXPECT_EQ(world->store().getInt("LevelCount"), levelCount) << "a failed level unlocks nothing";
    EXPECT_EQ(session.pilot()->activity, "done");
}

// The exit status tells whether the run reached an ending, not whether the player won: both
// endings give 0, and a timeout gives 2.
TEST(AutoplaySummaryTest, OnlyARunOutOfTimeIsAnUnsuccessfulExit) {
    game::AutoplaySummary s;
    for (const char* result : {"complete", "failed"}) {
        s.result = result;
        EXPECT_EQ(s.exitStatus(), 0) << result;
    }
    s.result = "timeout";
    EXPECT_EQ(s.exitStatus(), 2);
}

// Pins field order and rounding, since the line is compared as text: 74.516 seconds prints as
// 74.52. Mode and level are left at their defaults and still appear as 0.
TEST(AutoplaySummaryTest, OneLineOfJson) {
    game::AutoplaySummary s;
    s.result = "complete";
    s.kills = 3;
    s.headshots = 1;
    s.coinsPaid = 1800;
    s.grenades = 2;
    s.healthKits = 1;
    s.gameSeconds = 74.516;
    EXPECT_EQ(s.toJson(), R"({"mode":0,"level":0,"result":"complete","kills":3,"headshots":1,"coinsPaid":1800,)"
                          R"("grenades":2,"healthKits":1,"gameSeconds":74.52})");
}

}  // namespace
