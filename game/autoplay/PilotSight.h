// PilotSight.h -- what the autoplay pilot can see: the hit zones of a soldier that the gun's own ray would reach.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math/Vec.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

class PilotSight {
public:
    // Layer of the soldiers' hit zones; only a ray that ends on one of them does damage.
    static constexpr int kHitZoneLayer = 14;

    // The hit zones of a character (descendants on the hit-zone layer), the head ("Headshot") first when
    // `headFirst`, else the body parts first and the head last.
    static void hitZones(engine::GameObject& character, bool headFirst, std::vector<engine::GameObject*>& out);
    // Whether a ray from `eye` toward `point`, masked like the gun, first meets a hit zone of `character`.
    static bool clearShot(engine::World& world, const engine::Vec3& eye, const engine::Vec3& point,
                          std::uint32_t mask, const engine::GameObject& character, float range);
    // Whether a ray from `eye` toward `point`, masked like the gun, first meets `target` or one of its parts (a
    // drone's body).
    static bool clearShotAt(engine::World& world, const engine::Vec3& eye, const engine::Vec3& point,
                            std::uint32_t mask, const engine::GameObject& target, float range);
    // The first hit zone of `character`, in hitZones() order, with a clear shot from `eye`; `maxRays` bounds
    // the cost of one look.
    static std::optional<engine::Vec3> visiblePoint(engine::World& world, const engine::Vec3& eye,
                                                    std::uint32_t mask, engine::GameObject& character,
                                                    bool headFirst, float range, int maxRays = 3);
    // The same with the caller's scratch list for the zones, for looks made every frame without allocating.
    static std::optional<engine::Vec3> visiblePoint(engine::World& world, const engine::Vec3& eye,
                                                    std::uint32_t mask, engine::GameObject& character,
                                                    bool headFirst, float range,
                                                    std::vector<engine::GameObject*>& zones, int maxRays = 3);
};

}  // namespace game
