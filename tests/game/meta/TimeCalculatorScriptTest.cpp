// TimeCalculatorScriptTest.cpp -- the level clock's text and roll-overs, and the result screens copying it.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/meta/TimeCalculatorScript.h"

namespace {

// Runs a level clock frame by frame and compares its text and counters. Each test builds a small
// world with a text and the clock script on one object, sets a starting time or lets game time
// pass, and reads the result after a step.
constexpr double kFrame = engine::kDefaultFrameTime;

struct Clock {
    Clock() {
        auto* o = world.createObject("LevelClock");
        text = o->addComponent<engine::Text>();
        clock = o->addComponent<game::TimeCalculatorScript>();
        clock->timerText = text;
    }
    engine::World world;
    engine::Text* text = nullptr;
    game::TimeCalculatorScript* clock = nullptr;
};

TEST(TimeCalculatorScriptTest, ShowsMinutesAndWholeSecondsApart) {
    Clock c;
    c.world.advanceGameSeconds(75.5, kFrame);
    EXPECT_EQ(c.text->text(), "1 : 15");
    EXPECT_EQ(c.clock->minuteCount, 1);
}

// The text is written before the roll-over, so the frame that passes 60 still shows it. The
// seconds then restart at exactly 0 and the surplus fraction is dropped.
TEST(TimeCalculatorScriptTest, AFrameCrossingTheMinuteShowsSixtyOnceThenRollsOver) {
    Clock c;
    c.clock->secondsCount = 59.99f;
    c.world.step(kFrame);
    EXPECT_EQ(c.text->text(), "0 : 60");
    EXPECT_EQ(c.clock->minuteCount, 1);
    EXPECT_FLOAT_EQ(c.clock->secondsCount, 0);
    c.world.step(kFrame);
    EXPECT_EQ(c.text->text(), "1 : 0");
}

TEST(TimeCalculatorScriptTest, SixtyMinutesMakeAnHourThatIsNeverShown) {
    Clock c;
    c.clock->minuteCount = 60;
    c.world.step(kFrame);
    EXPECT_EQ(c.clock->hourCount, 1);
    EXPECT_EQ(c.clock->minuteCount, 0);
    c.world.step(kFrame);
    // Only the minutes are compared; the hour has taken the sixty.
    EXPECT_EQ(c.text->text().substr(0, 4), "0 : ");
}

TEST(TimeCalculatorScriptTest, StandsStillWhileTheGameIsHeld) {
    Clock c;
    // A little over 2 keeps float rounding away from the whole second.
    c.world.advanceGameSeconds(2.1, kFrame);
    c.world.clock().setTimeScale(0);
    for (int i = 0; i < 120; ++i) c.world.step(kFrame);
    EXPECT_EQ(c.text->text(), "0 : 2");
}

TEST(TimeCalculatorScriptTest, ALevelWithoutAClockGivesNoClockText) {
    engine::World world;
    EXPECT_EQ(game::TimeCalculatorScript::levelClockText(world), nullptr);
    Clock c;
    EXPECT_EQ(game::TimeCalculatorScript::levelClockText(c.world), c.text);
}

}  // namespace
