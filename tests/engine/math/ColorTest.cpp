// ColorTest.cpp -- colour constants, blending and hex text parsing.
#include <gtest/gtest.h>

#include <string>

#include "engine/math/Color.h"
#include "tests/engine/math/MathExpect.h"

namespace engine {
namespace {

TEST(MathColor, ConstantsAndArithmetic) {
    // Checked by the compiler, so the constants and the comparison have to stay constexpr or this
    // file no longer builds.
    static_assert(Color::red == Color{1, 0, 0, 1});
    static_assert(Color{0.5f, 0.5f, 0.5f}.a == 1.0f, "alpha defaults to opaque");
    EXPECT_EQ(Color::yellow, (Color{1, 1, 0, 1}));
    EXPECT_EQ(Color::cyan, (Color{0, 1, 1, 1}));
    EXPECT_EQ(Color::magenta, (Color{1, 0, 1, 1}));
    EXPECT_EQ(Color::red + Color::green, (Color{1, 1, 0, 2})) << "alpha adds like any other channel";
    EXPECT_EQ(Color::white - Color::blue, (Color{1, 1, 0, 0}));
    EXPECT_EQ(Color::white * 0.5f, (Color{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(Color::clear.a, 0.0f);
    EXPECT_EQ(Color::gray, (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(Color::white * Color::cyan, Color::cyan) << "white is the identity tint";
    EXPECT_EQ(Color::red * Color::blue, Color::black) << "channel-wise product";
    // Alpha is multiplied like the colours: 0.5 * 0.5, 0.2 * 0.5, 1 * 0.25 and 0.5 * 1.
    EXPECT_EQ((Color{0.5f, 0.2f, 1, 0.5f}) * (Color{0.5f, 0.5f, 0.25f, 1}),
              (Color{0.25f, 0.1f, 0.25f, 0.5f}));
}

TEST(MathColor, Lerp) {
    EXPECT_EQ(lerp(Color::black, Color::white, 0.5f), (Color{0.5f, 0.5f, 0.5f, 1}));
    // Alpha is blended too, so a quarter of the way from clear to opaque red has both red and
    // alpha at 0.25.
    EXPECT_EQ(lerp(Color::clear, Color::red, 0.25f), (Color{0.25f, 0, 0, 0.25f}));
    EXPECT_EQ(lerp(Color::black, Color::white, 4.0f), Color::white) << "t is clamped";
    // Twice the step from black to gray is 2 * 0.5 = 1 in each colour, while alpha is 1 at both
    // ends and stays there.
    EXPECT_EQ(lerpUnclamped(Color::black, Color::gray, 2.0f), Color::white);
}

TEST(MathColor, FromHexAcceptsBothLengths) {
    struct Case {
        const char* text;
        Color expected;
    };
    // Six digits leave alpha at 1, and eight give it as the last pair: 80 is 128 of 255, just over
    // a half. Either letter case is accepted.
    const Case cases[] = {
        {"#ff0000", Color::red},
        {"#00FF00", Color::green},
        {"#0000ff80", Color{0, 0, 1, 128.0f / 255.0f}},
        {"#FFFFFF00", Color{1, 1, 1, 0}},
        {"#336699", Color{0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1}},
        {"#aBcDeF", Color{0xab / 255.0f, 0xcd / 255.0f, 0xef / 255.0f, 1}},
    };
    for (const Case& c : cases) {
        const std::optional<Color> got = Color::fromHex(c.text);
        ASSERT_TRUE(got.has_value()) << c.text;
        EXPECT_EQ(*got, c.expected) << c.text;
    }
}

TEST(MathColor, FromHexRejectsMalformedText) {
    // Covers a missing or doubled hash, digit counts other than six and eight, characters that are
    // not hex digits, and spaces around or inside. The last entry has the length of a valid
    // colour, so only its second hash gives it away.
    const char* bad[] = {"",        "#",       "ff0000",    "#ff000",   "#ff00000", "#ff0000000",
                         "#gg0000", "#ff 000", "#ff00zz80", " #ff0000", "#ff0000 ", "##ff000"};
    for (const char* text : bad) EXPECT_FALSE(Color::fromHex(text).has_value()) << '"' << text << '"';
}

TEST(MathColor, HexRoundTrip) {
    const std::string texts[] = {"#000000", "#FFFFFF", "#336699", "#0A1B2C", "#7F8081"};
    // By default the text has six upper-case digits and no alpha, so the samples are written that
    // way to compare equal.
    for (const std::string& t : texts) EXPECT_EQ(Color::fromHex(t)->toHex(), t);
    EXPECT_EQ(Color::fromHex("#12345678")->toHex(true), "#12345678");
    // 2 becomes FF and -1 becomes 00, while 0.5 * 255 = 127.5 rounds up to 128, which is 80.
    EXPECT_EQ((Color{2, -1, 0.5f, 1}).toHex(true), "#FF0080FF") << "out-of-range channels are clamped";
}

}  // namespace
}  // namespace engine
