// RankBoardDocument.cpp -- all or nothing: one bad row refuses the document, so a half-read board never shows.
#include "game/meta/RankBoardDocument.h"

#include <nlohmann/json.hpp>

#include "game/meta/PlayerName.h"

namespace game {

namespace {

// Turns rank-board text into entries, testing the cheap limits first: byte size, JSON syntax, the
// "players" list, the row count, then the fields of each row. Accepted rows gather in a local list
// that is moved to the caller only after the last one passes, so a failure leaves the caller's
// list empty and the error filled. Numbers go through one range check, which writes its target
// only on success.
bool wholeNumber(const nlohmann::json& j, long long lo, long long hi, int& out) {
    // A number written as 412.0 is a float to the parser and fails here, though its value is
    // whole.
    if (!j.is_number_integer()) return false;
    // The parser keeps non-negative integers as unsigned, and one above the signed range would
    // turn negative in a plain cast. Values over the limit become hi + 1 instead: with hi at
    // 10000000, 18446744073709551615 becomes 10000001 and fails the test below.
    const long long v = j.is_number_unsigned() ? (j.get<unsigned long long>() > static_cast<unsigned long long>(hi)
                                                      ? hi + 1
                                                      : static_cast<long long>(j.get<unsigned long long>()))
                                               : j.get<long long>();
    if (v < lo || v > hi) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

bool RankBoardDocument::parse(std::string_view text, int flagCount, std::vector<PlayerRankInfo>& out,
                              std::string& error) {
    out.clear();
    if (text.size() > kMaxBytes) {
        error = "the rank board is larger than " + std::to_string(kMaxBytes / 1024) + " KiB";
        return false;
    }
    // The false turns exceptions off, so broken text comes back as a discarded value.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = "the rank board is not valid JSON";
        return false;
    }
    if (!doc.is_object() || !doc.contains("players") || !doc["players"].is_array()) {
        error = "the rank board has no \"players\" list";
        return false;
    }
    const auto& rows = doc["players"];
    if (rows.size() > kMaxRows) {
        error = "the rank board has " + std::to_string(rows.size()) + " rows, more than " + std::to_string(kMaxRows);
        return false;
    }
    std::vector<PlayerRankInfo> kept;
    kept.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        const std::string where = "rank board row " + std::to_string(i + 1) + ": ";
        if (!row.is_object()) {
            error = where + "not an object";
            return false;
        }
        PlayerRankInfo e;
        if (!row.contains("id") || !wholeNumber(row["id"], 0, 2147483647LL, e.playerID)) {
            error = where + "the id is not a whole number from 0";
            return false;
        }
        if (!row.contains("name") || !row["name"].is_string()) {
            error = where + "the name is missing";
            return false;
        }
        e.playerName = row["name"].get<std::string>();
        // The name is compared with its own cleaned form and not repaired: " Bob" would be trimmed
        // to "Bob", differs, and so refuses the document.
        if (e.playerName.empty() || PlayerName::sanitize(e.playerName, "") != e.playerName) {
            error = where + "the name is not a valid player name";
            return false;
        }
        for (auto [key, field] : {std::pair{"kills", &e.playerKills}, std::pair{"headshots", &e.playerHeadshots}}) {
            if (!row.contains(key) || !wholeNumber(row[key], 0, kMaxCount, *field)) {
                error = where + "\"" + key + "\" is not a whole number from 0 to " + std::to_string(kMaxCount);
                return false;
            }
        }
        e.playerFlagID = -1;
        if (row.contains("flag")) {
            int flag = -1;
            // A bad flag costs only the flag, not the row. With 40 flags, 39 is kept and 40
            // becomes -1; with a count of 0 each row gets -1.
            if (flagCount > 0 && wholeNumber(row["flag"], 0, flagCount - 1, flag)) e.playerFlagID = flag;
        }
        kept.push_back(std::move(e));
    }
    out = std::move(kept);
    return true;
}

}  // namespace game
