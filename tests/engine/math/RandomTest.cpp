// RandomTest.cpp -- the seedable source: known PCG32 output, replay, exact range ends and rough uniformity.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#include "tests/engine/math/MathExpect.h"
#include "engine/math/Random.h"

namespace engine {
namespace {

// A generator state whose next 32-bit output is exactly `out`. PCG32 outputs rotr(xorshift(old), old >> 59)
// of the old state; choosing the top five bits zero removes the rotation, and xorshift by 18 is undone by
// repeating it.
Random::State stateProducing(std::uint32_t out) {
    const std::uint64_t y = static_cast<std::uint64_t>(out) << 27;
    const std::uint64_t old = y ^ (y >> 18) ^ (y >> 36) ^ (y >> 54);
    return Random::State{old, 1};
}

double chiSquare(const std::vector<int>& counts, double expectedEach) {
    double chi = 0.0;
    for (int c : counts) chi += (c - expectedEach) * (c - expectedEach) / expectedEach;
    return chi;
}

TEST(MathRandom, MatchesThePublishedPcg32Sequence) {
    // Reference output of pcg32 seeded with initstate 42, initseq 54.
    Random r(42, 54);
    const std::uint32_t expected[] = {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u,
                                      0x83d2f293u, 0xbfa4784bu, 0xcbed606eu};
    for (std::uint32_t e : expected) EXPECT_EQ(r.nextU32(), e);
}

TEST(MathRandom, DefaultStreamAndMappingsArePinned) {
    // The engine's own outputs for seed 1, so a change of stream, seeding or mapping cannot slip in
    // unnoticed.
    Random r(1);
    EXPECT_EQ(r.nextU32(), 4033076299u);
    EXPECT_EQ(r.nextU32(), 2971934609u);
    Random ints(1);
    const int expectedInts[] = {99, 9, 90, 85, 25, 87};
    for (int e : expectedInts) EXPECT_EQ(ints.range(0, 100), e);
    Random a(7), b(7);
    for (int i = 0; i < 4; ++i) {
        const float v = a.value();
        EXPECT_EQ(v, static_cast<float>(b.nextU32() % (1u << 24 | 1u)) / 16777216.0f) << "draw " << i;
        EXPECT_EQ(v * 16777216.0f, std::floor(v * 16777216.0f)) << "values are whole steps of 2^-24";
    }
}

TEST(MathRandom, SameSeedSameSequenceAndSeedResets) {
    Random a(12345), b(12345), other(12346), otherStream(12345, 2);
    int sameAsOther = 0, sameAsStream = 0;
    for (int i = 0; i < 1000; ++i) {
        const std::uint32_t va = a.nextU32();
        ASSERT_EQ(va, b.nextU32());
        sameAsOther += va == other.nextU32();
        sameAsStream += va == otherStream.nextU32();
    }
    EXPECT_LT(sameAsOther, 3);
    EXPECT_LT(sameAsStream, 3);

    a.seed(99);
    Random fresh(99);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.nextU32(), fresh.nextU32());
    EXPECT_EQ(Random().state(), Random(1).state()) << "default seed is 1";
}

TEST(MathRandom, StateSaveAndRestoreReplaysEveryKindOfDraw) {
    Random r(2024);
    for (int i = 0; i < 17; ++i) r.nextU32();
    const Random::State saved = r.state();

    auto drawMixed = [](Random& g) {
        std::vector<float> out;
        for (int i = 0; i < 50; ++i) {
            out.push_back(static_cast<float>(g.range(-10, 10)));
            out.push_back(g.range(-2.5f, 7.0f));
            out.push_back(g.value());
            const Vec3 s = g.insideUnitSphere();
            out.push_back(s.x);
            out.push_back(g.onUnitSphere().z);
            out.push_back(g.insideUnitCircle().y);
            out.push_back(g.rotation().w);
        }
        return out;
    };
    const std::vector<float> first = drawMixed(r);
    r.setState(saved);
    EXPECT_EQ(r.state(), saved);
    EXPECT_EQ(drawMixed(r), first);

    // A copy of the state drives a separate generator identically.
    Random other(1);
    other.setState(saved);
    EXPECT_EQ(drawMixed(other), first);

    // The increment must be odd for the full period; an even one read from a corrupt save is repaired.
    other.setState(Random::State{5, 8});
    EXPECT_EQ(other.state().inc, 9u);
}

TEST(MathRandom, IntRangeBounds) {
    struct Case {
        int min, max;
    };
    const Case cases[] = {{3, 7}, {-2, 1}, {0, 1}, {-100, -97}, {10, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        Random r(static_cast<std::uint64_t>(c.min * 31 + c.max));
        std::vector<int> seen(static_cast<std::size_t>(c.max - c.min), 0);
        for (int i = 0; i < 2000; ++i) {
            const int v = r.range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max) << "max is exclusive";
            ++seen[static_cast<std::size_t>(v - c.min)];
        }
        for (std::size_t k = 0; k < seen.size(); ++k) EXPECT_GT(seen[k], 0) << "value " << c.min + int(k);
    }

    Random r(5);
    const Random::State before = r.state();
    EXPECT_EQ(r.range(5, 5), 5);
    EXPECT_EQ(r.range(7, 3), 7);
    EXPECT_EQ(r.range(INT_MAX, INT_MIN), INT_MAX);
    EXPECT_EQ(r.state(), before) << "an empty range consumes nothing";

    // The widest span must not overflow.
    bool sawNegative = false, sawPositive = false;
    for (int i = 0; i < 200; ++i) {
        const int v = r.range(INT_MIN, INT_MAX);
        EXPECT_LT(v, INT_MAX);
        sawNegative |= v < 0;
        sawPositive |= v > 0;
    }
    EXPECT_TRUE(sawNegative && sawPositive);
}

TEST(MathRandom, IntRangeIsUniform) {
    const std::uint64_t seeds[] = {1, 77, 31337};
    for (std::uint64_t seed : seeds) {
        Random r(seed);
        std::vector<int> counts(10, 0);
        const int n = 100000;
        for (int i = 0; i < n; ++i) ++counts[static_cast<std::size_t>(r.range(0, 10))];
        // 9 degrees of freedom: 27.9 is the 0.1% tail.
        EXPECT_LT(chiSquare(counts, n / 10.0), 27.9) << "seed " << seed;
    }
}

TEST(MathRandom, IntRangeHasNoModuloBiasForHugeSpans) {
    // With a span near 2^32 * 3/8, a plain `next % span` would hit the lower two thirds of the range 3/2 as
    // often as the top third.
    const int span = 0x60000000;
    Random r(4);
    std::vector<int> thirds(3, 0);
    const int n = 30000;
    for (int i = 0; i < n; ++i) ++thirds[static_cast<std::size_t>(r.range(0, span) / (span / 3))];
    EXPECT_LT(chiSquare(thirds, n / 3.0), 13.8) << "2 degrees of freedom, 0.1% tail";
}

TEST(MathRandom, FloatEndsAreExactlyReachable) {
    // Floats use step k = output mod (2^24 + 1), with outputs below 2^32 mod (2^24 + 1) redrawn. So output
    // 2^24 is the top step, 2^24 + 1 the bottom one (0 itself is a redrawn output) and 2^24 + 1 + 2^23 the
    // middle.
    const std::uint32_t top = 1u << 24;
    const std::uint32_t bottom = top + 1;
    const std::uint32_t middle = bottom + top / 2;
    struct Case {
        float min, max;
    };
    const Case cases[] = {{2.0f, 5.0f}, {5.0f, 2.0f},  {-1e-3f, 1e-3f},
                          {0.1f, 0.7f}, {-1e6f, 3.3f}, {-3.0f, -3.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        Random r;
        r.setState(stateProducing(top));
        EXPECT_EQ(r.range(c.min, c.max), c.max);
        r.setState(stateProducing(bottom));
        EXPECT_EQ(r.range(c.min, c.max), c.min);
    }
    for (std::uint32_t out : {top, bottom, middle}) {
        Random probe;
        probe.setState(stateProducing(out));
        EXPECT_EQ(probe.nextU32(), out) << "the crafted state does what the test assumes";
    }
    Random r;
    r.setState(stateProducing(top));
    EXPECT_EQ(r.value(), 1.0f);
    r.setState(stateProducing(bottom));
    EXPECT_EQ(r.value(), 0.0f);
    r.setState(stateProducing(middle));
    EXPECT_EQ(r.value(), 0.5f);
    r.setState(stateProducing(middle));
    EXPECT_EQ(r.range(2.0f, 5.0f), 3.5f);
}

TEST(MathRandom, FloatRangeStaysInsideAndIsUniform) {
    Random r(8);
    std::vector<int> counts(20, 0);
    const int n = 100000;
    for (int i = 0; i < n; ++i) {
        const float v = r.range(-3.0f, 2.0f);
        ASSERT_GE(v, -3.0f);
        ASSERT_LE(v, 2.0f);
        ++counts[std::min<std::size_t>(19, static_cast<std::size_t>((v + 3.0f) / 5.0f * 20.0f))];
        const float swapped = r.range(4.0f, 1.0f);
        ASSERT_GE(swapped, 1.0f);
        ASSERT_LE(swapped, 4.0f);
    }
    // 19 degrees of freedom: 43.8 is the 0.1% tail.
    EXPECT_LT(chiSquare(counts, n / 20.0), 43.8);
}

TEST(MathRandom, ShapesAreInsideAndEvenlySpread) {
    Random r(99);
    const int n = 40000;
    int circleInner = 0, ballInner = 0, rotSmall = 0;
    Vec3 sphereSum, rotatedSum;
    for (int i = 0; i < n; ++i) {
        const Vec2 c = r.insideUnitCircle();
        ASSERT_LE(c.sqrLength(), 1.0f);
        circleInner += c.length() < 0.5f;

        const Vec3 b = r.insideUnitSphere();
        ASSERT_LE(b.sqrLength(), 1.0f);
        ballInner += b.length() < 0.5f;

        const Vec3 s = r.onUnitSphere();
        ASSERT_NEAR(s.length(), 1.0f, 1e-6f);
        sphereSum += s;

        const Quat q = r.rotation();
        ASSERT_NEAR(q.sqrNorm(), 1.0f, 1e-6f);
        rotatedSum += q * Vec3::forward;
        rotSmall += angle(Quat::identity(), q) < 90.0f;
    }
    // Uniform by area / volume: half the radius holds a quarter of the disc and an eighth of the ball.
    EXPECT_NEAR(circleInner / double(n), 0.25, 0.01);
    EXPECT_NEAR(ballInner / double(n), 0.125, 0.01);
    // Directions average out to nothing.
    EXPECT_LT((sphereSum / float(n)).length(), 0.02f);
    EXPECT_LT((rotatedSum / float(n)).length(), 0.02f);
    // For uniform rotations P(angle < t) = (t - sin t) / pi, which is 0.1817 at 90 degrees.
    EXPECT_NEAR(rotSmall / double(n), (kPi / 2 - 1) / kPi, 0.01);
}

}  // namespace
}  // namespace engine
