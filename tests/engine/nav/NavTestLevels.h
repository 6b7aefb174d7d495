// NavTestLevels.h -- triangle soups for the navigation tests: floor, wall with a gap, island.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/Vec.h"

namespace navtest {

using engine::Vec3;

struct Soup {
    std::vector<Vec3> vertices;
    std::vector<int> indices;

    // Triangle a b c turned so that cross(b - a, c - a) points along `outward`.
    void triangle(int a, int b, int c, const Vec3& outward) {
        const Vec3 n =
            engine::cross(vertices[static_cast<std::size_t>(b)] - vertices[static_cast<std::size_t>(a)],
                          vertices[static_cast<std::size_t>(c)] - vertices[static_cast<std::size_t>(a)]);
        if (engine::dot(n, outward) < 0) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
    // Flat, upward-facing rectangle at height y.
    void plane(float x0, float z0, float x1, float z1, float y = 0) {
        const int b = static_cast<int>(vertices.size());
        vertices.insert(vertices.end(), {{x0, y, z0}, {x1, y, z0}, {x0, y, z1}, {x1, y, z1}});
        triangle(b, b + 1, b + 3, Vec3::up);
        triangle(b, b + 3, b + 2, Vec3::up);
    }
    // Axis-aligned solid box.
    void box(const Vec3& lo, const Vec3& hi) {
        const int b = static_cast<int>(vertices.size());
        for (int i = 0; i < 8; ++i)
            vertices.push_back({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z});
        const Vec3 mid = (lo + hi) * 0.5f;
        for (int axis = 0; axis < 3; ++axis)
            for (int side = 0; side < 2; ++side) {
                int q[4], n = 0;
                for (int i = 0; i < 8; ++i)
                    if (((i >> axis) & 1) == side) q[n++] = b + i;
                const Vec3 out =
                    (vertices[static_cast<std::size_t>(q[0])] + vertices[static_cast<std::size_t>(q[3])]) *
                        0.5f -
                    mid;
                triangle(q[0], q[1], q[3], out);
                triangle(q[0], q[3], q[2], out);
            }
    }
};

// The wall runs along x = 0 across the whole floor except for a gap at z in [kGapLo, kGapHi].
inline constexpr float kGapLo = 6.0f;
inline constexpr float kGapHi = 9.0f;
inline constexpr float kWallHalfThickness = 0.5f;

// A 40 x 40 m floor centred on the origin, the wall, and a 10 x 10 m island at x 30..40 that no path reaches.
inline Soup wallWithGapAndIsland() {
    Soup s;
    s.plane(-20, -20, 20, 20);
    s.box({-kWallHalfThickness, 0, -20}, {kWallHalfThickness, 3, kGapLo});
    s.box({-kWallHalfThickness, 0, kGapHi}, {kWallHalfThickness, 3, 20});
    s.plane(30, -5, 40, 5);
    return s;
}

inline bool insideWall(const Vec3& p) {
    return p.x > -kWallHalfThickness && p.x < kWallHalfThickness && (p.z < kGapLo || p.z > kGapHi);
}

inline float pathLength(const std::vector<Vec3>& corners) {
    float d = 0;
    for (std::size_t i = 1; i < corners.size(); ++i) d += engine::distance(corners[i - 1], corners[i]);
    return d;
}

// A file name under the test temp folder, unique per test.
inline std::string tempFile(const std::string& stem) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name() + "_" + stem;
    for (char& c : name)
        if (c == '/') c = '_';
    return ::testing::TempDir() + name;
}

}  // namespace navtest
