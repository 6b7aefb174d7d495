// SceneLoaderWithTipsTest.cpp -- background scene loads behind a tip screen: progress, held activation,
// refusals.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/loading/SceneLoaderWithTips.h"

namespace {

namespace fs = std::filesystem;

// The loader names its screen, tip text and progress bar by path, with the component after the
// colon. The screen starts inactive, so a test can tell that loadScene switched it on.
const char* const kMenu = R"({"objects": [
  {"name": "Loader", "components": [{"type": "SceneLoaderWithTips", "minimumSeconds": 1.0,
     "tips": ["Reload behind cover", "Headshots deal double damage", "Grenades bounce"],
     "loadingScreen": "Canvas/Loading", "tipText": "Canvas/Loading/Tip:Text", "progressBar": "Canvas/Loading/Bar:Image"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
     {"name": "Loading", "active": false, "children": [
        {"name": "Tip", "components": [{"type": "Text"}]},
        {"name": "Bar", "components": [{"type": "Image", "fillMethod": "Horizontal"}]}]}]}
]})";
// A single object whose name is not in the menu, so finding it proves that the level is in place.
const char* const kLevel = R"({"objects": [{"name": "Level1Root"}]})";

// Writes both scenes to a folder of its own and starts in the menu, so every test begins with a
// loader that is idle.
class SceneLoaderWithTipsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("fps-tips-" + std::to_string(::getpid()));
        fs::create_directories(dir / "scenes");
        std::ofstream(dir / "scenes" / "Menu.json") << kMenu;
        std::ofstream(dir / "scenes" / "Level1.json") << kLevel;
        // Must come after the files are written and before loadNow, which finds scenes by name in
        // this folder.
        world.setContentDir(dir.string());
        std::string error;
        ASSERT_TRUE(world.scenes().loadNow("Menu", &error)) << error;
        loader = world.findPath("Loader")->getComponent<platform::SceneLoaderWithTips>();
        ASSERT_NE(loader, nullptr);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
    engine::World world;
    // Owned by the menu scene. Once Level1 is active the loader is gone and this pointer must not
    // be used.
    platform::SceneLoaderWithTips* loader = nullptr;
};

// Follows one load from the tip appearing to the menu being replaced, a frame at a time.
TEST_F(SceneLoaderWithTipsTest, ShowsATipAndProgressUntilTheSceneActivates) {
    ASSERT_TRUE(loader->loadScene("Level1"));
    EXPECT_FALSE(loader->loadScene("Level1"));  // one load at a time
    EXPECT_TRUE(world.findPath("Canvas/Loading")->activeSelf());
    // Which tip comes up is left open, so any of the three will do, but the text on screen must be
    // the same one. It is kept as a copy for that comparison.
    const std::string tip = loader->currentTip();
    EXPECT_TRUE(tip == "Reload behind cover" || tip == "Headshots deal double damage" ||
                tip == "Grenades bounce")
        << tip;
    EXPECT_EQ(world.findPath("Canvas/Loading/Tip")->getComponent<engine::Text>()->text(), tip);
    // Belongs to the menu as well, so it is read only in the frames before the level takes over.
    auto* bar = world.findPath("Canvas/Loading/Bar")->getComponent<engine::Image>();

    // Quarter-second frames: progress climbs while loading, then the screen is held up to the minimum second.
    struct Frame {
        float progress;
        const char* scene;
    };
    // Loading is done at 0.75 s with progress 1.0, yet the menu stays because minimumSeconds is
    // 1.0.
    const Frame frames[] = {{0.0f, "Menu"}, {0.5f, "Menu"}, {1.0f, "Menu"}};
    for (const Frame& f : frames) {
        world.step(0.25);
        EXPECT_NEAR(loader->progress(), f.progress, 1e-5f);
        EXPECT_NEAR(bar->fillAmount(), f.progress, 1e-5f);
        EXPECT_EQ(world.scenes().currentName(), f.scene);
    }
    // The fourth quarter brings the total to exactly 1.0, as 0.25 has no rounding error in binary,
    // so the level takes over in this very frame.
    world.step(0.25);
    EXPECT_EQ(world.scenes().currentName(), "Level1");
    EXPECT_NE(world.findPath("Level1Root"), nullptr);
    EXPECT_EQ(world.findPath("Loader"), nullptr);
}

// A refusal must leave no trace but one log line: were the loading screen shown first, the player
// would be stuck behind it.
TEST_F(SceneLoaderWithTipsTest, UnknownScenesAreRefused) {
    engine::log().clear();
    EXPECT_FALSE(loader->loadScene("NoSuchLevel"));
    EXPECT_FALSE(loader->isLoading());
    EXPECT_FALSE(world.findPath("Canvas/Loading")->activeSelf());
    EXPECT_EQ(engine::log().countContaining("NoSuchLevel"), 1u);
}

// An empty list must give an empty tip instead of picking from nothing. With no minimum time,
// three frames are enough where the test above needs four.
TEST_F(SceneLoaderWithTipsTest, NoTipsAndNoWaitActivateAtOnce) {
    loader->tips.clear();
    loader->minimumSeconds = 0;
    ASSERT_TRUE(loader->loadScene("Level1"));
    EXPECT_EQ(loader->currentTip(), "");
    for (int i = 0; i < 3; ++i) world.step(0.25);
    EXPECT_EQ(world.scenes().currentName(), "Level1");
}

}  // namespace
