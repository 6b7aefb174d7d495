// RankBoardDocument.h -- reads a rank-board JSON document from outside the game and keeps it only if every entry
// passes the checks a hostile or broken server could otherwise slip past the boards.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "game/meta/PlayerRankInfo.h"

namespace game {

struct RankBoardDocument {
    // Larger documents are refused unread; the row limit is far inside it.
    static constexpr std::size_t kMaxBytes = 256 * 1024;
    static constexpr std::size_t kMaxRows = 300;
    static constexpr int kMaxCount = 10'000'000;

    // {"players": [{"id": 7, "name": "NightOwl", "flag": 37, "kills": 412, "headshots": 88}, ...]}
    // Names must already be valid profile names (as saved: trimmed, allowed characters, at most 16); ids and
    // counts whole numbers from 0 (counts at most kMaxCount); a flag outside 0..flagCount-1, or not a number, is
    // kept as -1 (shown as none). On any fault nothing is kept and `error` says what and where.
    static bool parse(std::string_view text, int flagCount, std::vector<PlayerRankInfo>& out, std::string& error);
};

}  // namespace game
