// SettingsTest.cpp -- command-line options over remembered settings, and the settings file round trip.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "frontend/Settings.h"

namespace fronttest {
namespace {

// Checks how settings are changed, stored and limited. applyArguments() puts lasting choices into
// Settings and choices for one run into LaunchOptions, and answers false with a message when it
// refuses something. save() and load() are tested as a pair on real files in temporary folders,
// where a missing, broken or partly wrong file has to give defaults for what it cannot supply. The
// defaults that the tests lean on are 1280x720, vsync on and a frame cap of 0.
TEST(SettingsTest, OptionsOverrideTheSettings) {
    frontend::Settings s;
    frontend::LaunchOptions launch;
    std::string error;
    ASSERT_TRUE(frontend::applyArguments({"--fullscreen", "--size", "1920x1080", "--vsync", "off", "--fps-cap", "90",
                                          "--screenshot", "/tmp/x.png", "--after", "2.5"},
                                         s, launch, error))
        << error;
    EXPECT_TRUE(s.fullscreen);
    EXPECT_EQ(s.width, 1920);
    EXPECT_EQ(s.height, 1080);
    EXPECT_FALSE(s.vsync);
    EXPECT_EQ(s.fpsCap, 90);
    EXPECT_EQ(launch.screenshotPath, "/tmp/x.png");
    EXPECT_DOUBLE_EQ(launch.screenshotAfter, 2.5);
    // Runs on the same object as before: arguments are laid over the current values, so this
    // undoes the fullscreen set by the first call.
    ASSERT_TRUE(frontend::applyArguments({"--windowed"}, s, launch, error));
    EXPECT_FALSE(s.fullscreen);
}

TEST(SettingsTest, BadValuesAreRefusedWithAMessage) {
    // Covers text that is no size, a size that is too small, a missing value, a word other than on
    // or off, a negative cap, text in place of a number and an unknown option.
    const std::vector<std::vector<std::string>> bad = {
        {"--size", "big"},  {"--size", "100x50"}, {"--size"},         {"--vsync", "maybe"},
        {"--fps-cap", "-3"}, {"--fps-cap", "ten"}, {"--after", "soon"}, {"--frobnicate"}};
    for (const auto& args : bad) {
        // Fresh objects for each case, so a message or value left by one cannot make the next one
        // pass.
        frontend::Settings s;
        frontend::LaunchOptions launch;
        std::string error;
        EXPECT_FALSE(frontend::applyArguments(args, s, launch, error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
        // A refused option leaves the window size alone.
        EXPECT_EQ(s.width, 1280) << args[0];
    }
}

TEST(SettingsTest, FileRoundTripAndBrokenFilesGiveDefaults) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "fps-frontend-settings-test";
    // Clears what an aborted run may have left, since the first load below must find no file.
    std::filesystem::remove_all(dir);
    // The inner folder is not created here, so the save below also shows that save() makes missing
    // folders.
    const std::string path = (dir / "strikesquad" / "settings.json").string();
    EXPECT_EQ(frontend::Settings::load(path).width, 1280);
    frontend::Settings s;
    s.width = 1600;
    s.height = 900;
    s.vsync = false;
    s.bindings["Jump"] = "J";
    ASSERT_TRUE(s.save(path));
    const frontend::Settings back = frontend::Settings::load(path);
    EXPECT_EQ(back.width, 1600);
    EXPECT_EQ(back.height, 900);
    EXPECT_FALSE(back.vsync);
    EXPECT_EQ(back.bindings.at("Jump"), "J");
    // The unnamed stream is closed at the end of this statement, so the text is on disk before
    // load() opens the file.
    std::ofstream(path) << "{ not json";
    EXPECT_EQ(frontend::Settings::load(path).width, 1280);
    std::filesystem::remove_all(dir);
}

struct SettingsFile : ::testing::Test {
    // One folder per test: ctest runs them side by side.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      (std::string("fps-settings-") +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Built from dir and therefore declared after it, as members are initialised in order of
    // declaration.
    const std::string path = (dir / "settings.json").string();
    void SetUp() override {
        std::filesystem::remove_all(dir);
        // The folder has to exist because loadText() writes through a plain ofstream, which
        // creates files but not folders.
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    frontend::Settings loadText(const std::string& text) {
        std::ofstream(path) << text;
        return frontend::Settings::load(path);
    }
};

// One bad entry costs only itself: the rest of the file still counts.
TEST_F(SettingsFile, AValueOfTheWrongKindOrOutOfRangeFallsBackAlone) {
    struct Case {
        const char* text;
        int width, height;
        bool vsync;
        int fpsCap;
    };
    // The number 18446744073709551615 is the largest 64-bit unsigned value, so it must be refused
    // and not wrapped into a small or negative int. The width 800.5 is refused too, not rounded to
    // 800. In the last case the root is an array and no object, which gives all defaults.
    for (const Case& c : {Case{R"({"width": 100000, "height": 900})", 1280, 900, true, 0},
                          Case{R"({"width": 1600, "height": 100000, "vsync": false})", 1600, 720, false, 0},
                          Case{R"({"width": "big", "height": 900, "vsync": 3})", 1280, 900, true, 0},
                          Case{R"({"width": null, "height": -5, "fpsCap": 60})", 1280, 720, true, 60},
                          Case{R"({"width": 1e12, "height": 18446744073709551615, "fpsCap": -1})", 1280, 720, true, 0},
                          Case{R"({"width": 800.5, "mouseSensitivity": "fast", "fpsCap": 30})", 1280, 720, true, 30},
                          Case{R"([1280, 720])", 1280, 720, true, 0}}) {
        const frontend::Settings s = loadText(c.text);
        EXPECT_EQ(s.width, c.width) << c.text;
        EXPECT_EQ(s.height, c.height) << c.text;
        EXPECT_EQ(s.vsync, c.vsync) << c.text;
        EXPECT_EQ(s.fpsCap, c.fpsCap) << c.text;
        // Compared with a freshly built Settings, so the test need not repeat the default.
        EXPECT_FLOAT_EQ(s.mouseSensitivity, frontend::Settings{}.mouseSensitivity) << c.text;
    }
}

TEST(SettingsTest, AWindowLargerThanTheDisplayIsFittedToIt) {
    struct Case {
        int width, height, displayWidth, displayHeight, fitWidth, fitHeight;
        bool changed;
    };
    // Each side is cut on its own and the proportions are not kept: 3000x600 on a 1920x1080
    // display becomes 1920x600. A display of 0x0 leaves the size alone, and a very small one is
    // followed even down to 100x80. The result tells whether anything changed.
    for (const Case& c : {Case{16000, 9000, 1920, 1080, 1920, 1080, true}, Case{1280, 720, 1920, 1080, 1280, 720, false},
                          Case{3000, 600, 1920, 1080, 1920, 600, true}, Case{1280, 720, 0, 0, 1280, 720, false},
                          Case{1280, 720, 100, 80, 100, 80, true}}) {
        frontend::Settings s;
        s.width = c.width;
        s.height = c.height;
        EXPECT_EQ(s.fitToDisplay(c.displayWidth, c.displayHeight), c.changed) << c.width << "x" << c.height;
        EXPECT_EQ(s.width, c.fitWidth);
        EXPECT_EQ(s.height, c.fitHeight);
    }
}

TEST(SettingsTest, AnAbsurdSizeOnTheCommandLineIsRefused) {
    frontend::Settings s;
    frontend::LaunchOptions launch;
    std::string error;
    EXPECT_FALSE(frontend::applyArguments({"--size", "100000x100000"}, s, launch, error));
    // The message has to name the option, so the user can tell which argument was refused.
    EXPECT_NE(error.find("--size"), std::string::npos);
    EXPECT_EQ(s.width, 1280);
}

// A save that fails part way (here the file size limit stands in for a crash or a full disk) keeps the
// previous file whole, and a good save leaves no temporary file behind.
TEST_F(SettingsFile, AFailedSaveKeepsThePreviousFile) {
    frontend::Settings s;
    s.width = 1600;
    // Twenty bindings make the file long enough to run into the limit of 128 bytes set below; the
    // check for more than 256 bytes confirms it.
    for (int i = 0; i < 20; ++i) s.bindings["Action" + std::to_string(i)] = "Key" + std::to_string(i);
    ASSERT_TRUE(s.save(path));
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    const auto before = std::filesystem::file_size(path);
    ASSERT_GT(before, 256u);

    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that save() can report.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again without special rights.
    small.rlim_cur = 128;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    frontend::Settings changed = s;
    changed.width = 1920;
    const bool saved = changed.save(path);
    // The limit covers the whole process, so it is lifted before any check runs; a report that
    // gtest writes to a file would be cut short as well.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(saved);
    EXPECT_EQ(std::filesystem::file_size(path), before);
    // The attempted save held 1920, so reading 1600 shows that the old content survived and not
    // just its length.
    EXPECT_EQ(frontend::Settings::load(path).width, 1600);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST(SettingsTest, TheRankBoardAddressIsKeptOnlyWhenItIsAPlainHttpsAddress) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "fps-frontend-rank-url-test";
    std::filesystem::remove_all(dir);
    const std::string path = (dir / "settings.json").string();
    frontend::Settings s;
    s.rankBoardUrl = "https://ranks.example/board.json";
    ASSERT_TRUE(s.save(path));
    EXPECT_EQ(frontend::Settings::load(path).rankBoardUrl, "https://ranks.example/board.json");
    // In order: no encryption, another scheme, a user name before the host, a space in the path,
    // and no scheme at all.
    for (const char* bad : {"http://ranks.example/board.json", "file:///etc/passwd", "https://user@ranks.example/",
                            "https://ranks.example/a b", "ranks.example"}) {
        // Written directly and not through save(), so that load() alone has to turn the bad
        // address down.
        std::ofstream(path) << nlohmann::json{{"width", 1500}, {"rankBoardUrl", bad}}.dump();
        const frontend::Settings back = frontend::Settings::load(path);
        EXPECT_EQ(back.rankBoardUrl, "") << bad;
        EXPECT_EQ(back.width, 1500) << "the rest of the file still counts";
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace fronttest
