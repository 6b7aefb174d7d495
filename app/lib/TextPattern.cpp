// TextPattern.cpp -- a parser with a depth limit into a small program, and a thread-set matcher over it: a
// scenario file can't make a check hang or overflow the stack.
#include "app/lib/TextPattern.h"

#include <utility>

namespace app {

// Turns a pattern into a flat list of instructions and runs that list over a text. compile() has
// PatternParser read the pattern by recursive descent into a tree of nodes, while the byte sets go
// straight into classes_. emit() then walks the tree and appends to program_, and a closing Match
// ends it. matches() keeps the indices of the instructions alive at the current byte and moves
// them on together. The tree is gone once compile() returns; program_ and classes_ stay, so
// matches() needs a successful compile() first and otherwise returns false.
struct TextPattern::Node {
    enum class Kind { Empty, Byte, Any, Class, Cat, Alt, Repeat };
    Kind kind = Kind::Empty;
    std::uint8_t byte = 0;
    int cls = 0;
    int min = 0;
    int max = -1;  // Repeat: -1 for no upper bound
    // One body for Repeat, the parts in order for Cat, two or more choices for Alt; the other
    // kinds leave it empty.
    std::vector<Node> kids;
};

namespace {

constexpr int kMaxCount = 1000;  // the largest n or m of "{n,m}"

bool isWord(int c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
bool isDigit(int c) {
    return c >= '0' && c <= '9';
}
bool isSpace(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

class PatternParser {
public:
    PatternParser(std::string_view pattern, TextPattern& out, std::string& error)
        : p_(pattern), out_(out), error_(error) {}

    bool parse(TextPattern::Node& root) {
        if (!alternatives(root, 0)) return false;
        // alternatives() takes each '|' and sequence() stops only at '|', ')' or the end, so
        // anything left here starts with a ')' that no group opened.
        if (at_ != p_.size()) return fail("unmatched ')'");
        return true;
    }

private:
    using Node = TextPattern::Node;

    // Returns false so that callers can write "return fail(...)". Positions count from 1: for "a)"
    // at_ is 1 and the message says character 2.
    bool fail(const std::string& what) {
        error_ = what + " at character " + std::to_string(at_ + 1);
        return false;
    }
    bool more() const { return at_ < p_.size(); }
    char peek() const { return p_[at_]; }

    bool alternatives(Node& out, int depth) {
        // The root is depth 0 and each group adds 1, so 32 nested groups pass and the 33rd is
        // refused before the recursion goes further.
        if (depth > TextPattern::kMaxDepth) return fail("groups nested deeper than " + std::to_string(TextPattern::kMaxDepth));
        Node first;
        if (!sequence(first, depth)) return false;
        // Without a '|' the sequence itself becomes the result, so an Alt node has at least two
        // kids.
        if (!more() || peek() != '|') {
            out = std::move(first);
            return true;
        }
        out.kind = Node::Kind::Alt;
        out.kids.push_back(std::move(first));
        while (more() && peek() == '|') {
            ++at_;
            Node next;
            if (!sequence(next, depth)) return false;
            out.kids.push_back(std::move(next));
        }
        return true;
    }

    bool sequence(Node& out, int depth) {
        out.kind = Node::Kind::Cat;
        // May add no kids at all: in "a|" the second choice is an empty Cat, which emits nothing
        // and so matches the empty text.
        while (more() && peek() != '|' && peek() != ')') {
            Node atom;
            if (!single(atom, depth)) return false;
            if (!repeats(atom)) return false;
            out.kids.push_back(std::move(atom));
        }
        return true;
    }

    bool number(int& n) {
        if (!more() || !isDigit(peek())) return false;
        n = 0;
        while (more() && isDigit(peek())) {
            n = n * 10 + (peek() - '0');
            ++at_;
            // Checked after each digit, so n is at most 1000 before the next one and 1000 * 10 + 9
            // can't overflow, however many digits follow.
            if (n > kMaxCount) return false;
        }
        return true;
    }

    // Wraps the atom once per repeat sign, the later sign outermost. "a+?" is therefore an
    // optional "a+", not a lazy one; "{3}" gives min 3 and max 3, "{2,}" gives min 2 and max -1.
    bool repeats(Node& atom) {
        while (more()) {
            int min = 0;
            int max = -1;
            const char c = peek();
            if (c == '*') {
                ++at_;
            } else if (c == '+') {
                min = 1;
                ++at_;
            } else if (c == '?') {
                max = 1;
                ++at_;
            } else if (c == '{') {
                ++at_;
                if (!number(min)) return fail("a count of 0 to " + std::to_string(kMaxCount) + " expected");
                max = min;
                if (more() && peek() == ',') {
                    ++at_;
                    max = -1;
                    if (more() && peek() != '}' && (!number(max) || max < min))
                        return fail("a bad upper count");
                }
                if (!more() || peek() != '}') return fail("'}' expected");
                ++at_;
            } else {
                return true;
            }
            Node repeat;
            repeat.kind = Node::Kind::Repeat;
            repeat.min = min;
            repeat.max = max;
            repeat.kids.push_back(std::move(atom));
            atom = std::move(repeat);
        }
        return true;
    }

    // Hands out an index, not a reference, because classes_ may reallocate as it grows. Copies of
    // a repeated class share the one set through that index.
    int newClass() {
        out_.classes_.emplace_back(256, false);
        return static_cast<int>(out_.classes_.size()) - 1;
    }

    // Adds \d, \w or \s (or their complements) to a class; false for any other letter.
    static bool addEscapeClass(std::vector<bool>& set, char e) {
        bool (*test)(int) = nullptr;
        if (e == 'd' || e == 'D') test = isDigit;
        if (e == 'w' || e == 'W') test = isWord;
        if (e == 's' || e == 'S') test = isSpace;
        if (!test) return false;
        const bool negate = e == 'D' || e == 'W' || e == 'S';
        // Only ever sets bits, so "[\d_]" is the union of both parts. For \D the test is inverted,
        // which sets the 246 bytes that are not digits, newline included.
        for (int c = 0; c < 256; ++c)
            if (test(c) != negate) set[static_cast<std::size_t>(c)] = true;
        return true;
    }

    // Letters, digits and '_' are not literal escapes, so "\b" or "\1" outside brackets is an
    // error rather than a plain 'b' or '1'.
    static bool literalEscape(char e) { return !isWord(static_cast<unsigned char>(e)); }

    // Needs an unread character that is neither '|' nor ')'; the loop in sequence() sees to that.
    bool single(Node& out, int depth) {
        const char c = peek();
        ++at_;
        if (c == '(') {
            if (more() && peek() == '?') {
                // "(?:" groups the same way; look-arounds and the like are not offered.
                if (at_ + 1 < p_.size() && p_[at_ + 1] == ':') at_ += 2;
                else return fail("only \"(?:\" groups are offered");
            }
            if (!alternatives(out, depth + 1)) return false;
            if (!more() || peek() != ')') return fail("')' expected");
            ++at_;
            return true;
        }
        if (c == '[') return bracket(out);
        if (c == '.') {
            out.kind = Node::Kind::Any;
            return true;
        }
        if (c == '*' || c == '+' || c == '?' || c == '{') {
            // Steps back so the message points at the sign itself: "*a" reports character 1.
            --at_;
            return fail("nothing to repeat");
        }
        if (c == '^' || c == '$') {
            // The whole text is matched anyway, so anchors at the ends change nothing.
            out.kind = Node::Kind::Empty;
            return true;
        }
        if (c == '\\') {
            if (!more()) return fail("a pattern can't end in '\\'");
            const char e = peek();
            ++at_;
            std::vector<bool> set(256, false);
            if (addEscapeClass(set, e)) {
                out.kind = Node::Kind::Class;
                out.cls = newClass();
                out_.classes_[static_cast<std::size_t>(out.cls)] = std::move(set);
                return true;
            }
            if (e == 'n' || e == 't') {
                out.kind = Node::Kind::Byte;
                out.byte = e == 'n' ? '\n' : '\t';
                return true;
            }
            if (!literalEscape(e)) return fail(std::string("unknown escape \\") + e);
            out.kind = Node::Kind::Byte;
            out.byte = static_cast<std::uint8_t>(e);
            return true;
        }
        out.kind = Node::Kind::Byte;
        out.byte = static_cast<std::uint8_t>(c);
        return true;
    }

    bool bracket(Node& out) {
        std::vector<bool> set(256, false);
        bool negate = false;
        if (more() && peek() == '^') {
            negate = true;
            ++at_;
        }
        // A ']' in first place, also after '^', is a member and not the end: "[]a]" holds ']' and
        // 'a', while "[]" fails for want of a closing bracket.
        bool first = true;
        while (more() && (peek() != ']' || first)) {
            first = false;
            int lo = static_cast<unsigned char>(peek());
            ++at_;
            if (lo == '\\') {
                if (!more()) return fail("unfinished class");
                const char e = peek();
                ++at_;
                if (addEscapeClass(set, e)) continue;
                lo = static_cast<unsigned char>(e == 'n' ? '\n' : e == 't' ? '\t' : e);
            }
            int hi = lo;
            // A '-' right before the closing ']' is no range: "[a-]" holds 'a' and '-'. The bound
            // on at_ + 1 keeps the look-ahead inside the pattern.
            if (at_ + 1 < p_.size() && peek() == '-' && p_[at_ + 1] != ']') {
                ++at_;
                hi = static_cast<unsigned char>(peek());
                ++at_;
                if (hi == '\\') {
                    if (!more()) return fail("unfinished class");
                    hi = static_cast<unsigned char>(peek());
                    ++at_;
                }
                if (hi < lo) return fail("a range that runs backwards");
            }
            // The counter is an int because a range may end at 255, where an unsigned char would
            // wrap to 0 and loop forever.
            for (int ch = lo; ch <= hi; ++ch) set[static_cast<std::size_t>(ch)] = true;
        }
        if (!more()) return fail("']' expected");
        ++at_;
        // Flipped only after all members are in, so "[^a-c]" leaves out the whole range. Newline
        // is accepted unless listed, unlike with '.'.
        if (negate) set.flip();
        out.kind = Node::Kind::Class;
        out.cls = newClass();
        out_.classes_[static_cast<std::size_t>(out.cls)] = std::move(set);
        return true;
    }

    std::string_view p_;
    // Index of the next unread character.
    std::size_t at_ = 0;
    TextPattern& out_;
    std::string& error_;
};

bool TextPattern::compile(std::string_view pattern, std::string& error) {
    // Cleared before any check, so a refused pattern also drops the previous one. An empty
    // program_ is the mark of "not compiled".
    program_.clear();
    classes_.clear();
    if (pattern.size() > kMaxPatternLength) {
        error = "a pattern of " + std::to_string(pattern.size()) + " characters is longer than the " +
                std::to_string(kMaxPatternLength) + " allowed";
        return false;
    }
    Node root;
    PatternParser parser(pattern, *this, error);
    if (!parser.parse(root) || !emit(root, error)) {
        program_.clear();
        return false;
    }
    // Added even for an empty pattern, which then matches just the empty text; a compiled program
    // is thus never empty.
    program_.push_back({Op::Match});
    return true;
}

bool TextPattern::emit(const Node& node, std::string& error) {
    // Tested on entering each node, so "(a{1000}){1000}" stops soon after the limit instead of
    // growing to a million steps.
    if (program_.size() > kMaxProgram) {
        error = "the pattern expands to more than " + std::to_string(kMaxProgram) + " steps";
        return false;
    }
    const auto here = [this] { return static_cast<int>(program_.size()); };
    switch (node.kind) {
        case Node::Kind::Empty:
            return true;
        case Node::Kind::Byte:
            program_.push_back({Op::Byte, node.byte});
            return true;
        case Node::Kind::Any:
            program_.push_back({Op::Any});
            return true;
        case Node::Kind::Class:
            program_.push_back({Op::Class, 0, node.cls});
            return true;
        case Node::Kind::Cat:
            for (const Node& k : node.kids)
                if (!emit(k, error)) return false;
            return true;
        case Node::Kind::Alt: {
            // split a, next; a; jump end; next: split b, ...; the last one falls through.
            std::vector<std::size_t> jumps;
            for (std::size_t i = 0; i < node.kids.size(); ++i) {
                const bool last = i + 1 == node.kids.size();
                std::size_t split = 0;
                if (!last) {
                    // Kept as an index, since emitting the choice may reallocate program_. "ab|c"
                    // becomes 0 Split 1,4; 1 a; 2 b; 3 Jump 5; 4 c, with 5 the next free step.
                    split = program_.size();
                    program_.push_back({Op::Split, 0, here() + 1, 0});
                }
                if (!emit(node.kids[i], error)) return false;
                if (!last) {
                    jumps.push_back(program_.size());
                    program_.push_back({Op::Jump});
                    program_[split].y = here();
                }
            }
            for (std::size_t j : jumps) program_[j].x = here();
            return true;
        }
        case Node::Kind::Repeat: {
            const Node& body = node.kids.front();
            // The required copies are written out in full: "a+" is 0 a; 1 Split 2,4; 2 a; 3 Jump
            // 1.
            for (int i = 0; i < node.min; ++i)
                if (!emit(body, error)) return false;
            if (node.max < 0) {
                const int loop = here();
                program_.push_back({Op::Split, 0, loop + 1, 0});
                if (!emit(body, error)) return false;
                program_.push_back({Op::Jump, 0, loop});
                program_[static_cast<std::size_t>(loop)].y = here();
                return true;
            }
            // Each optional copy can be skipped straight to the common end: "a{2,4}" is 0 a; 1 a;
            // 2 Split 3,6; 3 a; 4 Split 5,6; 5 a.
            std::vector<std::size_t> splits;
            for (int i = node.min; i < node.max; ++i) {
                splits.push_back(program_.size());
                program_.push_back({Op::Split, 0, here() + 1, 0});
                if (!emit(body, error)) return false;
            }
            for (std::size_t s : splits) program_[s].y = here();
            return true;
        }
    }
    return false;
}

bool TextPattern::matches(std::string_view text) const {
    if (program_.empty()) return false;
    std::vector<int> current;
    std::vector<int> next;
    std::vector<int> pending;
    std::vector<std::uint32_t> seen(program_.size(), 0);
    // Raising this number makes all marks in seen stale at once, without clearing the vector for
    // each byte. It goes to 1 before the first add() because the marks start at 0.
    std::uint32_t generation = 0;
    // Follows jumps and splits from `pc` with an explicit stack, keeping each instruction once per position.
    const auto add = [&](std::vector<int>& list, int start) {
        pending.push_back(start);
        while (!pending.empty()) {
            const int pc = pending.back();
            pending.pop_back();
            auto& mark = seen[static_cast<std::size_t>(pc)];
            // Also what ends a loop around an empty body, as in "()*", whose Split and Jump lead
            // back to each other without taking a byte.
            if (mark == generation) continue;
            mark = generation;
            const Inst& in = program_[static_cast<std::size_t>(pc)];
            if (in.op == Op::Jump) {
                pending.push_back(in.x);
            } else if (in.op == Op::Split) {
                pending.push_back(in.y);
                pending.push_back(in.x);
            } else {
                list.push_back(pc);
            }
        }
    };
    ++generation;
    add(current, 0);
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        ++generation;
        next.clear();
        for (const int pc : current) {
            const Inst& in = program_[static_cast<std::size_t>(pc)];
            const bool step = (in.op == Op::Byte && in.byte == c) || (in.op == Op::Any && c != '\n') ||
                              (in.op == Op::Class && classes_[static_cast<std::size_t>(in.x)][c]);
            // pc + 1 exists because Match, the last instruction, never steps. A thread at Match
            // dies if text remains, so "ab" rejects "abc".
            if (step) add(next, pc + 1);
        }
        current.swap(next);
        if (current.empty()) return false;
    }
    // Looked at only after the last byte, so a short choice can't win early: "a|ab" on "ab" holds
    // Match and 'b' after the first byte, then Match alone.
    for (const int pc : current)
        if (program_[static_cast<std::size_t>(pc)].op == Op::Match) return true;
    return false;
}

}  // namespace app
