// OfflineRankSource.cpp -- bots gain a share of what the player gained, each at its own fixed rate.
#include "game/meta/OfflineRankSource.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/World.h"
#include "engine/store/SaveStore.h"
#include "game/meta/RankBoardDocument.h"

namespace game {

// Builds the rank entries from the save store, with no network involved. Each call to entries
// compares the player's totals with those seen last time, gives every bot its share of the
// difference, and saves both the bots and the new baseline. request does this work at once and
// keeps the result, which the next poll hands over. The table supplies names, flags and starting
// totals, while the current bot totals live in the store.
const std::vector<OfflineRankSource::Bot>& OfflineRankSource::bots() {
    // A bot's position is part of its store keys, so reordering the table would hand saved totals
    // to other bots. A bot added later gets no starting totals in a store that is already seeded.
    static const std::vector<Bot> table{
        {"NightOwl", 37, 412, 88},    {"Vortex_77", 13, 655, 140},  {"SgtPepperoni", 19, 230, 41},
        {"xXSniperXx", 5, 980, 402},  {"GhostRider", 6, 345, 77},   {"Kilo_Zulu", 23, 512, 96},
        {"BlazeRunner", 1, 288, 52},  {"IronMaiden", 36, 721, 160}, {"Shadow_Fox", 29, 809, 233},
        {"T-Rex99", 25, 150, 23},     {"LuckyStrike", 18, 377, 90}, {"Mad_Max", 2, 602, 118},
        {"CaptainKaos", 12, 455, 97}, {"Ninja_Ken", 20, 890, 310},  {"FrostByte", 11, 333, 61},
        {"Havoc", 27, 701, 150},      {"Rookie_Raj", 15, 64, 9},    {"ElPistolero", 21, 540, 131},
        {"Viking_Odin", 39, 615, 104}, {"SilentBob", 9, 210, 70},   {"DesertHawk", 28, 488, 122},
        {"Maverick", 0, 577, 101},    {"Toxic_Pixel", 7, 299, 44},  {"ZeroCool", 31, 666, 199},
    };
    return table;
}

namespace {

// For example, key("Kills", 3) gives "RankBotKills3".
std::string key(const char* what, std::size_t bot) { return std::string("RankBot") + what + std::to_string(bot); }

// The sum is made in 64 bits and capped before it is narrowed, so a large gain cannot overflow
// int. A negative gain counts as 0.
int grow(int total, std::int64_t gain) {
    return static_cast<int>(std::min<std::int64_t>(RankBoardDocument::kMaxCount, total + std::max<std::int64_t>(0, gain)));
}

}  // namespace

std::vector<PlayerRankInfo> OfflineRankSource::entries(engine::SaveStore& store) {
    const auto& table = bots();
    const int kills = std::max(0, store.getInt("PlayerKills"));
    const int headshots = std::max(0, store.getInt("PlayerHeadshots"));
    {
        engine::SaveStore::Batch batch(store);
        if (store.getInt("RankBotsSeeded") == 0) {
            for (std::size_t i = 0; i < table.size(); ++i) {
                store.setInt(key("Kills", i), table[i].kills);
                store.setInt(key("Headshots", i), table[i].headshots);
            }
            // Taking the player's present totals as the baseline makes the first gain 0, so the
            // bots start at exactly the table's numbers.
            store.setInt("RankBotsSeeded", 1);
            store.setInt("RankBotsSeenKills", kills);
            store.setInt("RankBotsSeenHeadshots", headshots);
        }
        // A store wiped of the player's totals but not of the bots' must not make the bots shrink or stall.
        const std::int64_t killGain = std::max(0, kills - store.getInt("RankBotsSeenKills"));
        const std::int64_t headshotGain = std::max(0, headshots - store.getInt("RankBotsSeenHeadshots"));
        if (killGain > 0 || headshotGain > 0) {
            for (std::size_t i = 0; i < table.size(); ++i) {
                // Rates from 10% to 60% of the player's gain, fixed per bot: the bots move, a keen player still
                // overtakes them all in the end.
                const std::int64_t percent = 10 + static_cast<std::int64_t>(i * 37 % 51);
                // Bot 0 has a rate of 10% and bot 1 has 10 + 37 = 47%. For 10 new kills they gain
                // 1 and 4, as the division drops the fraction.
                store.setInt(key("Kills", i), grow(store.getInt(key("Kills", i)), killGain * percent / 100));
                store.setInt(key("Headshots", i),
                             grow(store.getInt(key("Headshots", i)), headshotGain * percent / 100));
            }
        }
        // Saved even without a gain. If the player's kills fell from 50 to 0, the baseline falls
        // too, and the next 3 kills count as a gain of 3.
        store.setInt("RankBotsSeenKills", kills);
        store.setInt("RankBotsSeenHeadshots", headshots);
    }
    std::vector<PlayerRankInfo> out;
    out.reserve(table.size() + 1);
    // The player is id 0, so the bot at table index i gets id i + 1.
    out.emplace_back(0, store.getString("PlayerName"), store.getInt("SelectedFlagID"), kills, headshots);
    for (std::size_t i = 0; i < table.size(); ++i)
        out.emplace_back(static_cast<int>(i + 1), table[i].name, table[i].flag,
                         std::max(0, store.getInt(key("Kills", i))), std::max(0, store.getInt(key("Headshots", i))));
    return out;
}

void OfflineRankSource::request(engine::World& world, int) {
    ready_ = entries(world.store());
    pending_ = true;
}

RankSource::State OfflineRankSource::poll(std::vector<PlayerRankInfo>& out, std::string&) {
    // Each request is answered once: the first poll returns Ready and later ones Idle until the
    // next request.
    if (!pending_) return State::Idle;
    pending_ = false;
    out = std::move(ready_);
    // A moved-from vector has unspecified contents, so it is emptied explicitly.
    ready_.clear();
    return State::Ready;
}

}  // namespace game
