// fuzz_names.cpp -- the player-name rule on any bytes: what it keeps is short, valid UTF-8 of allowed code
// points, and cleaning it again changes nothing.
#include "fuzz/FuzzInput.h"
#include "game/meta/PlayerName.h"

namespace {

// Decodes strict UTF-8; false on any malformed sequence.
bool decode(const std::string& s, std::u32string& out) {
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        char32_t c = n == 1 ? b : b & (0x7F >> n);
        for (int k = 1; k < n; ++k) {
            const auto t = static_cast<unsigned char>(s[i + k]);
            if ((t >> 6) != 2) return false;
            c = (c << 6) | (t & 0x3F);
        }
        out.push_back(c);
        i += n;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string typed = fuzz::text(data, size);
    const std::string clean = game::PlayerName::shown(typed);
    std::u32string points;
    if (!decode(clean, points)) __builtin_trap();
    if (points.empty() || points.size() > static_cast<std::size_t>(game::PlayerName::kMaxLength)) __builtin_trap();
    if (clean != game::PlayerName::kFallback)
        for (char32_t c : points)
            if (!game::PlayerName::allowed(c)) __builtin_trap();
    if (game::PlayerName::shown(clean) != clean) __builtin_trap();
    const std::string typing = game::PlayerName::filter(typed, game::PlayerName::kMaxLength);
    if (game::PlayerName::length(typing) > game::PlayerName::kMaxLength) __builtin_trap();
    return 0;
}
