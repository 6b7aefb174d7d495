// SavedState.cpp -- counters stay in range however long a player plays or whatever a store holds.
#include "game/meta/SavedState.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/SaveStore.h"

namespace game {

namespace {

// Keeps saved counters in range by doing the arithmetic in 64 bits and clamping before the result
// is narrowed to int. Adding to one counter saturates only at the ends of int; the separate sweep
// over the store applies the tighter 0..kCounterMax range, and only to int entries whose key
// matches the lists here.
int clampToInt(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The counters a player raises by playing; the per-environment level counts join them by prefix.
constexpr std::string_view kCounters[] = {
    "haveCoins", "PlayerKills", "PlayerHeadshots", "haveGrenades", "haveHealthKit",
    "GrenadeCounter", "LevelCount", "isTDMPlayed",
};
constexpr std::string_view kCounterPrefixes[] = {"LevelCountEnv", "Env_"};

// A prefix counts only at the start of the key: "LevelCountEnv3" and "Env_2" pass, while "isEnv_2"
// does not.
bool isCounter(std::string_view key) {
    if (std::find(std::begin(kCounters), std::end(kCounters), key) != std::end(kCounters)) return true;
    return std::any_of(std::begin(kCounterPrefixes), std::end(kCounterPrefixes),
                       [&](std::string_view prefix) { return key.substr(0, prefix.size()) == prefix; });
}

}  // namespace

int saturatingAdd(int a, int b) {
    // The left operand is widened before the addition, so 2147483647 + 1 becomes 2147483648 and is
    // held at 2147483647 instead of wrapping.
    return clampToInt(std::int64_t{a} + b);
}

int saturatingMul(int a, int b) {
    return clampToInt(std::int64_t{a} * b);
}

int addToSavedCounter(engine::SaveStore& store, std::string_view key, int delta) {
    const int sum = saturatingAdd(store.getInt(key), delta);
    store.setInt(key, sum);
    return sum;
}

int checkSavedCounters(engine::SaveStore& store) {
    int changed = 0;
    for (const engine::SaveStore::Entry& e : store.entries()) {
        if (e.kind != engine::SaveStore::Kind::Int || !isCounter(e.key)) continue;
        // A saved -5 becomes 0; a value already in range is not written again or counted.
        const int clamped = std::clamp(e.i, 0, kCounterMax);
        if (clamped == e.i) continue;
        engine::log().warning("saved " + e.key + " is " + std::to_string(e.i) + ", which no game can have earned; it is " +
                              std::to_string(clamped) + " from now on");
        store.setInt(e.key, clamped);
        ++changed;
    }
    return changed;
}

}  // namespace game
