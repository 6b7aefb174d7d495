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
#include "support/TestComponents.h"

namespace {

using nlohmann::json;

// Each test gets a fresh world and runner, but several run calls inside one test share them. A
// scene loaded by one call is still there for the next.
class ScenarioRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.setContentDir(FPS_TEST_DATA_DIR "/content");
        // The log outlives a single test, so lines from an earlier one would otherwise be found by
        // expectLog steps.
        engine::log().clear();
    }
    // The text must be well-formed JSON, since json::parse throws before the runner sees anything.
    // Wrong kinds of values inside valid JSON are what the runner itself has to report.
    bool run(const char* text) { return runner.run(json::parse(text), "t.json"); }
    // Declared before runner, which is built from it: members are constructed in this order and
    // destroyed in reverse, so the runner does not outlive its world.
    engine::World world;
    app::ScenarioRunner runner{world};
};

// The steps build on each other. The total starts at 3, is set to 10, and AddTotal with 5 makes
// 15, which range [15, 15] accepts because both ends count. With timeScale 0.5, one second of game
// time takes two of real time, hence 1 and 2.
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

// The door stands at (1, 0, 2) turned by 90 degrees, so it faces along x. Four units ahead of it
// is (5, 0, 2), and the copy is turned to look back at the door: 90 + 180 = 270. The second copy
// takes its place and turn directly from "at" and "yaw".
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
    // Three ways a spawn can fail: an unknown template, no place given by either "at" or "ahead",
    // and a place measured from an object that does not exist.
    for (const char* bad : {R"([{"spawn": "NoSuchTemplate", "at": [0, 0, 0]}])",
                            R"([{"spawn": "TestSoldier"}])",
                            R"([{"load": "Arena"}, {"spawn": "TestSoldier", "ahead": {"of": "Nobody", "distance": 2}}])"})
        EXPECT_FALSE(run(bad)) << bad;
}

// mustMention is a fragment of the failure text, so a case can pin the full message or just the
// part that matters.
struct Failing {
    const char* steps;
    const char* mustMention;
};

// The fixture already derives from ::testing::Test, so the parameter comes through
// WithParamInterface. TestWithParam would bring in a second Test base.
class ScenarioFailureTest : public ScenarioRunnerTest, public ::testing::WithParamInterface<Failing> {};

TEST_P(ScenarioFailureTest, NamesTheStepWhatWasExpectedAndWhatWasFound) {
    EXPECT_FALSE(run(GetParam().steps));
    EXPECT_NE(runner.failure().find(GetParam().mustMention), std::string::npos) << runner.failure();
}

// Steps are counted from 1, so with a load in front the failing expectation is step 2. The Arena
// hub has two waves, which puts index 7 outside. Number cases probe the limits: 100000000000 is a
// whole number and still too many frames, and 4294967296 is 2^32, beyond a 32-bit integer. Cases
// are named by position, so one added in the middle renumbers those after it.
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
        Failing{R"([{"load": "Arena"}, {"expect": "TestHub.total"}])", "an expectation needs"},
        // Values of the wrong kind, or null, where a number, a flag or a vector belongs: a failed step, never an abort.
        Failing{R"([{"load": "Arena"}, {"expect": "TestHub.total", "near": 3, "tolerance": "big"}])", "step 2 (expect TestHub.total): \"tolerance\" takes a number"},
        Failing{R"([{"load": "Arena"}, {"expect": "TestHub.total", "near": 3, "tolerance": null}])", "\"tolerance\" takes a number"},
        Failing{R"([{"load": "Arena"}, {"expect": "TestHub.total", "near": [1, "a", 2]}])", "\"near\" takes a number or [x, y, z]"},
        Failing{R"([{"load": "Arena"}, {"expect": "TestHub.total", "near": null}])", "\"near\" takes"},
        Failing{R"([{"load": "Arena"}, {"expect": "TestHub.total", "range": [0, null]}])", "\"range\" takes [low, high]"},
        Failing{R"([{"load": "Arena"}, {"expect": "TestHub.total", "range": ["a", "b"]}])", "\"range\" takes [low, high]"},
        Failing{R"([{"load": "Arena"}, {"expect": "TestHub.total", "range": 3}])", "\"range\" takes [low, high]"},
        Failing{R"([{"load": "Arena"}, {"expect": "TestHub.total", "in": 3}])", "\"in\" takes a list"},
        Failing{R"([{"load": "Arena"}, {"expect": "TestHub.total", "matches": 3}])", "\"matches\" takes a pattern"},
        Failing{R"([{"load": "Arena"}, {"expect": "TestHub.total", "matches": "(((3"}])", "bad pattern"},
        Failing{R"([{"expectLog": "x", "exact": "yes"}])", "step 1 (expectLog x): \"exact\" takes true or false"},
        Failing{R"([{"expectLog": "x", "exact": null}])", "\"exact\" takes true or false"},
        Failing{R"([{"expectLog": "x", "count": "two"}])", "\"count\" takes a whole number"},
        Failing{R"([{"spawn": "TestSoldier", "at": [0, 0, 0], "yaw": "left"}])", "\"yaw\" takes a number"},
        Failing{R"([{"spawn": "TestSoldier", "at": [0, null, 0]}])", "\"at\" takes [x, y, z]"},
        Failing{R"([{"spawn": "TestSoldier", "at": ["0", 0, 0]}])", "\"at\" takes [x, y, z]"},
        Failing{R"([{"spawn": "TestSoldier", "ahead": {"of": "Player"}}])", "\"ahead\" takes"},
        Failing{R"([{"spawn": "TestSoldier", "ahead": 3}])", "\"ahead\" takes"},
        Failing{R"([{"load": "Arena"}, {"set": {"TestHub.total": [1, "x", 2]}}])", "step 2 (set"},
        Failing{R"([{"frames": 1e300}])", "\"frames\" takes a whole number"},
        Failing{R"([{"frames": 100000000000}])", "\"frames\" takes a whole number"},
        Failing{R"([{"seconds": 1e300}])", "\"seconds\" takes a number of seconds"},
        Failing{R"([{"realSeconds": -1}])", "\"realSeconds\" takes a number of seconds"},
        Failing{R"([{"set": {"engine.timeScale": 1e30}}])", "expected a number from 0"},
        Failing{R"([{"set": {"engine.fixedDeltaTime": 0}}])", "expected a number from"},
        Failing{R"([{"setInt": {"haveCoins": 4294967296}}])", "does not fit setInt"},
        Failing{R"([{"setFloat": {"music": 1e300}}])", "does not fit setFloat"},
        Failing{R"([{"spawn": "TestSoldier", "at": [1e300, 0, 0]}])", "\"at\" takes [x, y, z]"},
        Failing{R"([{"load": "Arena"}, {"expect": "TestHub.total", "equals": [1, "x", 2]}])", "step 2 (expect TestHub.total): \"equals\" takes"},
        Failing{R"([{"load": "Arena"}, {"expect": "TestHub.total", "equals": null}])", "step 2 (expect TestHub.total): expected"}));

// A pattern nested far deeper than any check needs is refused, not followed down the stack.
TEST_F(ScenarioRunnerTest, ADeeplyNestedPatternFailsTheStep) {
    // The stored value is "a" and the pattern is "a" inside 100000 pairs of brackets, which would
    // match if it were followed. The step can therefore not fail through a plain mismatch.
    const std::string nested = std::string(100000, '(') + "a" + std::string(100000, ')');
    const std::string steps =
        R"([{"setString": {"k": "a"}}, {"expect": {"string": "k"}, "matches": ")" + nested + R"("}])";
    EXPECT_FALSE(run(steps.c_str()));
    // Naming step 2 also shows that storing the value in step 1 worked. The printed message is cut
    // to 200 characters in case it quotes the huge pattern.
    EXPECT_NE(runner.failure().find("step 2"), std::string::npos) << runner.failure().substr(0, 200);
}

TEST_F(ScenarioRunnerTest, InputAndClickSteps) {
    // Clicks, holds and axes are not built into the runner; without this call they would be
    // unknown actions.
    app::addInputSteps(runner);
    // Stops the test on failure, because the clicks below need the Menu scene that this run loads.
    ASSERT_TRUE(run(R"([{"load": "Menu"}, {"click": "Canvas/Play"}, {"expect": "Door:active", "equals": true}])"))
        << runner.failure();
    EXPECT_FALSE(run(R"([{"click": "Canvas/Locked"}])"));
    EXPECT_NE(runner.failure().find("not interactable"), std::string::npos) << runner.failure();
    // The same click that failed above passes once the step says it expects to be ignored. A
    // button that does not exist, as in the next check, is a failure of its own.
    EXPECT_TRUE(run(R"([{"click": "Canvas/Locked", "expectIgnored": true}])")) << runner.failure();
    EXPECT_FALSE(run(R"([{"click": "Canvas/Nothing"}])"));
    // The frame between hold and release lets the world step once with the button down.
    EXPECT_TRUE(run(R"([{"hold": "Fire1"}, {"frames": 1}, {"release": "Fire1"}, {"axis": {"Horizontal": 1.0}}])"))
        << runner.failure();
}

// The input actions other layers add read their values as strictly.
TEST_F(ScenarioRunnerTest, InputStepsOfTheWrongKindFailTheirStep) {
    app::addInputSteps(runner);
    // Each list holds a single step, so step 1 has to be named every time. Besides wrong kinds,
    // some values are numbers that do not fit: 1e300 is too large for a float, and pointer
    // 99999999999 is beyond the 32-bit maximum of 2147483647.
    for (const char* bad : {R"([{"press": null}])", R"([{"touch": [1, "a"]}])", R"([{"axis": {"Horizontal": "left"}}])",
                            R"([{"deviceButton": 7}])", R"([{"click": null}])", R"([{"touch": [1, 2], "pointer": "one"}])",
                            R"([{"touch": [1e300, 2]}])", R"([{"axis": {"Horizontal": 1e300}}])",
                            R"([{"touch": [1, 2], "pointer": 99999999999}])"}) {
        EXPECT_FALSE(run(bad)) << bad;
        EXPECT_NE(runner.failure().find("step 1"), std::string::npos) << runner.failure();
    }
}

TEST_F(ScenarioRunnerTest, CountsLogLines) {
    // The two lines share a beginning. A plain search for "Reset" finds it in both and counts 2,
    // while "exact" needs the whole line to match and counts 1.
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
    // Output is appended to the caller's string, so a string used again has to be cleared between
    // runs. Returns the exit code, or -1 when the game could not be started or did not exit
    // normally.
    auto runScenario = [&](const std::string& file, std::string& output) {
        const std::string cmd = std::string(FPS_BINARY) + " --content " + data + "/content --store " + store.string() +
                                " --scenario " + data + "/scenarios/" + file + " 2>&1";
        FILE* p = ::popen(cmd.c_str(), "r");
        char buf[512];
        while (p && std::fgets(buf, sizeof buf, p)) output += buf;
        // pclose waits for the game to end, so the store is no longer in use by it when the next
        // run or the clean-up begins.
        const int status = p ? ::pclose(p) : -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    std::string out;
    EXPECT_EQ(runScenario("plain-pass.json", out), 0) << out;
    out.clear();
    EXPECT_NE(runScenario("plain-fail.json", out), 0);
    // The text checks tie the non-zero status to the step that was meant to fail, rather than to
    // some other trouble such as a scenario file that could not be read.
    EXPECT_NE(out.find("step 7"), std::string::npos) << out;
    EXPECT_NE(out.find("expected 6, found 5"), std::string::npos) << out;
    // The store can leave two side files next to it, so all three names are removed. A name that
    // does not exist is simply skipped.
    std::filesystem::remove(store);
    std::filesystem::remove(store.string() + "-wal");
    std::filesystem::remove(store.string() + "-shm");
}
#endif

}  // namespace
