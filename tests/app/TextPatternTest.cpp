// TextPatternTest.cpp -- the matcher of scenario "matches" checks: what it accepts, what it refuses, and that
// hostile patterns and long texts stay cheap.
#include <gtest/gtest.h>

#include <string>

#include "app/lib/TextPattern.h"

namespace {

// Compiles patterns and runs them over texts, comparing the yes or no answer with a table. A row
// here carries one pattern, one text and the expected answer, and the parameterised test turns it
// into one compile and one match. Two further tests go past the table: patterns that compile must
// refuse, and a text of a million characters.
struct PatternCase {
    const char* pattern;
    const char* text;
    bool matches;
};

class TextPatternTest : public ::testing::TestWithParam<PatternCase> {};

// Compile has to succeed before matches means anything, so a refused pattern ends the case with
// its error text.
TEST_P(TextPatternTest, MatchesTheWholeText) {
    app::TextPattern p;
    std::string error;
    ASSERT_TRUE(p.compile(GetParam().pattern, error)) << GetParam().pattern << ": " << error;
    EXPECT_EQ(p.matches(GetParam().text), GetParam().matches) << GetParam().pattern << " on " << GetParam().text;
}

// "xSoldier12" fails because a match must cover the text from its first character. The "(a*)*b"
// row would take exponential time in a backtracking matcher.
INSTANTIATE_TEST_SUITE_P(
    Table, TextPatternTest,
    ::testing::Values(PatternCase{"Soldier[0-9]+", "Soldier4563", true}, PatternCase{"Soldier[0-9]+", "Soldier", false},
                      PatternCase{"Soldier[0-9]+", "xSoldier12", false}, PatternCase{"a.c", "abc", true},
                      PatternCase{"a.c", "a\nc", false}, PatternCase{"(ab|cd)*e", "abcdabe", true},
                      PatternCase{"(ab|cd)*e", "abce", false}, PatternCase{"colou?r", "color", true},
                      PatternCase{"\\d{2,3}", "123", true}, PatternCase{"\\d{2,3}", "1234", false},
                      PatternCase{"\\d{2}", "1", false}, PatternCase{"x{2,}", "xxxxx", true},
                      PatternCase{"[^ ]+ [a-c]\\.", "word b.", true}, PatternCase{"\\w+\\s\\S", "ab_1 !", true},
                      PatternCase{"(a*)*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaac", false},
                      PatternCase{"^T_TC( IN)?$", "T_TC IN", true}, PatternCase{"(?:x|y)z", "yz", true},
                      PatternCase{"", "", true}, PatternCase{"", "a", false}, PatternCase{"[]a]", "]", true}));

// The tripled {1000} would expand to a billion copies of "a", so size must be bounded before
// expansion. A refused pattern must also leave a message and then match nothing.
TEST(TextPatternLimits, RefusesMalformedAndOversizedPatterns) {
    for (const std::string& bad :
         {std::string("(((a"), std::string("a)"), std::string("*a"), std::string("[a-"), std::string("a{2"),
          std::string("a{5,2}"), std::string("\\q"), std::string("(?=a)"), std::string(100000, '('),
          std::string(33, '(') + "a" + std::string(33, ')'), std::string("(((((((((a{1000}){1000}){1000})))))))"),
          std::string(2000, 'a')}) {
        app::TextPattern p;
        std::string error;
        EXPECT_FALSE(p.compile(bad, error)) << bad.substr(0, 40);
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(p.matches("a"));
    }
}

// The text is 1048576 letters long, so one call per character could exhaust the stack.
TEST(TextPatternLimits, ALongTextRunsWithoutRecursion) {
    app::TextPattern p;
    std::string error;
    ASSERT_TRUE(p.compile("(a|b)*(.*)*c", error)) << error;
    EXPECT_TRUE(p.matches(std::string(1 << 20, 'a') + "c"));
    EXPECT_FALSE(p.matches(std::string(1 << 20, 'a')));
}

}  // namespace
