// AiAwareness.h -- what soldiers can perceive: sight through the physics world and heard noises.
#pragma once

#include <cstdint>

#include "engine/core/World.h"
#include "engine/math/Vec.h"

namespace platform::ai {

class AiAwareness {
  public:
    // A loud event (gunfire, a blast): every AI character within `radius` of `position` hears it and, unless
    // already fighting, goes to look. `source` (may be null) is the character that made it; its own side
    // ignores it.
    static void reportNoise(engine::World& world, const engine::Vec3& position, float radius,
                            engine::GameObject* source = nullptr);

    // True when the first solid collider on the segment from `from` to `to`, skipping `self`'s, belongs to
    // `target` (or nothing is in the way). One ray.
    static bool lineOfSight(engine::World& world, const engine::Vec3& from, const engine::Vec3& to,
                            const engine::GameObject* self, const engine::GameObject* target,
                            std::uint32_t mask);

    // The point to look and shoot at on a character or the player: chest height of an AI, the middle of a
    // character capsule, or the object's position.
    static engine::Vec3 aimPointOf(const engine::GameObject& o);
    // Side of a target object: an AI brain's side, 0 for the object tagged "Player", -1 for anything else.
    static int sideOf(const engine::GameObject& o);
};

}  // namespace platform::ai
