// VecTest.cpp -- vector arithmetic, the handedness of cross and the angle helpers.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/math/MathExpect.h"
#include "engine/math/Vec.h"

namespace engine {
namespace {

using mathtest::near;

// Checks Vec3 and Vec2 arithmetic, direction constants, normalising, interpolation, angles and
// projection against values worked out by hand. Results that must come out exact are compared with
// EXPECT_EQ; the rest go through near, EXPECT_NEAR or EXPECT_FLOAT_EQ. The tests share no state
// and can run in any order. Where one rule has several inputs, a local Case table holds them and a
// loop applies the checks to each row.
TEST(MathVec, ArithmeticAndComparison) {
    constexpr Vec3 a{1, 2, 3};
    constexpr Vec3 b{4, -5, 6};
    // Evaluated while compiling, so these operators have to stay constexpr or the test no longer
    // builds.
    static_assert(a + b == Vec3{5, -3, 9});
    static_assert(a - b == Vec3{-3, 7, -3});
    static_assert(a * 2.0f == Vec3{2, 4, 6} && 2.0f * a == a * 2.0f);
    static_assert(-a == Vec3{-1, -2, -3});
    static_assert(scale(a, b) == Vec3{4, -10, 18});
    static_assert(dot(a, b) == 4 - 10 + 18);
    static_assert(a != b);
    EXPECT_EQ(b / 2.0f, (Vec3{2, -2.5f, 3}));
    Vec3 c = a;
    // c goes a, a + b, then back to b. Small whole numbers are exact in float, so exact equality
    // holds here.
    c += b;
    c -= a;
    EXPECT_EQ(c, b);
    c *= 3.0f;
    c /= 3.0f;
    EXPECT_EQ(c, b);
    EXPECT_EQ(c[0], 4.0f);
    EXPECT_EQ(c[2], 6.0f);
    EXPECT_FLOAT_EQ((Vec3{2, 3, 6}).length(), 7.0f);
    EXPECT_EQ((Vec3{2, 3, 6}).sqrLength(), 49.0f);
    EXPECT_FLOAT_EQ(distance(Vec3{1, 1, 1}, Vec3{1, 4, 5}), 5.0f);
    // Picked per component, so the result can mix both inputs: x comes from a, y from b.
    EXPECT_EQ(min(a, b), (Vec3{1, -5, 3}));
    EXPECT_EQ(max(a, b), (Vec3{4, 2, 6}));
    EXPECT_EQ((Vec2{1, 2} + Vec2{3, 4}), (Vec2{4, 6}));
    EXPECT_FLOAT_EQ((Vec2{3, 4}).length(), 5.0f);
}

TEST(MathVec, DirectionConstantsFormALeftHandedFrame) {
    // In a left-handed frame with +X right and +Y up, forward is +Z and cross(right, up) gives it.
    EXPECT_EQ(Vec3::forward, (Vec3{0, 0, 1}));
    EXPECT_EQ(Vec3::right, (Vec3{1, 0, 0}));
    EXPECT_EQ(Vec3::up, (Vec3{0, 1, 0}));
    EXPECT_EQ(-Vec3::forward, Vec3::back);
    EXPECT_EQ(-Vec3::right, Vec3::left);
    EXPECT_EQ(-Vec3::up, Vec3::down);
    struct Case {
        Vec3 a, b, axb;
    };
    // The first three rows go round the cycle right, up, forward. The last swaps the operands of
    // the first, which must flip the sign and give back.
    const Case cases[] = {
        {Vec3::right, Vec3::up, Vec3::forward},
        {Vec3::up, Vec3::forward, Vec3::right},
        {Vec3::forward, Vec3::right, Vec3::up},
        {Vec3::up, Vec3::right, Vec3::back},
    };
    for (const Case& c : cases) EXPECT_EQ(cross(c.a, c.b), c.axb);
}

TEST(MathVec, NormalizedKeepsZeroAtZero) {
    EXPECT_EQ(Vec3::zero.normalized(), Vec3::zero);
    // A length of 1e-7 already counts as zero. Dividing by it would blow rounding noise up into a
    // full unit direction.
    EXPECT_EQ((Vec3{1e-7f, 0, 0}).normalized(), Vec3::zero);
    EXPECT_TRUE(near((Vec3{0, 3, 4}).normalized(), Vec3{0, 0.6f, 0.8f}));
    EXPECT_NEAR((Vec3{-7, 1e3f, 2}).normalized().length(), 1.0f, 1e-6f);
    EXPECT_EQ(Vec2::zero.normalized(), Vec2::zero);
    EXPECT_TRUE(near((Vec2{-3, 4}).normalized(), Vec2{-0.6f, 0.8f}));
}

TEST(MathVec, LerpMoveTowardsAndClampLength) {
    EXPECT_EQ(lerp(Vec3::zero, Vec3{10, 20, 30}, 0.5f), (Vec3{5, 10, 15}));
    // lerp clamps t to 1, so 3 stops at the end point, while lerpUnclamped below runs on past it.
    EXPECT_EQ(lerp(Vec3::zero, Vec3{10, 20, 30}, 3.0f), (Vec3{10, 20, 30}));
    EXPECT_EQ(lerpUnclamped(Vec3::zero, Vec3{1, 2, 3}, 2.0f), (Vec3{2, 4, 6}));

    EXPECT_TRUE(near(moveTowards(Vec3::zero, Vec3{0, 0, 10}, 3), Vec3{0, 0, 3}));
    // A step longer than the distance left lands exactly on the target instead of overshooting.
    EXPECT_EQ(moveTowards(Vec3::zero, Vec3{0, 0, 10}, 30), (Vec3{0, 0, 10}));
    EXPECT_EQ(moveTowards(Vec3::one, Vec3::one, 1), Vec3::one);
    EXPECT_TRUE(near(moveTowards(Vec2::zero, Vec2{3, 4}, 2.5f), Vec2{1.5f, 2}));

    // The length is 5 and the limit 2.5, so each component is halved.
    EXPECT_TRUE(near(clampLength(Vec3{0, 3, 4}, 2.5f), Vec3{0, 1.5f, 2}));
    EXPECT_EQ(clampLength(Vec3{0, 3, 4}, 6), (Vec3{0, 3, 4}));
    EXPECT_EQ(clampLength(Vec3::zero, 0), Vec3::zero);
    EXPECT_TRUE(near(clampLength(Vec2{6, 8}, 5), Vec2{3, 4}));
}

TEST(MathVec, AngleAndSignedAngle) {
    struct Case {
        Vec3 a, b, axis;
        float signedDeg;
    };
    const Case cases[] = {
        {Vec3::forward, Vec3::right, Vec3::up, 90},  // yaw right is positive about up
        {Vec3::forward, Vec3::left, Vec3::up, -90},
        {Vec3::forward, Vec3::up, Vec3::right, -90},  // pitching up is negative about right
        {Vec3::right, Vec3::up, Vec3::forward, 90},   // roll
        {Vec3::forward, Vec3{1, 0, 1}, Vec3::up, 45},
        {Vec3{3, 0, 0}, Vec3{0, 0, -0.5f}, Vec3::up, 90},  // right -> back; lengths do not matter
        {Vec3::forward, Vec3::forward, Vec3::up, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.a) + " -> " + testing::PrintToString(c.b));
        EXPECT_NEAR(angle(c.a, c.b), std::fabs(c.signedDeg), 1e-4f);
        EXPECT_NEAR(signedAngle(c.a, c.b, c.axis), c.signedDeg, 1e-4f);
        // Turning the axis round flips only the sign.
        EXPECT_NEAR(signedAngle(c.a, c.b, -c.axis), -c.signedDeg, 1e-4f);
    }
    EXPECT_NEAR(angle(Vec3::forward, Vec3::back), 180.0f, 1e-4f);
    EXPECT_NEAR(angle(Vec3::forward, Vec3{1e-4f, 0, -1}), 180.0f - 1e-4f * kRad2Deg, 1e-3f)
        << "stays accurate next to 180";
    // The angle is about 0.0057 degrees. Its cosine differs from 1 by roughly 5e-9, less than a
    // float can show, so an arccosine of a float dot product would lose it.
    EXPECT_NEAR(angle(Vec3::forward, Vec3{1e-4f, 0, 1}), 1e-4f * kRad2Deg, 1e-5f) << "and next to 0";
    EXPECT_EQ(angle(Vec3::zero, Vec3::up), 0.0f) << "zero vectors give 0, not NaN";

    EXPECT_NEAR(angle(Vec2::right, Vec2::left), 180.0f, 1e-4f);
    EXPECT_NEAR(signedAngle(Vec2::right, Vec2::up), 90.0f, 1e-4f);
    EXPECT_NEAR(signedAngle(Vec2::up, Vec2::right), -90.0f, 1e-4f);
}

TEST(MathVec, ProjectProjectOnPlaneAndReflect) {
    const Vec3 v{3, 4, 5};
    EXPECT_TRUE(near(project(v, Vec3::up), Vec3{0, 4, 0}));
    EXPECT_TRUE(near(project(v, Vec3{0, 10, 0}), Vec3{0, 4, 0})) << "normal need not be unit length";
    // A zero normal has no direction to project on; the result is zero rather than a division by
    // its squared length.
    EXPECT_EQ(project(v, Vec3::zero), Vec3::zero);
    EXPECT_TRUE(near(projectOnPlane(v, Vec3::up), Vec3{3, 0, 5}));
    // dot is 7 and the normal's squared length 2, so the parts are (3.5, 3.5, 0) and (-0.5, 0.5,
    // 5), which add up to v.
    EXPECT_TRUE(near(project(v, Vec3{1, 1, 0}) + projectOnPlane(v, Vec3{1, 1, 0}), v));
    EXPECT_NEAR(dot(projectOnPlane(v, Vec3{1, 2, -1}), Vec3{1, 2, -1}), 0.0f, 1e-5f);

    EXPECT_TRUE(near(reflect(Vec3{1, -1, 0}, Vec3::up), Vec3{1, 1, 0}));
    EXPECT_TRUE(near(reflect(Vec3::forward, Vec3::back), Vec3::back));
    EXPECT_TRUE(near(reflect(Vec2{1, -1}, Vec2::up), Vec2{1, 1}));
}

}  // namespace
}  // namespace engine
