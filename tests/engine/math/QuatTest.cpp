// QuatTest.cpp -- rotation conventions, Euler round trips, look and from-to rotations, interpolation.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/math/MathExpect.h"
#include "engine/math/Quat.h"

namespace engine {
namespace {

using mathtest::near;
using mathtest::sameRotation;

// Fixes the rotation conventions by turning known directions with euler, then uses euler and
// angleAxis as the yardstick for the other ways of building and blending rotations. A fault in
// euler would therefore show up across many of these tests at once. Most results are compared
// through near and sameRotation, while fixed answers, such as identity for a zero vector, use
// EXPECT_EQ. Degenerate input is covered beside the ordinary cases: zero vectors, parallel or
// opposite directions, gimbal lock and nearly equal rotations.
TEST(MathQuat, EulerDirectionConventions) {
    struct Case {
        Vec3 euler;
        Vec3 input;
        Vec3 expected;
    };
    // The mixed row {-45, 90, 0} shows the order: pitch lifts forward to (0, 0.71, 0.71), then yaw
    // swings the z part onto x, giving (0.71, 0.71, 0).
    const Case cases[] = {
        {{0, 90, 0}, Vec3::forward, Vec3::right},  // yaw right
        {{0, -90, 0}, Vec3::forward, Vec3::left},
        {{0, 180, 0}, Vec3::forward, Vec3::back},
        {{-90, 0, 0}, Vec3::forward, Vec3::up},  // pitch up is negative x
        {{90, 0, 0}, Vec3::forward, Vec3::down},
        {{0, 0, 90}, Vec3::right, Vec3::up},  // roll
        {{0, 0, 90}, Vec3::forward, Vec3::forward},
        {{0, 90, 0}, Vec3::up, Vec3::up},
        {{-90, 90, 0}, Vec3::forward, Vec3::up},  // pitch applies before yaw, so yaw cannot move it
        {{-45, 90, 0}, Vec3::forward, Vec3{1, 1, 0}.normalized()},
        {{0, 90, 90}, Vec3::right, Vec3::up},  // roll first (right -> up), then yaw leaves up alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.euler));
        EXPECT_TRUE(near(Quat::euler(c.euler) * c.input, c.expected));
    }
}

TEST(MathQuat, EulerComposesYawPitchRollInThatOrder) {
    const Vec3 cases[] = {{30, 40, 50}, {-20, 170, 5}, {89, -45, 120},
                          {0, 0, 0},    {10, 0, 0},    {-170, 200, -300}};
    for (const Vec3& e : cases) {
        // The rightmost factor acts first, so a vector is rolled, then pitched, then yawed.
        // Swapping factors would still pass for single-axis rows but fail the mixed ones.
        const Quat expected = Quat::angleAxis(e.y, Vec3::up) * Quat::angleAxis(e.x, Vec3::right) *
                              Quat::angleAxis(e.z, Vec3::forward);
        EXPECT_TRUE(sameRotation(Quat::euler(e), expected)) << testing::PrintToString(e);
        EXPECT_TRUE(sameRotation(Quat::euler(e.x, e.y, e.z), expected));
    }
}

TEST(MathQuat, AngleAxisAgreesWithCross) {
    // +90 degrees about a turns a perpendicular b into cross(a, b): the quaternion and cross share a
    // handedness.
    const Vec3 axes[] = {Vec3::up, Vec3::right, Vec3::forward, Vec3{1, 2, 3}.normalized()};
    for (const Vec3& a : axes) {
        // Projection makes b perpendicular to a, and normalising gives cross(a, b) unit length, so
        // it can be compared directly. The starting vector must not be parallel to any listed
        // axis, or the projection would vanish.
        const Vec3 b = projectOnPlane(Vec3{0.3f, -0.7f, 0.2f}, a).normalized();
        EXPECT_TRUE(near(Quat::angleAxis(90, a) * b, cross(a, b))) << testing::PrintToString(a);
    }
    EXPECT_TRUE(sameRotation(Quat::angleAxis(90, Vec3{0, 5, 0}), Quat::euler(0, 90, 0)))
        << "axis is normalised";
    // A zero axis has no direction to normalise, so the result is defined as no rotation, whatever
    // the angle.
    EXPECT_EQ(Quat::angleAxis(45, Vec3::zero), Quat::identity());
}

TEST(MathQuat, EulerAnglesRoundTrip) {
    // Pitch strictly inside (-90, 90) so each triple is the canonical one and must come back unchanged mod
    // 360.
    const Vec3 canonical[] = {{0, 0, 0},      {10, 20, 30},          {-30, 45, 0},    {0, 270, 0},
                              {60, 300, 359}, {-89, 10, 20},         {89, 200, 10},   {5, 0, 180},
                              {-45, 135, 90}, {0.01f, 0.02f, 0.03f}, {89.7f, 30, 20}, {-89.5f, 10, 40}};
    for (const Vec3& e : canonical) {
        SCOPED_TRACE(testing::PrintToString(e));
        const Vec3 back = Quat::euler(e).eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
            // deltaAngle compares modulo 360: an input pitch of -30 comes back as 330, and the
            // difference still counts as 0.
            EXPECT_NEAR(deltaAngle(back[i], e[i]), 0.0f, 0.02f) << "component " << i;
        }
    }
}

TEST(MathQuat, EulerAnglesRebuildTheSameRotation) {
    // Includes non-canonical inputs (|pitch| > 90) and gimbal lock, where only the rotation must survive.
    const Vec3 any[] = {{90, 30, 0}, {-90, 30, 40},   {90, -10, 70},  {120, 10, 20},       {-100, 250, -30},
                        {180, 0, 0}, {720, -540, 45}, {89.99f, 5, 5}, {-89.995f, 40, -20}, {270, 90, 180}};
    // Component checks would fail here. (120, 10, 20) is the same rotation as (60, 190, 200), and
    // at pitch 90 yaw and roll turn about one axis, so (90, -10, 70) equals (90, -80, 0).
    for (const Vec3& e : any) {
        SCOPED_TRACE(testing::PrintToString(e));
        const Quat q = Quat::euler(e);
        const Vec3 back = q.eulerAngles();
        EXPECT_TRUE(sameRotation(Quat::euler(back), q, 0.05f)) << "got " << testing::PrintToString(back);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
    }
    EXPECT_EQ(Quat::identity().eulerAngles(), Vec3::zero);
    EXPECT_NEAR(Quat::euler(-10, 0, 0).eulerAngles().x, 350.0f, 1e-3f) << "wrapped into [0, 360)";
}

TEST(MathQuat, LookRotation) {
    struct Case {
        Vec3 forward, up;
    };
    // Neither vector has to be unit length, and up need not be perpendicular to forward;
    // lookRotation has to sort out both.
    const Case cases[] = {
        {Vec3::forward, Vec3::up},           {Vec3::right, Vec3::up},
        {Vec3{1, 2, 3}, Vec3::up},           {Vec3::back, Vec3::up},
        {Vec3{0, -1, 5}, Vec3::up},          {Vec3::forward, Vec3{1, 1, 0}},
        {Vec3{-3, 0.5f, -2}, Vec3{0, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.forward));
        const Quat q = Quat::lookRotation(c.forward, c.up);
        EXPECT_NEAR(q.sqrNorm(), 1.0f, 1e-5f);
        EXPECT_TRUE(near(q * Vec3::forward, c.forward.normalized()));
        // Rolled as little as possible: the rotated up lies in the plane of forward and up, on up's side.
        const Vec3 rotatedUp = q * Vec3::up;
        // cross(up, forward) points sideways, so a zero dot means no sideways lean. An upside-down
        // result would pass this too, which is why the next check requires the rotated up to stay
        // on up's side.
        EXPECT_NEAR(dot(rotatedUp, cross(c.up, c.forward).normalized()), 0.0f, 1e-5f);
        EXPECT_GT(dot(rotatedUp, c.up), 0.0f);
    }
    EXPECT_TRUE(sameRotation(Quat::lookRotation(Vec3::right), Quat::euler(0, 90, 0)));
    // Pitching by -90 sends forward to up and up to back, so this pair of arguments is an
    // ordinary, well-defined case.
    EXPECT_TRUE(sameRotation(Quat::lookRotation(Vec3::up, Vec3::back), Quat::euler(-90, 0, 0)));
    EXPECT_EQ(Quat::lookRotation(Vec3::zero), Quat::identity());
    // Degenerate: forward parallel to up must still face the requested way.
    EXPECT_TRUE(near(Quat::lookRotation(Vec3::up) * Vec3::forward, Vec3::up));
    // With parallel vectors cross(up, forward) is zero and the roll is undetermined, so only the
    // facing direction is checked.
    EXPECT_TRUE(near(Quat::lookRotation(Vec3{0, -2, 0}) * Vec3::forward, Vec3::down));
}

TEST(MathQuat, FromToRotation) {
    struct Case {
        Vec3 from, to;
    };
    // For exact opposites the cross product is zero and any perpendicular axis gives a valid half
    // turn. The last row is almost opposite, where the cross product is tiny but not zero and
    // precision suffers most.
    const Case cases[] = {
        {Vec3::forward, Vec3::right},        {Vec3::up, Vec3{1, 1, 1}},
        {Vec3{2, 0, 0}, Vec3{0, 0, -7}},     {Vec3::forward, Vec3::back},
        {Vec3::right, Vec3::left},           {Vec3::up, Vec3::down},
        {Vec3{1, 2, 3}, Vec3{-1, -2, -3}},   {Vec3{1, 2, 3}, Vec3{1, 2, 3}},
        {Vec3::forward, Vec3{1e-4f, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.from) + " -> " + testing::PrintToString(c.to));
        const Quat q = Quat::fromToRotation(c.from, c.to);
        EXPECT_NEAR(q.sqrNorm(), 1.0f, 1e-5f);
        EXPECT_TRUE(near(q * c.from.normalized(), c.to.normalized(), 1e-4f));
        // Shortest: it turns by exactly the angle between the two directions.
        EXPECT_NEAR(angle(Quat::identity(), q), angle(c.from, c.to), 0.02f);
    }
    EXPECT_TRUE(sameRotation(Quat::fromToRotation(Vec3::forward, Vec3::right), Quat::euler(0, 90, 0)));
    EXPECT_EQ(Quat::fromToRotation(Vec3::zero, Vec3::up), Quat::identity());
}

TEST(MathQuat, InverseAndComposition) {
    const Quat a = Quat::euler(30, 60, 10);
    const Quat b = Quat::euler(-20, 5, 80);
    EXPECT_TRUE(sameRotation(a * a.inverse(), Quat::identity()));
    const Vec3 v{1, -2, 0.5f};
    EXPECT_TRUE(near(a.inverse() * (a * v), v));
    EXPECT_TRUE(near((a * b) * v, a * (b * v))) << "a * b applies b first";
    // For a non-unit quaternion the inverse divides by the squared norm, so the product is exactly identity.
    const Quat big{1, 2, 3, 4};
    // The squared norm is 1 + 4 + 9 + 16 = 30. Using the conjugate alone as the inverse would
    // leave w at 30 instead of 1.
    const Quat product = big.inverse() * big;
    EXPECT_NEAR(product.x, 0.0f, 1e-6f);
    EXPECT_NEAR(product.y, 0.0f, 1e-6f);
    EXPECT_NEAR(product.z, 0.0f, 1e-6f);
    EXPECT_NEAR(product.w, 1.0f, 1e-6f);
    // Zero length cannot be divided out, so identity stands in and callers still get a unit
    // quaternion.
    EXPECT_EQ((Quat{0, 0, 0, 0}).normalized(), Quat::identity());
    EXPECT_NEAR((Quat{1, 2, 3, 4}).normalized().sqrNorm(), 1.0f, 1e-6f);
    // Quaternions store half angles, so the dot product of rotations 90 degrees apart is cos(45),
    // not cos(90).
    EXPECT_FLOAT_EQ(dot(Quat::identity(), Quat::euler(0, 90, 0)), std::cos(45 * kDeg2Rad));
}

TEST(MathQuat, AngleBetweenRotations) {
    struct Case {
        Quat a, b;
        float degrees;
    };
    // The 0.01 degree row guards precision: the cosine of its half angle is about 1 - 4e-9, which
    // rounds to 1 in float, so an acos of the dot would report 0 and miss the tolerance.
    const Case cases[] = {
        {Quat::identity(), Quat::euler(0, 90, 0), 90},
        {Quat::euler(0, 10, 0), Quat::euler(0, 50, 0), 40},
        {Quat::identity(), Quat::euler(0, 180, 0), 180},
        {Quat::identity(), Quat::euler(0, 270, 0), 90},  // the short way round
        {Quat::euler(10, 20, 30), Quat::euler(10, 20, 30), 0},
        {Quat::identity(), Quat::angleAxis(0.01f, Vec3::right), 0.01f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(angle(c.a, c.b), c.degrees, 1e-3f);
        EXPECT_NEAR(angle(c.b, c.a), c.degrees, 1e-3f);
    }
    const Quat q = Quat::euler(10, 20, 30);
    // Their dot product is -1, which taken directly would read as 2 * acos(-1) = 360 degrees, so
    // the sign has to be dropped first.
    EXPECT_NEAR(angle(q, Quat{-q.x, -q.y, -q.z, -q.w}), 0.0f, 1e-3f) << "q and -q are the same rotation";
}

TEST(MathQuat, SlerpAndLerp) {
    const Quat a = Quat::identity();
    const Quat b = Quat::euler(0, 90, 0);
    EXPECT_TRUE(sameRotation(slerp(a, b, 0.5f), Quat::euler(0, 45, 0)));
    EXPECT_TRUE(sameRotation(slerp(a, b, 0.25f), Quat::euler(0, 22.5f, 0)));
    EXPECT_TRUE(sameRotation(slerp(a, b, 0.0f), a));
    EXPECT_TRUE(sameRotation(slerp(a, b, 1.0f), b));
    EXPECT_TRUE(sameRotation(slerp(a, b, 2.0f), b)) << "t is clamped";
    // Without clamping, t = 2 carries on along the same arc to twice the 90 degree turn.
    EXPECT_TRUE(sameRotation(slerpUnclamped(a, b, 2.0f), Quat::euler(0, 180, 0)));
    EXPECT_TRUE(sameRotation(lerp(a, b, 0.5f), Quat::euler(0, 45, 0)))
        << "symmetric halfway is exact for nlerp";
    // A straight blend cuts inside the unit sphere: at t = 0.3 the squared length is about 0.88
    // before it is normalised again.
    EXPECT_NEAR(lerp(a, b, 0.3f).sqrNorm(), 1.0f, 1e-5f);

    // The far representation of b still interpolates along the short arc.
    const Quat farB{-b.x, -b.y, -b.z, -b.w};
    // The dot product with farB is negative. Unless one side is negated, the blend takes the 270
    // degree way round and halfway ends at yaw -135 instead of 45.
    EXPECT_TRUE(sameRotation(slerp(a, farB, 0.5f), Quat::euler(0, 45, 0)));
    EXPECT_TRUE(sameRotation(lerp(a, farB, 0.5f), Quat::euler(0, 45, 0)));

    // Nearly identical inputs must not divide by a vanishing sine.
    const Quat c = Quat::euler(0, 1e-3f, 0);
    // At 0.001 degrees apart the dot product rounds to 1, so an acos gives angle 0 and dividing by
    // its sine would yield NaN.
    const Quat s = slerp(a, c, 0.5f);
    EXPECT_FALSE(std::isnan(s.w));
    EXPECT_TRUE(sameRotation(s, Quat::euler(0, 5e-4f, 0), 1e-3f));

    // Constant angular speed: equal steps of t give equal angles.
    const Quat from = Quat::euler(10, 20, 30);
    const Quat to = Quat::euler(-40, 150, -20);
    const float total = angle(from, to);
    // A normalised lerp would match this only at t = 0.5, since its angular speed varies along the
    // arc.
    for (float t : {0.1f, 0.3f, 0.5f, 0.9f}) EXPECT_NEAR(angle(from, slerp(from, to, t)), total * t, 0.01f);
}

TEST(MathQuat, RotateTowards) {
    const Quat a = Quat::identity();
    const Quat b = Quat::euler(0, 90, 0);
    EXPECT_NEAR(angle(a, rotateTowards(a, b, 30)), 30.0f, 1e-3f);
    EXPECT_TRUE(sameRotation(rotateTowards(a, b, 30), Quat::euler(0, 30, 0)));
    EXPECT_EQ(rotateTowards(a, b, 200), b) << "never overshoots";
    // A step equal to the remaining angle counts as arriving, so the target itself comes back.
    EXPECT_EQ(rotateTowards(a, b, 90), b);
    EXPECT_EQ(rotateTowards(a, b, 0), a);
    // A negative step leaves the rotation where it is, unlike the scalar moveTowards, which backs
    // away from its target.
    EXPECT_EQ(rotateTowards(a, b, -10), a);
    // The remaining angle is 0 here, so a step fraction of 5 / 0 must never be formed.
    EXPECT_EQ(rotateTowards(b, b, 5), b);
}

}  // namespace
}  // namespace engine
