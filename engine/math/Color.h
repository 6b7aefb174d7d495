// Color.h -- linear RGBA colour with float channels in 0..1, plus hex parsing for content files.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Mathf.h"

namespace engine {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    static const Color white, black, red, green, blue, yellow, cyan, magenta, gray, clear;

    // "#rrggbb" or "#rrggbbaa", either letter case; anything else (missing '#', wrong length, a non-hex
    // digit) gives no value so content errors are reported rather than turned into black.
    static std::optional<Color> fromHex(std::string_view text);
    // "#RRGGBB", or "#RRGGBBAA" when withAlpha; channels are clamped to 0..1 and rounded to the nearest byte.
    std::string toHex(bool withAlpha = false) const;
};

inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::yellow{1.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::magenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};

constexpr Color operator+(Color x, Color y) {
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
constexpr Color operator-(Color x, Color y) {
    return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
// Channel-wise product: tinting (e.g. a texture colour times a material tint).
constexpr Color operator*(Color x, Color y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
constexpr Color operator*(Color c, float s) {
    return {c.r * s, c.g * s, c.b * s, c.a * s};
}
constexpr Color operator*(float s, Color c) {
    return c * s;
}
constexpr bool operator==(Color x, Color y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
constexpr bool operator!=(Color x, Color y) {
    return !(x == y);
}

constexpr Color lerpUnclamped(Color x, Color y, float t) {
    return x + (y - x) * t;
}
constexpr Color lerp(Color x, Color y, float t) {
    return lerpUnclamped(x, y, clamp01(t));
}

}  // namespace engine
