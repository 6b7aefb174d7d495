// PilotConsumables.cpp -- everything goes through the HUD (a tap on the kit button, a press of the throw
// button), so the pilot spends the same counts and waits out the same cool-downs as a player.
#include "game/autoplay/PilotConsumables.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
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
        if (!PilotSight::visiblePoint(world, eye, mask, *other, false, range, zones)) continue;
        if (reach > kThrowMax) return Throw::TooFar;
        if (aimError > kThrowCone) return Throw::None;
        platform::InputLayer::of(world).touch().tap("ThrowGrenade");
        return Throw::Thrown;
    }
    return Throw::None;
}

}  // namespace game
