// BootTest.cpp -- the splash timing, the start-up bar and the level loading bar's held activation.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/meta/fake_loading.h"
#include "platform/Services.h"
#include "platform/analytics/LocalAnalytics.h"

namespace {

// Loads small test scenes and steps them frame by frame to pin down when one scene gives way to
// the next. The timing tests check just before and just after the expected moment, so both an
// early and a late change fail.
constexpr double kFrame = engine::kDefaultFrameTime;

class BootTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.setContentDir(FPS_TEST_DATA_DIR "/content");
        auto analytics = std::make_unique<platform::LocalAnalytics>(world.clock(), "");
        // The pointer is taken before the move, which leaves analytics empty. Services owns the
        // object from then on, and events only observes it.
        events = analytics.get();
        platform::Services::of(world).setAnalytics(std::move(analytics));
    }
    engine::World world;
    platform::LocalAnalytics* events = nullptr;
};

TEST_F(BootTest, SplashReportsAndGivesWayToTheMenuAfterSixSeconds) {
    ASSERT_TRUE(world.scenes().loadNow("BootSplash"));
    world.step(kFrame);
    ASSERT_EQ(events->events().size(), 1u);
    EXPECT_EQ(events->events()[0]["name"], "Splash");
    EXPECT_EQ(events->events()[0]["status"], "Start");
    // 5.9 s plus the first frame stays below six seconds, and the further 0.2 s goes past it.
    world.advanceGameSeconds(5.9, kFrame);
    EXPECT_EQ(world.scenes().currentName(), "BootSplash");
    world.advanceGameSeconds(0.2, kFrame);
    EXPECT_EQ(world.scenes().currentName(), "MM");
}

TEST_F(BootTest, StartupBarCountsFromZeroToNinetyNineAndNeverShowsAHundred) {
    ASSERT_TRUE(world.scenes().loadNow("BootSplash"));
    auto* text = world.findPath("Canvas/Percent")->getComponent<engine::Text>();
    // A set keeps each text once, however many frames show it. The label belongs to the splash
    // scene, so the 200 frames must end before the menu takes over.
    std::set<std::string> shown;
    for (int i = 0; i < 200; ++i) {
        world.step(kFrame);
        shown.insert(text->text());
    }
    // Exactly 100 different texts, together with the check for 0 to 99, leaves no room for any
    // other text.
    EXPECT_EQ(shown.size(), 100u);
    for (int n = 0; n < 100; ++n) EXPECT_TRUE(shown.count(std::to_string(n) + " %")) << n;
    EXPECT_FALSE(shown.count("100 %"));
}

TEST_F(BootTest, LevelBarHoldsTheNewSceneUntilItIsFull) {
    ASSERT_TRUE(world.scenes().loadNow("MM"));
    engine::GameObject* loader = world.findPath("Loader");
    auto* bar = loader->getComponent<game::fake_loading>();
    // The name is set while the loader is still inactive, because switching it on starts the
    // loading.
    bar->SceneNameToLoad = "Second";
    loader->setActive(true);
    world.advanceGameSeconds(1.9, kFrame);
    EXPECT_EQ(world.scenes().currentName(), "MM") << "the load finished long ago, the bar is not full";
    // The bar takes about two seconds at its default speed, so 1.9 s gives 1.9 / 2 = 0.95.
    EXPECT_NEAR(world.findPath("Loader/Bar")->getComponent<engine::Image>()->fillAmount(), 0.95, 0.02);
    world.advanceGameSeconds(0.2, kFrame);
    EXPECT_EQ(world.scenes().currentName(), "Second");
}

TEST_F(BootTest, LevelBarThatFillsBeforeTheLoadStartsStillLetsTheLevelIn) {
    ASSERT_TRUE(world.scenes().loadNow("MM"));
    engine::GameObject* loader = world.findPath("Loader");
    auto* bar = loader->getComponent<game::fake_loading>();
    bar->SceneNameToLoad = "Second";
    // Fills the bar practically at once, so the scene must be let in even though the bar was full
    // before there was a load to release.
    bar->speed = 100000;
    loader->setActive(true);
    world.advanceGameSeconds(0.2, kFrame);
    EXPECT_EQ(world.scenes().currentName(), "Second");
}

}  // namespace
