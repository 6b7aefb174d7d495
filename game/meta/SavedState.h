// SavedState.h -- the saved counters players raise (coins, kills, ...): sums that saturate, and checks of
// what a store gives back.
#pragma once

#include <string_view>

namespace engine {
class SaveStore;
}

namespace game {

// The most a saved counter may hold: far beyond what play earns, far enough from the 32-bit limit that a
// payout added to it can't wrap.
inline constexpr int kCounterMax = 2'000'000'000;
// The in-level weapon a first run carries (slot 1 of the main-menu shop).
inline constexpr int kFirstRunWeapon = 17;

// a + b and a * b, held at the ends of int instead of wrapping.
int saturatingAdd(int a, int b);
int saturatingMul(int a, int b);

// Adds `delta` to the saved int `key`, saturating at the ends of int, and saves the sum; returns it.
int addToSavedCounter(engine::SaveStore& store, std::string_view key, int delta);

// Clamps every saved counter into 0..kCounterMax, with a warning naming each value that was out of range
// (a damaged or edited store), and saves the clamped values. Returns how many it changed.
int checkSavedCounters(engine::SaveStore& store);

}  // namespace game
