// ProjectileWeaponAI.h -- a drone launcher: pooled projectiles sent out of its launch points in turn.
#pragma once

#include <vector>

#include "game/drones/SmallObjectPool.h"
#include "game/drones/WeaponAI.h"

namespace game {

class ProjectileWeaponAI : public WeaponAI {
    FPS_COMPONENT(ProjectileWeaponAI, WeaponAI)
  public:
    static constexpr int kPoolSize = 10;

    ProjectileWeaponAI() {
        cooldown = 2;
        _rangeMax = 1000;
        _rangeMin = 1;
        _fov = 180;
    }

    engine::Ref<engine::GameObject> projectilePrefab;
    SmallObjectPool projectiles;
    std::vector<engine::Ref<engine::GameObject>> spawnPositions;
    engine::Ref<engine::GameObject> muzzle;
    // Seconds from the trigger to the launch.
    float projectileDelay = 0.3f;
    // The launch point of the next projectile.
    int _next = 0;

    bool CanFire() const override { return !_isFiring && !IsCoolingDown(); }

  protected:
    void OnAwake() override;
    engine::Sequence FireCoroutine() override;
};

}  // namespace game
