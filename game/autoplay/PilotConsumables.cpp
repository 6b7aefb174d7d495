// PilotConsumables.cpp -- everything goes through the HUD (a tap on the kit button, a press of the throw
// button), so the pilot spends the same counts and waits out the same cool-downs as a player.
#include "game/autoplay/PilotConsumables.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "game/autoplay/PilotSight.h"
#include "game/player/GrenadeHandlerScript.h"
#include "game/player/HealthKitHandlerScript.h"
#include "game/player/playercontroller.h"
#include "platform/input/InputLayer.h"

namespace game {

GrenadeHandlerScript* PilotConsumables::grenades(engine::World& world) {
    if (!grenades_ && !looked_) {
        looked_ = true;
        grenades_ = world.findObjectOfType<GrenadeHandlerScript>();
        kits_ = world.findObjectOfType<HealthKitHandlerScript>();
    }
    return grenades_.get();
}

HealthKitHandlerScript* PilotConsumables::kits(engine::World& world) {
    grenades(world);
    // A new level's buttons: look again once the old ones are gone.
    if (!kits_ && !grenades_) looked_ = false;
    return kits_.get();
}

bool PilotConsumables::inTheOpen(engine::World& world, const engine::Vec3& from, std::uint32_t mask,
                                 engine::GameObject& soldier, float range, std::vector<engine::GameObject*>& zones) {
    auto* physics = world.findSystem<engine::PhysicsWorld>();
    if (!physics) return false;
    PilotSight::hitZones(soldier, false, zones);
    int rays = 0;
    for (engine::GameObject* z : zones) {
        if (rays++ >= 3) break;
        const engine::Vec3 d = z->position() - from;
        const float dist = d.length();
        if (dist > range) continue;
        physics->raycastAll(from, d, dist, hits_, mask);
        const bool blocked = std::any_of(hits_.begin(), hits_.end(), [](const engine::RaycastHit& h) {
            return !h.gameObject || h.gameObject->layer() != PilotSight::kHitZoneLayer;
        });
        if (!blocked) return true;
    }
    return false;
}

float PilotConsumables::loft(float reach) {
    // The throw leaves at about kThrowSpeed; the lower of the two launch angles that carry it `reach` metres
    // lands soonest, before the fuse runs out.
    const float g = 9.81f;
    const float s = std::min(1.0f, reach * g / (kThrowSpeed * kThrowSpeed));
    const float angle = 0.5f * std::asin(s);
    return reach * std::tan(angle);
}

bool PilotConsumables::mendIfLow(engine::World& world, const playercontroller& player) {
    if (player.hitpoints <= 0 || player.hitpoints >= player.maxhitpoints * kLowHealthShare) return false;
    HealthKitHandlerScript* kit = kits(world);
    if (!kit || kit->isLocked() || kit->healthKitCounter <= 0 || !kit->btnHealthKit) return false;
    const int before = kit->healthKitCounter;
    world.system<engine::UiSystem>().click(*kit->btnHealthKit->gameObject());
    return kit->healthKitCounter < before;
}

PilotConsumables::Throw PilotConsumables::throwAtGroup(engine::World& world, const engine::Vec3& eye, std::uint32_t mask,
                                    engine::GameObject& target, const std::vector<engine::GameObject*>& soldiers,
                                    float aimError, float range, std::vector<engine::GameObject*>& zones) {
    GrenadeHandlerScript* g = grenades(world);
    if (!g || g->isLocked() || g->grenadeCounter <= 0) return Throw::None;
    const float reach = (target.position() - eye).length();
    if (reach < kThrowMin || reach > kCloseInRange) return Throw::None;
    for (engine::GameObject* other : soldiers) {
        if (other == &target || (other->position() - target.position()).length() > kGroupRadius) continue;
        // Seen from here, or standing in the open beside the one in the sights, where the grenade lands.
        if (!inTheOpen(world, eye, mask, *other, range, zones) &&
            !inTheOpen(world, target.position() + engine::Vec3{0, kChest, 0}, mask, *other, kGroupRadius + 1, zones))
            continue;
        if (reach > kThrowMax) return Throw::TooFar;
        if (aimError > kThrowCone) return Throw::None;
        platform::InputLayer::of(world).touch().tap("ThrowGrenade");
        return Throw::Thrown;
    }
    return Throw::None;
}

}  // namespace game
