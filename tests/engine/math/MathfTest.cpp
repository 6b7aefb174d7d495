// MathfTest.cpp -- scalar helpers: wrapping, interpolation, rounding and the damped follow.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

// Exercises the scalar helpers by feeding tables of inputs through them and comparing with worked
// results, then runs the damped follow as a small simulation. The damped follow keeps its velocity
// between calls, so runDamp steps it frame by frame and condenses the run into a DampRun. The
// tests at the end judge that summary for arrival, overshoot, frame-rate dependence and speed. No
// state is shared between tests, so their order does not matter.
TEST(MathScalar, ClampAndLerpAndInverseLerp) {
    struct Case {
        float a, b, t, lerped, unclamped;
    };
    const Case cases[] = {
        {0, 10, 0.5f, 5, 5},        {0, 10, -1, 0, -10}, {0, 10, 2, 10, 20},
        {10, 0, 0.25f, 7.5f, 7.5f}, {-4, 4, 1, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " " << c.t);
        EXPECT_FLOAT_EQ(lerp(c.a, c.b, c.t), c.lerped);
        EXPECT_FLOAT_EQ(lerpUnclamped(c.a, c.b, c.t), c.unclamped);
        // The inverse starts from the clamped result, so it can only recover the clamped t: for
        // {0, 10, 2}, lerp stops at 10 and inverseLerp gives 1, not 2. A reversed range works too:
        // (7.5 - 10) / (0 - 10) = 0.25.
        EXPECT_FLOAT_EQ(inverseLerp(c.a, c.b, c.lerped), clamp01(c.t));
    }
    EXPECT_EQ(inverseLerp(3, 3, 3), 0.0f) << "empty range must not give NaN";
    EXPECT_EQ(clamp(5, 0, 3), 3);
    EXPECT_EQ(clamp(-5, 0, 3), 0);
    EXPECT_EQ(clamp(2.5f, 0.0f, 3.0f), 2.5f);
    EXPECT_EQ(clamp01(-0.1f), 0.0f);
    EXPECT_EQ(clamp01(1.1f), 1.0f);
    static_assert(clamp01(0.5f) == 0.5f, "usable in constant expressions");
}

TEST(MathScalar, MoveTowardsNeverOvershoots) {
    struct Case {
        float current, target, maxDelta, expected;
    };
    const Case cases[] = {
        {0, 10, 3, 3},
        {0, 10, 30, 10},
        {0, -10, 3, -3},
        {5, 5, 1, 5},
        {0, 10, -2, -2} /* negative pushes away */,
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(moveTowards(c.current, c.target, c.maxDelta), c.expected)
            << c.current << " -> " << c.target << " by " << c.maxDelta;
    }
}

TEST(MathScalar, RepeatAndPingPong) {
    struct Case {
        float t, length, repeated, pingPonged;
    };
    // repeat has period length, pingPong twice that. For t=4, length=3, repeat gives 4 - 3 = 1,
    // while pingPong is on its way back at 6 - 4 = 2. Negative t continues the same pattern, so -1
    // repeats to 2 rather than -1.
    const Case cases[] = {
        {0, 3, 0, 0}, {1, 3, 1, 1},  {3, 3, 0, 3},  {4, 3, 1, 2},          {5, 3, 2, 1},
        {6, 3, 0, 0}, {-1, 3, 2, 1}, {-3, 3, 0, 3}, {7.5f, 3, 1.5f, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "t=" << c.t << " length=" << c.length);
        EXPECT_NEAR(repeat(c.t, c.length), c.repeated, 1e-5f);
        EXPECT_NEAR(pingPong(c.t, c.length), c.pingPonged, 1e-5f);
    }
    // A tiny negative value would naively round up to exactly `length`, which is outside [0, length).
    const float r = repeat(-1e-9f, 360.0f);
    // Floats near 360 are about 3e-5 apart, so 360 - 1e-9 rounds to 360 itself. Either 0 or a
    // value just below 360 passes.
    EXPECT_GE(r, 0.0f);
    EXPECT_LT(r, 360.0f);
}

TEST(MathScalar, DeltaAngleTakesTheShortWayRound) {
    struct Case {
        float current, target, expected;
    };
    // Results lie in (-180, 180], so an exact half turn is reported as +180 from either side: 90
    // to -90 is a raw -180 but must give 180.
    const Case cases[] = {
        {10, 350, -20}, {350, 10, 20},  {0, 180, 180},  {0, 540, 180}, {-720, 10, 10},
        {90, -90, 180}, {0, 181, -179}, {1080, 45, 45}, {0, -45, -45}, {359, 1, 2},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(deltaAngle(c.current, c.target), c.expected, 1e-4f) << c.current << " -> " << c.target;
    }
}

TEST(MathScalar, AngleInterpolationWraps) {
    // The short way from 350 to 10 is +20, so halfway is 350 + 10 = 360. repeat folds that to 0,
    // so the check holds for either form.
    EXPECT_NEAR(repeat(lerpAngle(350, 10, 0.5f), 360), 0.0f, 1e-4f);
    EXPECT_NEAR(lerpAngle(10, 350, 0.5f), 0.0f, 1e-4f);
    EXPECT_NEAR(lerpAngle(0, 90, 2.0f), 90.0f, 1e-4f) << "t is clamped";

    struct Case {
        float current, target, maxDelta, expected;
    };
    // Once the target is within reach it is returned as written: 350 to 10 by 50 gives 10, not
    // 370, and 0 to 720 gives 720 although the two angles coincide.
    const Case cases[] = {
        {350, 10, 5, 355}, {350, 10, 50, 10}, {10, 350, 5, 5}, {0, 90, 30, 30}, {0, 720, 5, 720},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(moveTowardsAngle(c.current, c.target, c.maxDelta), c.expected, 1e-4f)
            << c.current << " -> " << c.target << " by " << c.maxDelta;
    }
}

TEST(MathScalar, SignAndApproximately) {
    EXPECT_EQ(sign(3.0f), 1.0f);
    EXPECT_EQ(sign(-0.1f), -1.0f);
    EXPECT_EQ(sign(0.0f), 1.0f) << "zero counts as positive";

    EXPECT_TRUE(approximately(1.0f, 1.0f + 1e-7f));
    // A purely relative tolerance would reject everything compared with zero, so a small absolute
    // one is needed as well.
    EXPECT_TRUE(approximately(0.0f, 1e-6f));
    EXPECT_TRUE(approximately(1e6f, 1e6f + 0.5f)) << "relative for large magnitudes";
    EXPECT_FALSE(approximately(1.0f, 1.001f));
    EXPECT_FALSE(approximately(0.0f, 1e-3f));
}

TEST(MathScalar, RoundingToInt) {
    struct Case {
        float f;
        int rounded, floored;
    };
    // Ties go to the even neighbour (2.5 to 2, 3.5 to 4), and floor goes towards minus infinity
    // (-0.4 to -1). Values beyond int saturate, because casting them directly is undefined
    // behaviour.
    const Case cases[] = {
        {0.0f, 0, 0},
        {0.4f, 0, 0},
        {0.6f, 1, 0},
        {2.5f, 2, 2},
        {3.5f, 4, 3},
        {-0.4f, 0, -1},
        {-0.6f, -1, -1},
        {-2.5f, -2, -3},
        {-3.5f, -4, -4},
        {-1.0f, -1, -1},
        {1e10f, INT_MAX, INT_MAX},
        {-1e10f, INT_MIN, INT_MIN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(roundToInt(c.f), c.rounded) << c.f;
        EXPECT_EQ(floorToInt(c.f), c.floored) << c.f;
    }
    EXPECT_EQ(roundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
}

// Simulates a follower for `seconds` at a fixed frame step; reports the final position and the worst
// overshoot.
struct DampRun {
    float position;
    float velocity;
    float overshoot;
    float maxStep;
};

DampRun runDamp(float start, float target, float smoothTime, float maxSpeed, float dt, float seconds,
                float startVelocity = 0.0f) {
    DampRun r{start, startVelocity, 0.0f, 0.0f};
    // Rounding keeps a quotient just under a whole number from losing a frame; 0.3 s at 1/30 is 9
    // frames.
    const int frames = static_cast<int>(std::lround(seconds / dt));
    for (int i = 0; i < frames; ++i) {
        const float before = r.position;
        // smoothDamp updates r.velocity in place, and the next frame needs that value to continue
        // the motion.
        r.position = smoothDamp(r.position, target, r.velocity, smoothTime, maxSpeed, dt);
        r.maxStep = std::fmax(r.maxStep, std::fabs(r.position - before));
        // Positive only beyond the target in the direction of travel: from 10 to -5, position -6
        // gives -15 * -1 = 15. If start equals target this is 0 and no overshoot is recorded.
        const float past = (target - start) * (r.position - target);
        if (past > 0) r.overshoot = std::fmax(r.overshoot, std::fabs(r.position - target));
    }
    return r;
}

TEST(MathScalar, SmoothDampConvergesWithoutOvershoot) {
    struct Case {
        float start, target, smoothTime, dt, startVelocity;
    };
    const Case cases[] = {
        {0, 10, 0.3f, 1.0f / 60, 0},  {10, -5, 0.1f, 1.0f / 144, 0}, {0, 1, 0.5f, 1.0f / 30, 0},
        {0, 100, 0.2f, 0.25f, 0},     {0, 1, 0.3f, 1.0f / 60, 20},   // already rushing at the target
        {5, 0, 0.2f, 1.0f / 60, -40}, {0, 10, 0.3f, 1.0f / 60, -5},  // first moving away
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " -> " << c.target << " smooth " << c.smoothTime
                                        << " dt " << c.dt << " v0 " << c.startVelocity);
        // The huge speed limit takes clamping out of play, and the duration scales with the smooth
        // time: 0.3 s gives 7 s, or 420 frames at 1/60.
        const DampRun r = runDamp(c.start, c.target, c.smoothTime, 1e9f, c.dt, 20.0f * c.smoothTime + 1.0f,
                                  c.startVelocity);
        EXPECT_NEAR(r.position, c.target, 1e-3f * std::fabs(c.target - c.start));
        EXPECT_NEAR(r.velocity, 0.0f, 1e-2f);
        EXPECT_EQ(r.overshoot, 0.0f);
    }
}

TEST(MathScalar, SmoothDampIsRoughlyFrameRateIndependent) {
    const DampRun fast = runDamp(0, 10, 0.3f, 1e9f, 1.0f / 120, 0.3f);
    const DampRun slow = runDamp(0, 10, 0.3f, 1e9f, 1.0f / 30, 0.3f);
    EXPECT_NEAR(fast.position, slow.position, 0.1f);
    // After one smooth time a critically damped follower has covered most, but not all, of the way.
    EXPECT_GT(fast.position, 5.0f);
    EXPECT_LT(fast.position, 9.5f);
}

TEST(MathScalar, SmoothDampRespectsMaxSpeedAndZeroStep) {
    const float dt = 1.0f / 60;
    const DampRun r = runDamp(0, 100, 0.1f, 5.0f, dt, 2.0f);
    // The limit allows 5 / 60, about 0.083 units per frame; the extra 1% absorbs rounding in the
    // position differences.
    EXPECT_LE(r.maxStep, 5.0f * dt * 1.01f);
    EXPECT_GT(r.position, 5.0f);

    float v = 3.0f;
    EXPECT_EQ(smoothDamp(1.0f, 5.0f, v, 0.2f, 10.0f, 0.0f), 1.0f) << "no time passed, nothing moves";
    EXPECT_EQ(v, 3.0f);
}

}  // namespace
}  // namespace engine
