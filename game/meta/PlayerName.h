// PlayerName.h -- what a typed player name may hold: the one rule shared by the entry field and the profile.
#pragma once

#include <string>
#include <string_view>

namespace game {

struct PlayerName {
    static constexpr int kMaxLength = 16;
    // Shown when a saved name holds nothing a name may.
    static constexpr const char* kFallback = "Soldier";

    // True for the code points a name may hold: assigned letters of the scripts boards can draw (and their
    // combining marks), digits, space, '-', '_' and '.'. A mark with no letter before it is dropped too.
    static bool allowed(char32_t c);
    // The allowed characters of `typed` (invalid UTF-8 dropped), trimmed of surrounding spaces and cut to
    // `maxLength` characters; `fallback` when nothing is left.
    static std::string sanitize(std::string_view typed, const std::string& fallback, int maxLength = kMaxLength);
    // The allowed characters of `typed`, cut to `maxLength`, without trimming (an entry being typed keeps its
    // spaces until the name is saved).
    static std::string filter(std::string_view typed, int maxLength);
    static int length(std::string_view utf8);
    // The saved name as it may be shown: the same rule applied to whatever the store holds.
    static std::string shown(std::string_view saved) { return sanitize(saved, kFallback); }
};

}  // namespace game
