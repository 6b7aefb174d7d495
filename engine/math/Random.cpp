// Random.cpp -- PCG32 core and the mappings from its 32-bit outputs to ranges and shapes.
#include "engine/math/Random.h"

#include <cmath>

namespace engine {

namespace {

constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;

}  // namespace

// Seeding as in the reference pcg32_srandom, so published test vectors apply.
void Random::seed(std::uint64_t seed, std::uint64_t stream) {
    state_.state = 0;
    state_.inc = (stream << 1u) | 1u;
    nextU32();
    state_.state += seed;
    nextU32();
}

std::uint32_t Random::nextU32() {
    const std::uint64_t old = state_.state;
    state_.state = old * kMultiplier + state_.inc;
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorShifted >> rot) | (xorShifted << ((32u - rot) & 31u));
}

std::uint32_t Random::below(std::uint32_t bound) {
    // 2^32 mod bound: outputs below it are the incomplete last block and are redrawn (at most about half the
    // outputs for any bound, so the loop ends quickly).
    const std::uint32_t threshold = (0u - bound) % bound;
    for (;;) {
        const std::uint32_t r = nextU32();
        if (r >= threshold) return r % bound;
    }
}

int Random::range(int min, int max) {
    if (max <= min) return min;
    // The span of any two ints fits in 32 unsigned bits; do the arithmetic in 64 bits to avoid overflow.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(static_cast<std::int64_t>(min) + below(span));
}

// Floats come from one of 2^24 + 1 evenly spaced steps k / 2^24, so 0 and 1 are both reachable, every step is
// equally likely, and each step is an exact float. The products below are exact in double (24-bit by 24-bit
// mantissas), so the single rounding of the sum is the same whether or not the compiler fuses multiply-adds.
namespace {
constexpr std::uint32_t kSteps = 1u << 24;
constexpr double kStepSize = 1.0 / kSteps;
}  // namespace

float Random::range(float min, float max) {
    const double t = below(kSteps + 1) * kStepSize;
    const double v = (1.0 - t) * static_cast<double>(min) + t * static_cast<double>(max);
    const float lo = min < max ? min : max;
    const float hi = min < max ? max : min;
    // The sum is exact at both ends; the clamp only guards the rounding to float in between.
    return clamp(static_cast<float>(v), lo, hi);
}

float Random::value() {
    return static_cast<float>(below(kSteps + 1) * kStepSize);
}

std::int32_t Random::gridCoordinate() {
    return static_cast<std::int32_t>(below(kSteps + 1)) - static_cast<std::int32_t>(kSteps / 2);
}

// Shapes use rejection from the enclosing square / cube on an integer grid of spacing 2^-23: the accept test
// is exact integer arithmetic, so the number of draws consumed (and with it the rest of the sequence) can
// never depend on floating-point contraction or rounding, and no sin or cos (which differ between maths
// libraries) is involved.
namespace {
constexpr std::int64_t kGridRadius = kSteps / 2;
constexpr std::int64_t kGridRadiusSq = kGridRadius * kGridRadius;
constexpr float kGridScale = 1.0f / static_cast<float>(kGridRadius);
// Samples shorter than 1/100 of the radius are redrawn before normalising, to keep the direction precise.
constexpr std::int64_t kMinSq = kGridRadiusSq / 10000;
}  // namespace

Vec2 Random::insideUnitCircle() {
    for (;;) {
        const std::int64_t x = gridCoordinate(), y = gridCoordinate();
        if (x * x + y * y <= kGridRadiusSq) return {x * kGridScale, y * kGridScale};
    }
}

Vec3 Random::insideUnitSphere() {
    for (;;) {
        const std::int64_t x = gridCoordinate(), y = gridCoordinate(), z = gridCoordinate();
        if (x * x + y * y + z * z <= kGridRadiusSq) return {x * kGridScale, y * kGridScale, z * kGridScale};
    }
}

Vec3 Random::onUnitSphere() {
    for (;;) {
        const std::int64_t x = gridCoordinate(), y = gridCoordinate(), z = gridCoordinate();
        const std::int64_t sq = x * x + y * y + z * z;
        if (sq <= kGridRadiusSq && sq > kMinSq) {
            // sq < 2^53 is exact in double; sqrt and division are correctly rounded IEEE operations.
            const double len = std::sqrt(static_cast<double>(sq));
            return {static_cast<float>(x / len), static_cast<float>(y / len), static_cast<float>(z / len)};
        }
    }
}

Quat Random::rotation() {
    // A uniform point on the 4-D unit sphere is a uniform rotation.
    for (;;) {
        const std::int64_t x = gridCoordinate(), y = gridCoordinate(), z = gridCoordinate(),
                           w = gridCoordinate();
        const std::int64_t sq = x * x + y * y + z * z + w * w;
        if (sq <= kGridRadiusSq && sq > kMinSq) {
            const double len = std::sqrt(static_cast<double>(sq));
            return {static_cast<float>(x / len), static_cast<float>(y / len), static_cast<float>(z / len),
                    static_cast<float>(w / len)};
        }
    }
}

}  // namespace engine
