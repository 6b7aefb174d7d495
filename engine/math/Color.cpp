// Color.cpp -- hex text to colour and back.
#include "engine/math/Color.h"

#include <cmath>

namespace engine {

namespace {

// Converts colours between hex text and float channels: parsing divides each byte by 255, printing
// scales by 255 and rounds, so parsed text prints back with the same digits in upper case when
// alpha is kept.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// NaN counts as 0 so a broken channel still prints as valid hex.
int toByte(float channel) {
    // Only NaN differs from itself; it is caught here because lround has no defined result for it.
    if (!(channel == channel)) return 0;
    return static_cast<int>(std::lround(clamp01(channel) * 255.0f));
}

}  // namespace

std::optional<Color> Color::fromHex(std::string_view text) {
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    // Alpha starts at 1, so the seven-character form comes out opaque.
    float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const std::size_t count = (text.size() - 1) / 2;
    for (std::size_t i = 0; i < count; ++i) {
        const int hi = hexDigit(text[1 + 2 * i]);
        const int lo = hexDigit(text[2 + 2 * i]);
        if (hi < 0 || lo < 0) return std::nullopt;
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

std::string Color::toHex(bool withAlpha) const {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out = "#";
    const float channels[4] = {r, g, b, a};
    for (int i = 0; i < (withAlpha ? 4 : 3); ++i) {
        const int v = toByte(channels[i]);
        // toByte yields 0..255, so both digit indexes stay within 0..15: 0.5 becomes 127.5, rounds
        // to 128 and prints "80".
        out += kDigits[v >> 4];
        out += kDigits[v & 15];
    }
    return out;
}

}  // namespace engine
