// MathExpect.h -- readable failure output and tolerance comparisons shared by the maths tests.
#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "engine/math/Color.h"
#include "engine/math/Mat4.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace engine {

// Found by GoogleTest through argument-dependent lookup, so failed expectations print the values.
inline void PrintTo(const Vec2& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ")";
}
inline void PrintTo(const Vec3& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline void PrintTo(const Quat& q, std::ostream* os) {
    *os << "Quat(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline void PrintTo(const Color& c, std::ostream* os) {
    *os << "Color(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
// Goes through m(r, c) to print one row per line, so the output reads like a matrix on paper
// although the elements are stored by column.
inline void PrintTo(const Mat4& m, std::ostream* os) {
    for (int r = 0; r < 4; ++r) {
        *os << (r == 0 ? "[" : " ");
        for (int c = 0; c < 4; ++c) *os << m(r, c) << (c < 3 ? ", " : "");
        *os << (r == 3 ? "]" : ";");
    }
}

}  // namespace engine

namespace mathtest {

// The tolerance limits the length of the difference vector, not each component. The result carries
// its own message, so wrap it in EXPECT_TRUE to see both values and the gap.
inline ::testing::AssertionResult near(engine::Vec3 a, engine::Vec3 b, float tol = 1e-5f) {
    const float d = engine::distance(a, b);
    // Written so that a NaN distance fails: it is not less than or equal to anything.
    if (d <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << ::testing::PrintToString(a) << " vs " << ::testing::PrintToString(b) << " differ by " << d;
}

inline ::testing::AssertionResult near(engine::Vec2 a, engine::Vec2 b, float tol = 1e-5f) {
    const float d = engine::distance(a, b);
    if (d <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << ::testing::PrintToString(a) << " vs " << ::testing::PrintToString(b) << " differ by " << d;
}

// Same rotation within `tolDeg` degrees; q and -q count as equal.
inline ::testing::AssertionResult sameRotation(engine::Quat a, engine::Quat b, float tolDeg = 1e-2f) {
    // The angle between the two rotations is compared, not their components, since q and -q differ
    // in all components yet turn things the same way.
    const float d = engine::angle(a, b);
    if (d <= tolDeg) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ::testing::PrintToString(a) << " vs "
                                         << ::testing::PrintToString(b) << " differ by " << d << " degrees";
}

// Compares element by element, unlike the vector versions, and its default tolerance is ten times
// wider. A tolerance of 0 asks for equal elements.
inline ::testing::AssertionResult near(const engine::Mat4& a, const engine::Mat4& b, float tol = 1e-4f) {
    for (int i = 0; i < 16; ++i) {
        const float d = a.m[i] - b.m[i];
        // Stops at the first element that is too far off, in either direction. The reported index
        // counts down the columns, so 12 is row 0, column 3, the last number of the first printed
        // row.
        if (d > tol || d < -tol) {
            return ::testing::AssertionFailure() << ::testing::PrintToString(a) << "\nvs\n"
                                                 << ::testing::PrintToString(b) << "\nat element " << i;
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace mathtest
