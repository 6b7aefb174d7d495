// SecondCopyTest.cpp -- a copy of the game started while another holds the save file says so on the splash and
// lets the player quit or play on without saving; runs with no one at the screen play on without asking.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "app/lib/Game.h"
#include "app/lib/InputSteps.h"
#include "app/lib/ScenarioRunner.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/SaveStore.h"
#include "platform/Services.h"
#include "platform/device/DeviceServices.h"
#include "tests/engine/store/StoreTestSupport.h"

namespace {

using engine::SaveStore;
using engine::storetest::TempDir;

const char* const kPanel = "Canvas/SecondCopy";

// The first copy, running with the save file held, and this copy's world on the same file.
struct TwoCopies {
    TempDir dir;
    std::string path = dir.file("save.db");
    std::unique_ptr<SaveStore> first = SaveStore::open(path);
    engine::World world;
    std::unique_ptr<app::ScenarioRunner> runner;

    TwoCopies() {
        first->setInt("haveCoins", 4400);
        world.setContentDir(FPS_CONTENT_DIR);
        world.setStore(SaveStore::open(path));
        runner = std::make_unique<app::ScenarioRunner>(world);
        app::addInputSteps(*runner);
    }
    bool run(const nlohmann::json& steps) { return runner->run({{"steps", steps}}, "second copy"); }
};

TEST(SecondCopyTest, TheSplashAsksAndHoldsUntilThePlayerPlaysOnWithoutSaving) {
    TwoCopies copies;
    ASSERT_TRUE(copies.world.store().lockedByAnotherCopy());
    EXPECT_TRUE(copies.run(nlohmann::json::parse(R"([
        { "load": "Splash" },
        { "frames": 2 },
        { "expect": "Canvas/SecondCopy:activeSelf", "equals": true },
        { "expect": "Canvas/SecondCopy/Box/Title:Text.text", "equals": "ANOTHER COPY IS RUNNING" },
        { "realSeconds": 20 },
        { "expect": "engine.scene", "equals": "Splash" },
        { "click": "Canvas/SecondCopy/Box/BtnPlay" },
        { "expect": "Canvas/SecondCopy:activeSelf", "equals": false },
        { "seconds": 6.2 },
        { "expect": "engine.scene", "equals": "MM" },
        { "setInt": { "haveCoins": 1 } },
        { "load": "Splash" },
        { "frames": 2 },
        { "expect": "Canvas/SecondCopy:activeSelf", "equals": false }
    ])"))) << copies.runner->failure();
    EXPECT_FALSE(platform::Services::of(copies.world).device().quitRequested());
    copies.world.setStore(SaveStore::openInMemory());
    copies.first.reset();
    EXPECT_EQ(SaveStore::open(copies.path)->getInt("haveCoins"), 4400) << "this copy saved nothing";
}

TEST(SecondCopyTest, QuitAsksTheDeviceToQuit) {
    TwoCopies copies;
    EXPECT_TRUE(copies.run(nlohmann::json::parse(R"([
        { "load": "Splash" },
        { "frames": 2 },
        { "click": "Canvas/SecondCopy/Box/BtnQuit" }
    ])"))) << copies.runner->failure();
    EXPECT_TRUE(platform::Services::of(copies.world).device().quitRequested());
}

TEST(SecondCopyTest, NoQuestionWhileThisCopyHoldsTheFile) {
    TempDir dir;
    engine::World world;
    world.setContentDir(FPS_CONTENT_DIR);
    world.setStore(SaveStore::open(dir.file("save.db")));
    ASSERT_TRUE(world.scenes().loadNow("Splash"));
    world.step(1.0 / 60);
    EXPECT_FALSE(world.findPath(kPanel)->activeSelf());
    world.advanceGameSeconds(6.2, 1.0 / 60);
    EXPECT_EQ(world.scenes().currentName(), "MM");
}

// A headless run on a held file has nobody to ask: it goes on to the menu without saving.
TEST(SecondCopyTest, AHeadlessRunPlaysOnWithoutAsking) {
    TempDir dir;
    app::Options options;
    options.storePath = dir.file("save.db");
    options.contentDir = FPS_CONTENT_DIR;
    options.seconds = 7;
    std::unique_ptr<SaveStore> first = SaveStore::open(options.storePath);
    app::Game game(options);
    ASSERT_TRUE(game.world().store().lockedByAnotherCopy());
    EXPECT_EQ(game.runHeadless(), 0);
    EXPECT_EQ(game.world().scenes().currentName(), "MM");
}

}  // namespace
