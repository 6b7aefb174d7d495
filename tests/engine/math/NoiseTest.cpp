// NoiseTest.cpp -- Perlin noise stays in range, is centred on the lattice, and is smooth across cell borders.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Noise.h"

namespace engine {
namespace {

TEST(MathNoise, HalfAtEveryLatticePoint) {
    const int coords[] = {0, 1, -1, 7, -13, 255, 256, -256, 1000, -4097};
    for (int x : coords) {
        for (int y : coords) {
            EXPECT_EQ(perlinNoise(static_cast<float>(x), static_cast<float>(y)), 0.5f) << x << ", " << y;
        }
    }
}

TEST(MathNoise, StaysInRangeAndUsesIt) {
    float lo = 1.0f, hi = 0.0f;
    double sum = 0.0;
    int n = 0;
    for (int i = 0; i < 400; ++i) {
        for (int j = 0; j < 400; ++j) {
            const float v = perlinNoise(-100.0f + i * 0.137f, -50.0f + j * 0.291f);
            ASSERT_GE(v, 0.0f);
            ASSERT_LE(v, 1.0f);
            lo = std::fmin(lo, v);
            hi = std::fmax(hi, v);
            sum += v;
            ++n;
        }
    }
    // Roughly 0..1 and centred: a squashed or shifted output would fail one of these.
    EXPECT_LT(lo, 0.2f);
    EXPECT_GT(hi, 0.8f);
    EXPECT_NEAR(sum / n, 0.5, 0.02);
}

TEST(MathNoise, ContinuousWithContinuousSlopeAcrossCells) {
    const float h = 1e-3f;
    // Steps are small everywhere, including where a line crosses cell borders.
    for (int line = 0; line < 20; ++line) {
        const float y = -3.3f + line * 0.71f;
        float prev = perlinNoise(-5.0f, y);
        for (int i = 1; i <= 10000; ++i) {
            const float v = perlinNoise(-5.0f + i * h, y);
            ASSERT_LT(std::fabs(v - prev), 4.0f * h) << "jump at x=" << (-5.0f + i * h) << " y=" << y;
            prev = v;
        }
    }
    // One-sided slopes either side of a lattice line agree: the cells join without a crease.
    const float d = 1e-2f;
    for (int k = -3; k <= 3; ++k) {
        for (float y : {0.25f, 1.6f, -2.4f}) {
            const float x = static_cast<float>(k);
            const float left = (perlinNoise(x, y) - perlinNoise(x - d, y)) / d;
            const float right = (perlinNoise(x + d, y) - perlinNoise(x, y)) / d;
            EXPECT_NEAR(left, right, 0.1f) << "at x=" << x << " y=" << y;
        }
    }
}

TEST(MathNoise, DeterministicAndNotConstant) {
    // Pinned values: a change here means every procedurally placed thing in saved levels would move.
    struct Case {
        float x, y, expected;
    };
    const Case cases[] = {{0.5f, 0.5f, 0.411611646f}, {100.1f, 0.3f, 0.75363946f}};
    for (const Case& c : cases) EXPECT_NEAR(perlinNoise(c.x, c.y), c.expected, 1e-6f) << c.x << ", " << c.y;
    EXPECT_EQ(perlinNoise(3.7f, -1.2f), perlinNoise(3.7f, -1.2f));
    EXPECT_NE(perlinNoise(0.5f, 0.5f), perlinNoise(1.5f, 0.5f));
    // Repeats every 256 units.
    EXPECT_NEAR(perlinNoise(3.25f, 7.75f), perlinNoise(3.25f + 256.0f, 7.75f - 256.0f), 1e-4f);
}

}  // namespace
}  // namespace engine
