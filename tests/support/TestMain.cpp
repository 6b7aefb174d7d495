// TestMain.cpp -- test entry point: a quiet log captured for the tests (FPS_TEST_LOG=1 shows it) and scratch
// data and state directories.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests read what was logged through engine::log().lines() and friends, which read this capture.
    engine::LogCapture capture;
    engine::log().setTerminalLevel(std::getenv("FPS_TEST_LOG") ? engine::LogLevel::Debug : engine::LogLevel::Warning);
    engine::log().setQuiet(std::getenv("FPS_TEST_LOG") == nullptr);
    // Services that write under the user's data directory (analytics, saves), and the game binary's log file
    // when a test runs it, write into a scratch folder, never the real home.
    char scratch[] = "/tmp/fps-test-data-XXXXXX";
    const bool haveScratch = ::mkdtemp(scratch) != nullptr;
    if (haveScratch) {
        ::setenv("XDG_DATA_HOME", scratch, 1);
        ::setenv("XDG_STATE_HOME", (std::string(scratch) + "/state").c_str(), 1);
    }
    const int result = RUN_ALL_TESTS();
    if (haveScratch) {
        std::error_code ec;
        std::filesystem::remove_all(scratch, ec);
    }
    return result;
}
