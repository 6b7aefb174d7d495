// ProjectileWeaponAI.cpp -- muzzle first, the projectile a moment later.
#include "game/drones/ProjectileWeaponAI.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"

namespace game {

// Launches one pooled projectile per shot and goes round the launch points by the index _next.
// WeaponAI::awake calls OnAwake, which fills the pool once; WeaponAI::Fire then starts
// FireCoroutine with _isFiring already set. The sequence shows the muzzle, waits projectileDelay,
// places a projectile and only then switches it on.
void ProjectileWeaponAI::reflect(engine::TypeBuilder<ProjectileWeaponAI>& t) {
    t.field("projectilePrefab", &ProjectileWeaponAI::projectilePrefab)
        .field("spawnPositions", &ProjectileWeaponAI::spawnPositions)
        .field("muzzle", &ProjectileWeaponAI::muzzle)
        .field("projectileDelay", &ProjectileWeaponAI::projectileDelay)
        .field("_next", &ProjectileWeaponAI::_next);
}
FPS_REGISTER(ProjectileWeaponAI)

void ProjectileWeaponAI::OnAwake() {
    if (projectilePrefab) projectiles = SmallObjectPool(world(), *projectilePrefab, kPoolSize);
}

engine::Sequence ProjectileWeaponAI::FireCoroutine() {
    const int count = static_cast<int>(spawnPositions.size());
    if (muzzle && count > 0 && spawnPositions[static_cast<std::size_t>(_next % count)]) {
        muzzle->setPosition(spawnPositions[static_cast<std::size_t>(_next % count)]->position());
        muzzle->setActive(true);
    }
    co_await engine::wait(projectileDelay);
    if (count > 0) {
        engine::GameObject* point = spawnPositions[static_cast<std::size_t>(_next % count)].get();
        if (engine::GameObject* p = projectiles.Get(); p && point) {
            p->setPosition(point->position());
            p->setRotation(weaponTransform ? weaponTransform->rotation() : gameObject()->rotation());
            p->setActive(true);
        }
        // Advanced only after the wait, so the muzzle and the projectile of one shot use the same
        // point. With three points the order is 0, 1, 2, 0.
        _next = (_next + 1) % count;
    }
    // Reached even with no launch points or an empty pool; CanFire would otherwise go on refusing.
    _isFiring = false;
}

}  // namespace game
