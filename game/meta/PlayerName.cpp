// PlayerName.cpp -- a name is shown on rosters and rank boards, so it keeps to characters every board can
// draw and nobody can use to fake layout: no controls, no bidirectional overrides, no emoji or symbols.
#include "game/meta/PlayerName.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace game {

namespace {

enum class NameChar { Letter, Digit, Mark };

struct NameRange {
    char32_t lo;
    char32_t hi;
    NameChar kind;
};

// Assigned letters, digits and marks of the scripts a name may use. Punctuation, symbol, emoji, control,
// format (bidirectional overrides and isolates) and filler code points are left out on purpose.
constexpr NameRange kNameChars[] = {
#include "game/meta/PlayerNameLetters.inc"
};

const NameRange* rangeOf(char32_t c) {
    const auto* it = std::upper_bound(std::begin(kNameChars), std::end(kNameChars), c,
                                      [](char32_t v, const NameRange& r) { return v < r.lo; });
    if (it == std::begin(kNameChars)) return nullptr;
    --it;
    return c <= it->hi ? it : nullptr;
}

bool isMark(char32_t c) {
    const NameRange* r = c >= 0x80 ? rangeOf(c) : nullptr;
    return r != nullptr && r->kind == NameChar::Mark;
}

bool isLetterOrMark(char32_t c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
    const NameRange* r = c >= 0x80 ? rangeOf(c) : nullptr;
    return r != nullptr && r->kind != NameChar::Digit;
}

// Decodes one UTF-8 sequence at `i`; 0xFFFFFFFF for a malformed one, which then skips one byte.
char32_t decode(std::string_view s, std::size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t c = 0;
    if (b < 0x80) {
        ++i;
        return b;
    } else if ((b & 0xE0) == 0xC0) {
        extra = 1;
        c = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        extra = 2;
        c = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        extra = 3;
        c = b & 0x07;
    } else {
        ++i;
        return 0xFFFFFFFF;
    }
    if (i + static_cast<std::size_t>(extra) >= s.size()) {
        ++i;
        return 0xFFFFFFFF;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto n = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((n & 0xC0) != 0x80) {
            ++i;
            return 0xFFFFFFFF;
        }
        c = (c << 6) | (n & 0x3F);
    }
    // Overlong forms and surrogates are not characters.
    static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    if (c < kMin[extra] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
        ++i;
        return 0xFFFFFFFF;
    }
    i += static_cast<std::size_t>(extra) + 1;
    return c;
}

void encode(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::vector<char32_t> allowedOf(std::string_view typed) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < typed.size();) {
        const char32_t c = decode(typed, i);
        if (!PlayerName::allowed(c)) continue;
        // A mark draws on the letter before it; with none it would stack onto a space or the name's edge.
        if (isMark(c) && (out.empty() || !isLetterOrMark(out.back()))) continue;
        out.push_back(c);
    }
    return out;
}

std::string join(const std::vector<char32_t>& cs, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t k = from; k < to; ++k) encode(cs[k], out);
    return out;
}

}  // namespace

bool PlayerName::allowed(char32_t c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    if (c == ' ' || c == '-' || c == '_' || c == '.') return true;
    return c >= 0x80 && rangeOf(c) != nullptr;
}

std::string PlayerName::filter(std::string_view typed, int maxLength) {
    const auto cs = allowedOf(typed);
    const std::size_t n = maxLength < 0 ? 0 : std::min(cs.size(), static_cast<std::size_t>(maxLength));
    return join(cs, 0, n);
}

std::string PlayerName::sanitize(std::string_view typed, const std::string& fallback, int maxLength) {
    const auto cs = allowedOf(typed);
    std::size_t from = 0, to = cs.size();
    while (from < to && cs[from] == ' ') ++from;
    if (maxLength >= 0 && to - from > static_cast<std::size_t>(maxLength)) to = from + static_cast<std::size_t>(maxLength);
    // Cutting to the limit can leave a space at the end.
    while (to > from && cs[to - 1] == ' ') --to;
    if (from == to) return fallback;
    return join(cs, from, to);
}

int PlayerName::length(std::string_view utf8) {
    int n = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        decode(utf8, i);
        ++n;
    }
    return n;
}

}  // namespace game
