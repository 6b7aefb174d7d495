// ContentScenarioTest.cpp -- the shipped scenes played through scenario files, as a person would start them.
// Every file in tests/data/scenarios/shipped/ is one case, so a new scenario needs no code here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "app/lib/AdsSteps.h"
#include "app/lib/InputSteps.h"
#include "app/lib/ScenarioRunner.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {

const std::string kShipped = FPS_TEST_DATA_DIR "/scenarios/shipped/";

std::vector<std::string> shippedScenarios() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(kShipped))
        if (e.path().extension() == ".json") names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// "mission-level-0.json" -> "MissionLevel0": test names may only hold letters, digits and underscores.
std::string caseName(const std::string& file) {
    std::string out;
    bool upper = true;
    for (char c : file.substr(0, file.find('.'))) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            upper = true;
            continue;
        }
        out += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        upper = false;
    }
    return out;
}

class ContentScenarioTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ContentScenarioTest, Passes) {
    engine::log().clear();
    engine::World world;
    world.setContentDir(FPS_CONTENT_DIR);
    app::ScenarioRunner runner(world);
    app::addInputSteps(runner);
    app::addAdsSteps(runner);
    EXPECT_TRUE(runner.runFile(kShipped + GetParam())) << runner.failure();
}

INSTANTIATE_TEST_SUITE_P(Shipped, ContentScenarioTest, ::testing::ValuesIn(shippedScenarios()),
                         [](const ::testing::TestParamInfo<std::string>& i) { return caseName(i.param); });

}  // namespace
