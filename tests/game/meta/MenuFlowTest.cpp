// MenuFlowTest.cpp -- the shipped scenes end to end: splash, menu, mission mode, level grid, level 1.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundHandlerScript.h"
#include "game/core/MMStatsHolder.h"
#include "game/meta/MMHandler.h"
#include "platform/Services.h"
#include "platform/analytics/LocalAnalytics.h"

namespace {

constexpr double kFrame = engine::kDefaultFrameTime;
const std::string kScreens = "Canvas/Screens/";

// Runs on the shipped content, so scene names and object paths here must match the real scenes.
// Analytics go in before a test loads its first scene.
class MenuFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.setContentDir(FPS_CONTENT_DIR);
        platform::Services::of(world).setAnalytics(std::make_unique<platform::LocalAnalytics>(world.clock(), ""));
    }
    // A missing object or button is recorded as a failure with its path. A false result without
    // such a failure means the button was there and refused the click.
    bool click(const std::string& path) {
        engine::GameObject* o = world.findPath(path);
        EXPECT_NE(o, nullptr) << path;
        auto* b = o ? o->getComponent<engine::Button>() : nullptr;
        EXPECT_NE(b, nullptr) << path;
        return b && b->click();
    }
    // Warnings and errors so far: a level scene that fails to build names its fault here.
    std::string problems() const {
        // Joins the text of lines above Info level, one per row, for use as a failure message.
        std::string out;
        for (auto& l : engine::log().lines())
            if (l.level != engine::LogLevel::Info) out += l.text + "\n";
        return out;
    }
    bool shown(int screen) { return game::MMHandler::instance && game::MMHandler::instance->isScreenShown(screen); }
    engine::World world;
};

// Nothing is seeded by hand: the splash has to do it. The ASSERTs stop the run at the first broken
// step, since a later screen can only be reached through the earlier ones, here 0, 1, 4 and 2.
TEST_F(MenuFlowTest, FreshStoreGoesFromTheSplashIntoTheFirstMissionLevel) {
    ASSERT_TRUE(world.scenes().loadNow("Splash"));
    world.step(kFrame);
    EXPECT_EQ(world.store().getInt("haveCoins"), 1000) << "the splash seeds a first run";
    world.advanceGameSeconds(6.1, kFrame);
    ASSERT_EQ(world.scenes().currentName(), "MM");
    world.step(kFrame);

    ASSERT_TRUE(game::MMStatsHolder::Instance);
    ASSERT_TRUE(game::SoundHandlerScript::Insatnce);
    EXPECT_EQ(world.findObjectsOfType<game::MMStatsHolder>(true).size(), 1u) << "the menu's copy removed itself";
    EXPECT_TRUE(shown(0));
    EXPECT_EQ(world.findPath("Canvas/TopBar/Wallet/Coins")->getComponent<engine::Text>()->text(), "1000");

    ASSERT_TRUE(click(kScreens + "Screen0/BtnPlay"));
    ASSERT_TRUE(shown(1));
    ASSERT_TRUE(click(kScreens + "Screen1/Mode0"));
    ASSERT_TRUE(click(kScreens + "Screen1/Play"));
    ASSERT_TRUE(shown(4));
    ASSERT_TRUE(click(kScreens + "Screen4/Play"));
    ASSERT_TRUE(shown(2));
    world.step(kFrame);

    ASSERT_TRUE(click(kScreens + "Screen2/Pages/Screen_1/1"));
    // The click helper also checks that the button exists, so false here comes from the lock and
    // not from a wrong path.
    EXPECT_FALSE(click(kScreens + "Screen2/Pages/Screen_1/2")) << "level 2 is still locked";
    const auto& holder = *game::MMStatsHolder::Instance;
    EXPECT_EQ(holder.selectedMode, 0);
    EXPECT_EQ(holder.selectedEnvID, 0);
    EXPECT_EQ(holder.selectedLevelID, 0);
    ASSERT_FALSE(holder.envSceneName.empty());
    // The name is copied before the level loads, and the last check goes through Instance again,
    // so neither relies on the reference taken in the menu scene.
    const std::string level = holder.envSceneName[0];
    world.advanceGameSeconds(2.5, kFrame);
    EXPECT_EQ(world.scenes().currentName(), level) << problems();
    EXPECT_EQ(game::MMStatsHolder::Instance->selectedLevelID, 0);
}

}  // namespace
