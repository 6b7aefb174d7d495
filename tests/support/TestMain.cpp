// TestMain.cpp -- test entry point: a quiet log (FPS_TEST_LOG=1 shows it) and a scratch data directory.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    engine::log().setEcho(false);
    engine::log().setQuiet(std::getenv("FPS_TEST_LOG") == nullptr);
    // Services that write under the user's data directory (analytics, saves) write into a scratch folder.
    char scratch[] = "/tmp/fps-test-data-XXXXXX";
    const bool haveScratch = ::mkdtemp(scratch) != nullptr;
    if (haveScratch) ::setenv("XDG_DATA_HOME", scratch, 1);
    const int result = RUN_ALL_TESTS();
    if (haveScratch) {
        std::error_code ec;
        std::filesystem::remove_all(scratch, ec);
    }
    return result;
}
