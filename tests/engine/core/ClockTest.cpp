// ClockTest.cpp -- the clock holds its inputs to a sane span, so no frame time or scale can stall a frame.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Clock.h"

namespace {

using engine::Clock;

int fixedStepsIn(Clock& c, double realDelta) {
    c.beginFrame(realDelta);
    int steps = 0;
    while (c.nextFixedStep() && steps < 1'000'000) ++steps;
    return steps;
}

TEST(ClockTest, ScalesAndStepsAreHeldToTheirSpan) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float given, scale, fixed;
    };
    for (const Case& c : {Case{1e30f, Clock::kMaxTimeScale, Clock::kMaxFixedDeltaTime},
                          Case{inf, Clock::kMaxTimeScale, Clock::kMaxFixedDeltaTime}, Case{nan, 0.0f, 0.02f}, Case{-3.0f, 0.0f, Clock::kMinFixedDeltaTime},
                          Case{1e-30f, 1e-30f, Clock::kMinFixedDeltaTime}, Case{0.5f, 0.5f, 0.5f}}) {
        Clock clock;
        clock.setTimeScale(c.given);
        clock.setFixedDeltaTime(c.given);
        EXPECT_FLOAT_EQ(clock.timeScale(), c.scale) << c.given;
        EXPECT_FLOAT_EQ(clock.fixedDeltaTime(), c.fixed) << c.given;
    }
}

TEST(ClockTest, FramesOfNoNumberAdvanceNothingAndHugeOnesAreAHitch) {
    Clock clock;
    for (const double bad : {std::nan(""), -1.0, -std::numeric_limits<double>::infinity()}) {
        clock.beginFrame(bad);
        EXPECT_EQ(clock.time(), 0.0) << bad;
        EXPECT_EQ(clock.realTime(), 0.0) << bad;
    }
    clock.beginFrame(std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isfinite(clock.realTime()));
    EXPECT_LE(clock.time(), clock.maximumDeltaTime() + 1e-6);
}

// The fastest scale with the shortest step owes thousands of physics steps per frame; a frame runs a bounded
// number and the fixed clock catches up instead of carrying the debt into every later frame.
TEST(ClockTest, AFrameRunsABoundedNumberOfFixedSteps) {
    Clock clock;
    clock.setTimeScale(1e30f);
    clock.setFixedDeltaTime(1e-30f);
    for (int frame = 0; frame < 5; ++frame) EXPECT_EQ(fixedStepsIn(clock, 1.0 / 60), Clock::kMaxFixedStepsPerFrame);
    EXPECT_LE(clock.time() - clock.fixedTime(), clock.fixedDeltaTime() + 1e-6);

    Clock normal;
    EXPECT_EQ(fixedStepsIn(normal, 0.1), 5);
}

}  // namespace
