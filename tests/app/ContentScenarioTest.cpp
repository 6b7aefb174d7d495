// ContentScenarioTest.cpp -- the shipped scenes played through scenario files, as a person would start them.
#include <gtest/gtest.h>

#include "app/lib/InputSteps.h"
#include "app/lib/ScenarioRunner.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {

class ContentScenarioTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ContentScenarioTest, Passes) {
    engine::log().clear();
    engine::World world;
    world.setContentDir(FPS_CONTENT_DIR);
    app::ScenarioRunner runner(world);
    app::addInputSteps(runner);
    EXPECT_TRUE(runner.runFile(std::string(FPS_TEST_DATA_DIR "/scenarios/") + GetParam())) << runner.failure();
}

INSTANTIATE_TEST_SUITE_P(Shipped, ContentScenarioTest, ::testing::Values("boot-to-menu.json", "mission-level-0.json"),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                             std::string n = i.param;
                             return n.substr(0, n.find('.')) == "boot-to-menu" ? std::string("BootToMenu")
                                                                                : std::string("MissionLevel0");
                         });

}  // namespace
