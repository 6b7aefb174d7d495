// TestMain.cpp -- test entry point: keeps the engine log quiet unless FPS_TEST_LOG is set.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    engine::log().setEcho(false);
    engine::log().setQuiet(std::getenv("FPS_TEST_LOG") == nullptr);
    return RUN_ALL_TESTS();
}
