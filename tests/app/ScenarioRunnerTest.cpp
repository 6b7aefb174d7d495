// ScenarioRunnerTest.cpp -- scenario steps against a live world, and the game binary's exit status.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/lib/InputSteps.h"
#include "app/lib/ScenarioRunner.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/support/TestComponents.h"

namespace {

using nlohmann::json;

class ScenarioRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.setContentDir(FPS_TEST_DATA_DIR "/content");
        engine::log().clear();
    }
    bool run(const char* text) { return runner.run(json::parse(text), "t.json"); }
    engine::World world;
    app::ScenarioRunner runner{world};
};

TEST_F(ScenarioRunnerTest, DrivesTheWorldThroughMembersOperationsAndTheStore) {
    EXPECT_TRUE(run(R"([
        {"load": "Arena"},
        {"expect": "TestHub.total", "equals": 3},
        {"expect": "TestHub.waves.size", "equals": 2},
        {"expect": "TestHub.waves[1].delay", "near": 3},
        {"expect": "TestHub.Instance.kind", "equals": 1},
        {"expect": "TestHub.target.health", "equals": 50},
        {"expect": "TestHub.target.head.tag", "equals": "Headshot"},
        {"expect": "Spawn/Soldier:TestHealth.health", "in": [49, 50]},
        {"set": {"TestHub.total": 10, "engine.timeScale": 0.5}},
        {"call": "TestHub.AddTotal", "args": [5]},
        {"expect": "TestHub.total", "range": [15, 15]},
        {"call": "TestHub.OpenDoor"},
        {"expect": "Door:active", "equals": true},
        {"seconds": 1},
        {"expect": "engine.time", "near": 1, "tolerance": 0.02},
        {"expect": "engine.realTime", "near": 2, "tolerance": 0.02},
        {"setString": {"PlayerName": "Soldier123"}},
        {"expect": {"string": "PlayerName"}, "matches": "Soldier[0-9]+"},
        {"wipe": true},
        {"expect": {"string": "PlayerName"}, "equals": ""}
    ])")) << runner.failure();
}

TEST_F(ScenarioRunnerTest, SpawnsTemplateCopiesAndSwitchesComponentsOff) {
    EXPECT_TRUE(run(R"([
        {"load": "Arena"},
        {"set": {"Door:eulerAngles": [0, 90, 0], "Door:position": [1, 0, 2]}},
        {"spawn": "TestSoldier", "name": "Dummy", "ahead": {"of": "Door", "distance": 4}},
        {"expect": "Dummy:position", "near": [5, 0, 2], "tolerance": 0.001},
        {"expect": "Dummy:eulerAngles", "near": [0, 270, 0], "tolerance": 0.01},
        {"expect": "Dummy:active", "equals": true},
        {"spawn": "TestSoldier", "name": "Second", "at": [3, 0, -2], "yaw": 45},
        {"expect": "Second:position", "near": [3, 0, -2]},
        {"expect": "Second:TestHealth.enabled", "equals": true},
        {"set": {"Second:TestHealth.enabled": false}},
        {"expect": "Second:TestHealth.enabled", "equals": false}
    ])")) << runner.failure();
    for (const char* bad : {R"([{"spawn": "NoSuchTemplate", "at": [0, 0, 0]}])",
                            R"([{"spawn": "TestSoldier"}])",
                            R"([{"load": "Arena"}, {"spawn": "TestSoldier", "ahead": {"of": "Nobody", "distance": 2}}])"})
        EXPECT_FALSE(run(bad)) << bad;
}

struct Failing {
    const char* steps;
    const char* mustMention;
};

class ScenarioFailureTest : public ScenarioRunnerTest, public ::testing::WithParamInterface<Failing> {};

TEST_P(ScenarioFailureTest, NamesTheStepWhatWasExpectedAndWhatWasFound) {
    EXPECT_FALSE(run(GetParam().steps));
    EXPECT_NE(runner.failure().find(GetParam().mustMention), std::string::npos) << runner.failure();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScenarioFailureTest,
    ::testing::Values(
        Failing{R"([{"load": "Arena"}, {"expect": "TestHub.total", "equals": 4}])", "step 2 (expect TestHub.total): expected 4, found 3"},
        Failing{R"([{"load": "Arena"}, {"expect": "TestHub.nope", "equals": 4}])", "TestHub has no member \"nope\""},
        Failing{R"([{"expect": "TestHub.total", "equals": 4}])", "no live TestHub"},
        Failing{R"([{"load": "Arena"}, {"expect": "TestHub.waves[7].count", "equals": 1}])", "index 7 is outside"},
        Failing{R"([{"load": "Nowhere"}])", "step 1 (load Nowhere)"},
        Failing{R"([{"dance": 1}])", "unknown action"},
        Failing{R"([{"load": "Arena"}, {"call": "TestHub.AddTotal", "args": ["x"]}])", "arguments do not fit"},
        Failing{R"([{"expectLog": "never said"}])", "found none"},
        Failing{R"([{"load": "Arena"}, {"expect": "TestHub.total"}])", "an expectation needs"}));

TEST_F(ScenarioRunnerTest, InputAndClickSteps) {
    app::addInputSteps(runner);
    ASSERT_TRUE(run(R"([{"load": "Menu"}, {"click": "Canvas/Play"}, {"expect": "Door:active", "equals": true}])"))
        << runner.failure();
    EXPECT_FALSE(run(R"([{"click": "Canvas/Locked"}])"));
    EXPECT_NE(runner.failure().find("not interactable"), std::string::npos) << runner.failure();
    EXPECT_TRUE(run(R"([{"click": "Canvas/Locked", "expectIgnored": true}])")) << runner.failure();
    EXPECT_FALSE(run(R"([{"click": "Canvas/Nothing"}])"));
    EXPECT_TRUE(run(R"([{"hold": "Fire1"}, {"frames": 1}, {"release": "Fire1"}, {"axis": {"Horizontal": 1.0}}])"))
        << runner.failure();
}

TEST_F(ScenarioRunnerTest, CountsLogLines) {
    engine::log().info("Reset");
    engine::log().info("Reset done");
    EXPECT_TRUE(run(R"([{"expectLog": "Reset", "count": 2}, {"expectLog": "Reset", "exact": true, "count": 1}])"))
        << runner.failure();
}

#ifdef FPS_BINARY
// The shipped binary: a passing scenario exits 0, a failing one exits non-zero and names the step.
TEST(GameBinary, ScenarioExitStatus) {
    const std::string data = FPS_TEST_DATA_DIR;
    const auto store = std::filesystem::temp_directory_path() / ("fps-scn-" + std::to_string(::getpid()) + ".db");
    auto runScenario = [&](const std::string& file, std::string& output) {
        const std::string cmd = std::string(FPS_BINARY) + " --content " + data + "/content --store " + store.string() +
                                " --scenario " + data + "/scenarios/" + file + " 2>&1";
        FILE* p = ::popen(cmd.c_str(), "r");
        char buf[512];
        while (p && std::fgets(buf, sizeof buf, p)) output += buf;
        const int status = p ? ::pclose(p) : -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    std::string out;
    EXPECT_EQ(runScenario("plain-pass.json", out), 0) << out;
    out.clear();
    EXPECT_NE(runScenario("plain-fail.json", out), 0);
    EXPECT_NE(out.find("step 7"), std::string::npos) << out;
    EXPECT_NE(out.find("expected 6, found 5"), std::string::npos) << out;
    std::filesystem::remove(store);
    std::filesystem::remove(store.string() + "-wal");
    std::filesystem::remove(store.string() + "-shm");
}
#endif

}  // namespace
