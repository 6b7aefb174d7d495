// PilotConsumables.h -- the autoplay pilot's grenades and health kits: taps the HUD buttons a player would, when a
// player would.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vec.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

class GrenadeHandlerScript;
class HealthKitHandlerScript;
class playercontroller;

class PilotConsumables {
public:
    // Below this share of full health (30 of the HUD's 100) a kit is used.
    static constexpr float kLowHealthShare = 0.3f;
    // A group: another living soldier within this many metres of the one in the sights.
    static constexpr float kGroupRadius = 5;
    // Groups this far away are in a grenade's reach; nearer, the thrower would stand in its blast.
    static constexpr float kThrowMin = 7;
    static constexpr float kThrowMax = 18;
    // Metres per second a thrown grenade leaves the hand with, less what drag takes on the way.
    static constexpr float kThrowSpeed = 12.5f;
    // Seconds the aim stays raised after the press: the weapon is put away before the grenade leaves.
    static constexpr float kLobSeconds = 1.2f;
    // A group seen nearer than this is walked toward, for at most kCloseInSeconds, to get it in reach.
    static constexpr float kCloseInRange = 40;
    static constexpr float kCloseInSeconds = 5;
    // Height above a soldier's feet the open-ground test looks from, beside the one in the sights.
    static constexpr float kChest = 1.2f;
    // Degrees off the soldier the throw may leave.
    static constexpr float kThrowCone = 6;

    // How far above a soldier `reach` metres away to aim so a throw lands at its feet.
    static float loft(float reach);

    // Taps the health-kit button when the player is low and a kit is ready; true when one was used.
    bool mendIfLow(engine::World& world, const playercontroller& player);
    enum class Throw { None, Thrown, TooFar };
    // Presses the grenade button when `target` (in the sights, `aimError` degrees off) stands at throwing range
    // with at least one other soldier of `soldiers` close by, that one in the open too. TooFar: such a group,
    // but out of reach (within kCloseInRange) with a grenade ready.
    Throw throwAtGroup(engine::World& world, const engine::Vec3& eye, std::uint32_t mask, engine::GameObject& target,
                      const std::vector<engine::GameObject*>& soldiers, float aimError, float range,
                      std::vector<engine::GameObject*>& zones);

private:
    // Nothing solid between `from` and one of the soldier's hit zones; unlike a clear shot, other soldiers in
    // the way count as open ground: a lobbed grenade flies over them and the blast takes them too.
    bool inTheOpen(engine::World& world, const engine::Vec3& from, std::uint32_t mask, engine::GameObject& soldier,
                   float range, std::vector<engine::GameObject*>& zones);
    GrenadeHandlerScript* grenades(engine::World& world);
    HealthKitHandlerScript* kits(engine::World& world);
    engine::Ref<GrenadeHandlerScript> grenades_;
    engine::Ref<HealthKitHandlerScript> kits_;
    bool looked_ = false;
    std::vector<engine::RaycastHit> hits_;
};

}  // namespace game
