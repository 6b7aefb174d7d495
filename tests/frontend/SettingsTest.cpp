// SettingsTest.cpp -- command-line options over remembered settings, and the settings file round trip.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "frontend/Settings.h"

namespace fronttest {
namespace {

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
    ASSERT_TRUE(frontend::applyArguments({"--windowed"}, s, launch, error));
    EXPECT_FALSE(s.fullscreen);
}

TEST(SettingsTest, BadValuesAreRefusedWithAMessage) {
    const std::vector<std::vector<std::string>> bad = {
        {"--size", "big"},  {"--size", "100x50"}, {"--size"},         {"--vsync", "maybe"},
        {"--fps-cap", "-3"}, {"--fps-cap", "ten"}, {"--after", "soon"}, {"--frobnicate"}};
    for (const auto& args : bad) {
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
    std::filesystem::remove_all(dir);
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
    std::ofstream(path) << "{ not json";
    EXPECT_EQ(frontend::Settings::load(path).width, 1280);
    std::filesystem::remove_all(dir);
}

TEST(SettingsTest, TheRankBoardAddressIsKeptOnlyWhenItIsAPlainHttpsAddress) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "fps-frontend-rank-url-test";
    std::filesystem::remove_all(dir);
    const std::string path = (dir / "settings.json").string();
    frontend::Settings s;
    s.rankBoardUrl = "https://ranks.example/board.json";
    ASSERT_TRUE(s.save(path));
    EXPECT_EQ(frontend::Settings::load(path).rankBoardUrl, "https://ranks.example/board.json");
    for (const char* bad : {"http://ranks.example/board.json", "file:///etc/passwd", "https://user@ranks.example/",
                            "https://ranks.example/a b", "ranks.example"}) {
        std::ofstream(path) << nlohmann::json{{"width", 1500}, {"rankBoardUrl", bad}}.dump();
        const frontend::Settings back = frontend::Settings::load(path);
        EXPECT_EQ(back.rankBoardUrl, "") << bad;
        EXPECT_EQ(back.width, 1500) << "the rest of the file still counts";
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace fronttest
