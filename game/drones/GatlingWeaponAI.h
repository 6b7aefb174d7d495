// GatlingWeaponAI.h -- a drone gun of instant rays from one or more barrels, with pooled hit effects.
#pragma once

#include <vector>

#include "game/drones/GunBarrel.h"
#include "game/drones/SmallObjectPool.h"
#include "game/drones/WeaponAI.h"

namespace engine {
class Light;
}

namespace game {

class GatlingWeaponAI : public WeaponAI {
    FPS_COMPONENT(GatlingWeaponAI, WeaponAI)
  public:
    static constexpr int kHitPoolSize = 20;
    static constexpr int kIgnoredRayLayer = 24;

    GatlingWeaponAI() {
        cooldown = 2;
        _rangeMax = 1000;
        _rangeMin = 1;
        _fov = 180;
    }

    // Damage of one barrel's hit.
    float damagePerShot = 1;
    // Spread: radius of the random deviation added to a barrel's unit forward direction.
    float offset = 0.01f;
    engine::Ref<engine::GameObject> hitParticles;
    engine::Ref<engine::Light> fireLight;
    std::vector<GunBarrel> barrels;
    SmallObjectPool hits;

  protected:
    void OnAwake() override;
    engine::Sequence FireCoroutine() override;
};

}  // namespace game
