// AiLayers.h -- the physics layers the AI's shots, sight and hit zones agree on.
#pragma once

#include <cstdint>

#include "engine/physics/PhysicsWorld.h"

namespace platform::ai {

inline constexpr int kEnemyLayer = 14;
inline constexpr int kIgnoredByShotsLayer = 24;
inline constexpr int kSpawnPointLayer = 26;
// Everything except the layers shots pass through; stored as int because masks are authored as numbers.
inline constexpr int kDefaultShotMask = static_cast<int>(
    engine::kAllLayers & ~engine::layerBit(kIgnoredByShotsLayer) & ~engine::layerBit(kSpawnPointLayer));

inline std::uint32_t toMask(int authored) {
    return static_cast<std::uint32_t>(authored);
}

}  // namespace platform::ai
