// AmbianceSoundPlayerTest.cpp -- three ambient clips on their own first delays and repeats.
#include <gtest/gtest.h>

#include "engine/audio/AudioLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "game/audio/AmbianceSoundPlayer.h"

namespace {

// Runs one AmbianceSoundPlayer for 100.5 game seconds and compares the start times recorded by the
// audio system with each clip's own first delay and repeat. Entry i of the three lists belongs
// together: birds, with delay 5 and repeat 20, start at 5, 25, 45, 65 and 85, and the next start
// at 105 falls after the end.
TEST(AmbianceSoundPlayerTest, ClipsStartOnTheirDelaysAndRecurOnTheirOwnTimers) {
    engine::World world;
    auto& library = engine::AudioLibrary::of(world);
    auto* o = world.createObject("Ambience");
    // The object stays inactive until its lists are filled, so the player cannot start with empty
    // ones.
    o->setActive(false);
    o->addComponent<engine::AudioSource>()->playOnAwake = false;
    auto* amb = o->addComponent<game::AmbianceSoundPlayer>();
    amb->time = {0, 5, 10};
    amb->repeatTime = {30, 20, 40};
    amb->ambianceSound1Solo = {engine::AudioClipRef(library.addSilent("wind", 2)),
                               engine::AudioClipRef(library.addSilent("birds", 2)),
                               engine::AudioClipRef(library.addSilent("horn", 2))};
    o->setActive(true);
    world.advanceGameSeconds(100.5, 1.0 / 30.0);
    auto& audio = world.system<engine::AudioSystem>();
    auto starts = [&](const char* clip) {
        std::vector<double> t;
        for (const auto& r : audio.record())
            if (r.clip == clip) t.push_back(r.time);
        return t;
    };
    // Sizes are compared first, so a missing or extra start fails. The 0.05 s tolerance is wider
    // than one 1/30 s frame.
    auto near = [](std::vector<double> got, std::vector<double> want) {
        if (got.size() != want.size()) return false;
        for (std::size_t i = 0; i < got.size(); ++i)
            if (std::abs(got[i] - want[i]) > 0.05) return false;
        return true;
    };
    EXPECT_TRUE(near(starts("wind"), {1.0 / 30.0, 30, 60, 90})) << ::testing::PrintToString(starts("wind"));
    EXPECT_TRUE(near(starts("birds"), {5, 25, 45, 65, 85})) << ::testing::PrintToString(starts("birds"));
    EXPECT_TRUE(near(starts("horn"), {10, 50, 90})) << ::testing::PrintToString(starts("horn"));
}

}  // namespace
