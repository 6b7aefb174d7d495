// DemoSceneTest.cpp -- the demo level "WarhouseEnvironment": started from the menu's training button, and on its
// own, it loads clean, places the player and HUD, and sends soldiers.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Button.h"
#include "game/core/GameManagerScript.h"
#include "game/core/MMStatsHolder.h"
#include "game/core/SoloModeHandlerScript.h"
#include "game/meta/GameplayStatistic.h"
#include "platform/Services.h"
#include "platform/analytics/LocalAnalytics.h"

namespace {

// Plays the shipped demo level headlessly, once through the menu button and once loaded directly,
// and treats log lines above Info as failures. SetUp seeds a first-run store before any scene
// loads, and both tests then share expectPlayable() for the level itself. The log is read last, so
// it covers loading as well as the seconds of play.
constexpr double kFrame = engine::kDefaultFrameTime;
const char* kDemo = "WarhouseEnvironment";

class DemoSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The log outlives a single world, so lines from earlier tests would otherwise count as
        // problems here.
        engine::log().clear();
        world.setContentDir(FPS_CONTENT_DIR);
        // A fixed seed makes random choices repeat from run to run.
        world.random().seed(5);
        platform::Services::of(world).setAnalytics(std::make_unique<platform::LocalAnalytics>(world.clock(), ""));
        world.createObject("Seed")->addComponent<game::GameplayStatistic>();
        world.step(kFrame);
    }
    // Joins the text of the lines that are not Info. An empty result means a clean run, and
    // otherwise the failure message shows the lines themselves.
    std::string problems() const {
        std::string out;
        for (auto& l : engine::log().lines())
            if (l.level != engine::LogLevel::Info) out += l.text + "\n";
        return out;
    }
    // A level with its player, HUD, holders and the first wave of soldiers out after 3 s.
    void expectPlayable() {
        // A failed ASSERT in here leaves only this helper, and the calling test carries on with
        // its own checks.
        for (const char* tag : {"Player", "BGSource", "SFXSource", "EnemyContainer"})
            EXPECT_FALSE(world.findAllWithTag(tag).empty()) << tag;
        EXPECT_NE(world.findPath("LevelHUD"), nullptr);
        ASSERT_NE(world.findObjectOfType<game::GameManagerScript>(), nullptr);
        ASSERT_TRUE(game::MMStatsHolder::Instance);
        // There must be one holder in both cases, also when the player arrives from a menu.
        EXPECT_EQ(world.findObjectsOfType<game::MMStatsHolder>(true).size(), 1u);
        // Just past the three seconds after which the first wave is out.
        world.advanceGameSeconds(3.2, kFrame);
        auto* mission = world.findObjectOfType<game::SoloModeHandlerScript>();
        ASSERT_NE(mission, nullptr) << "the mission holder was switched on";
        EXPECT_GE(mission->aliveEnemies, 1) << "soldiers to shoot";
        // Five more seconds of play must not end the level or switch to another scene.
        world.advanceGameSeconds(5.0, kFrame);
        EXPECT_EQ(world.scenes().currentName(), kDemo);
    }
    engine::World world;
};

TEST_F(DemoSceneTest, TrainingButtonOfTheMenuStartsTheDemoLevel) {
    ASSERT_TRUE(world.scenes().loadNow("MM"));
    world.step(kFrame);
    auto* training = world.findPath("Canvas/Screens/Screen0/BtnDemo");
    ASSERT_NE(training, nullptr);
    ASSERT_TRUE(training->getComponent<engine::Button>()->click());
    EXPECT_EQ(world.store().getInt("MMTutorial"), 1);
    // The load takes some frames, so this steps until the scene name changes and gives up after
    // 30.
    for (int i = 0; i < 30 && world.scenes().currentName() != kDemo; ++i) world.step(kFrame);
    ASSERT_EQ(world.scenes().currentName(), kDemo) << problems();
    world.step(kFrame);
    EXPECT_EQ(game::MMStatsHolder::Instance->selectedLevelID, 0);
    expectPlayable();
    EXPECT_EQ(problems(), "");
}

TEST_F(DemoSceneTest, LoadsCleanOnItsOwn) {
    std::string error;
    ASSERT_TRUE(world.scenes().loadNow(kDemo, &error)) << error;
    world.step(kFrame);
    expectPlayable();
    // A level opened without the menu has no hub-side look speed yet; nothing else may complain.
    std::string rest;
    // Only lines that mention the look speed are let through, and other lines above Info still
    // fail the test.
    for (auto& l : engine::log().lines())
        if (l.level != engine::LogLevel::Info && l.text.find("look speed") == std::string::npos) rest += l.text + "\n";
    EXPECT_EQ(rest, "");
}

}  // namespace
