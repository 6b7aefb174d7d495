// Noise.cpp -- the gradient noise lattice: a fixed permutation table and eight unit gradients.
#include "engine/math/Noise.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

// Fisher-Yates shuffle of 0..255 driven by a fixed 64-bit LCG, evaluated by the compiler: the table is the
// same everywhere without 256 hand-typed numbers. Doubled so lookups never need wrapping.
constexpr std::array<std::uint8_t, 512> makePermutation() {
    std::array<std::uint8_t, 256> p{};
    for (int i = 0; i < 256; ++i) p[i] = static_cast<std::uint8_t>(i);
    std::uint64_t s = 0x2545F4914F6CDD1DULL;
    for (int i = 255; i > 0; --i) {
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        const int j = static_cast<int>((s >> 33) % static_cast<std::uint64_t>(i + 1));
        const std::uint8_t t = p[i];
        p[i] = p[j];
        p[j] = t;
    }
    std::array<std::uint8_t, 512> out{};
    for (int i = 0; i < 512; ++i) out[i] = p[i & 255];
    return out;
}

constexpr std::array<std::uint8_t, 512> kPerm = makePermutation();

// Eight unit gradients, 45 degrees apart.
constexpr float kDiag = 0.70710678118654752f;
constexpr float kGradX[8] = {1.0f, kDiag, 0.0f, -kDiag, -1.0f, -kDiag, 0.0f, kDiag};
constexpr float kGradY[8] = {0.0f, kDiag, 1.0f, kDiag, 0.0f, -kDiag, -1.0f, -kDiag};

// Quintic fade: zero first and second derivative at the lattice, so cells join without visible creases.
float fade(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

float corner(int hash, float dx, float dy) {
    const int g = hash & 7;
    return kGradX[g] * dx + kGradY[g] * dy;
}

}  // namespace

float perlinNoise(float x, float y) {
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const int xi = floorToInt(fx) & 255;
    const int yi = floorToInt(fy) & 255;
    const float dx = x - fx;
    const float dy = y - fy;

    const int aa = kPerm[kPerm[xi] + yi];
    const int ab = kPerm[kPerm[xi] + yi + 1];
    const int ba = kPerm[kPerm[xi + 1] + yi];
    const int bb = kPerm[kPerm[xi + 1] + yi + 1];

    const float u = fade(dx);
    const float v = fade(dy);
    const float bottom = lerpUnclamped(corner(aa, dx, dy), corner(ba, dx - 1.0f, dy), u);
    const float top = lerpUnclamped(corner(ab, dx, dy - 1.0f), corner(bb, dx - 1.0f, dy - 1.0f), u);
    const float n = lerpUnclamped(bottom, top, v);
    // With unit gradients the 2-D range is [-sqrt(1/2), sqrt(1/2)]; scale that onto 0..1.
    return clamp01(0.5f + n * kDiag);
}

}  // namespace engine
