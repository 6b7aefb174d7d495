// PlayerName.cpp -- a name is shown on rosters and rank boards, so it keeps to characters every board can
// draw and nobody can use to fake layout: no controls, no bidirectional overrides, no emoji or symbols.
#include "game/meta/PlayerName.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace game {

namespace {

// Letter blocks of the scripts a name may use, with the marks their spellings need. Punctuation, symbol and
// emoji blocks are left out on purpose.
constexpr std::array<std::pair<char32_t, char32_t>, 44> kLetters{{
    {0x00C0, 0x00D6}, {0x00D8, 0x00F6}, {0x00F8, 0x02AF},  // Latin-1 letters, Latin Extended, IPA
    {0x0300, 0x036F},                                      // combining accents
    {0x0370, 0x0373}, {0x0376, 0x0377}, {0x037B, 0x037D}, {0x0386, 0x0386}, {0x0388, 0x03FF},  // Greek
    {0x0400, 0x0481}, {0x048A, 0x052F},                    // Cyrillic
    {0x0531, 0x0556}, {0x0561, 0x0587},                    // Armenian
    {0x05D0, 0x05EA},                                      // Hebrew
    {0x0620, 0x065F}, {0x0660, 0x0669}, {0x066E, 0x06D3}, {0x06F0, 0x06FF},  // Arabic
    {0x0900, 0x0963}, {0x0966, 0x097F},                    // Devanagari
    {0x0980, 0x09FF}, {0x0A00, 0x0AFF}, {0x0B00, 0x0BFF}, {0x0C00, 0x0CFF}, {0x0D00, 0x0D7F},  // Indic
    {0x0E01, 0x0E3A}, {0x0E40, 0x0E4E}, {0x0E50, 0x0E59},  // Thai
    {0x10A0, 0x10FF},                                      // Georgian
    {0x1100, 0x11FF},                                      // Hangul Jamo
    {0x1E00, 0x1EFF}, {0x1F00, 0x1FBC}, {0x1FC2, 0x1FCC}, {0x1FD0, 0x1FDB}, {0x1FE0, 0x1FEC},
    {0x1FF2, 0x1FFC},                                      // Latin and Greek extended
    {0x3041, 0x3096}, {0x309D, 0x309F}, {0x30A1, 0x30FA}, {0x30FC, 0x30FF},  // Hiragana, Katakana
    {0x3400, 0x4DBF}, {0x4E00, 0x9FFF},                    // CJK ideographs
    {0xAC00, 0xD7A3},                                      // Hangul syllables
    {0xFF10, 0xFF5A},                                      // full-width digits and letters (and a few signs)
}};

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
        if (PlayerName::allowed(c)) out.push_back(c);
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
    if (c < 0x80) return false;
    // The full-width block mixes letters with signs; only its digits and letters count.
    if (c >= 0xFF10 && c <= 0xFF5A) return c <= 0xFF19 || (c >= 0xFF21 && c <= 0xFF3A) || c >= 0xFF41;
    for (auto [lo, hi] : kLetters)
        if (c >= lo && c <= hi) return true;
    return false;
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
