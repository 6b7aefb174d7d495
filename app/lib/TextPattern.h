// TextPattern.h -- the patterns of scenario "matches" expectations: a small regular-expression matcher whose
// run time and stack depth stay bounded whatever the pattern or the text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// Matches a whole text against a pattern of: literal characters, '.', classes ("[a-z0-9_]", "[^ ]"), the
// escapes \d \w \s (and \D \W \S, and a backslash before any sign), groups "(...)", alternatives "a|b", and
// the repeats '*', '+', '?', "{n}", "{n,}", "{n,m}". It runs as a set of threads stepping over the text
// together (never backtracking), so a match costs at most pattern size times text length and no recursion
// follows the text. Patterns longer than kMaxPatternLength, nested deeper than kMaxDepth, or expanding to
// more than kMaxProgram steps are refused.
class TextPattern {
public:
    static constexpr std::size_t kMaxPatternLength = 1024;
    static constexpr int kMaxDepth = 32;
    static constexpr std::size_t kMaxProgram = 8192;

    // False with `error` set when the pattern is malformed or too large.
    bool compile(std::string_view pattern, std::string& error);
    // True when the whole of `text` matches. A pattern that did not compile matches nothing.
    bool matches(std::string_view text) const;

private:
    enum class Op : std::uint8_t { Byte, Any, Class, Split, Jump, Match };
    struct Inst {
        Op op;
        std::uint8_t byte = 0;
        int x = 0;  // Class: index into classes_; Split/Jump: target
        int y = 0;  // Split: second target
    };
    struct Node;
    friend class PatternParser;
    bool emit(const Node& node, std::string& error);
    std::vector<Inst> program_;
    std::vector<std::vector<bool>> classes_;
};

}  // namespace app
