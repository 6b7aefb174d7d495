// GatlingWeaponAI.cpp -- a short burst: every barrel fires one ray, the muzzle light flares for 0.1 s.
#include "game/drones/GatlingWeaponAI.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Quat.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "game/drones/IHealth.h"

namespace game {

// Fires all barrels of a drone's gun in one burst. OnAwake gathers each muzzle's particle systems
// and builds the hit-effect pool, and FireCoroutine later uses both: it lights the flash, has each
// barrel cast its ray, and then puts out the light and stops the smoke. Barrels share the weapon's
// pool, spread, range and damage.
void GunBarrel::reflect(engine::RecordBuilder<GunBarrel>& r) {
    r.field("barrel", &GunBarrel::barrel)
        .field("offset", &GunBarrel::offset)
        .field("muzzle", &GunBarrel::muzzle)
        .field("smoke", &GunBarrel::smoke)
        .field("shellsSubParticles", &GunBarrel::shellsSubParticles);
}

void GunBarrel::gatherSubParticles() {
    // Cleared first, so gathering again does not list a system twice.
    shellsSubParticles.clear();
    if (!muzzle) return;
    for (auto* p : muzzle->gameObject()->getComponentsInChildren<engine::ParticleSystem>(true))
        shellsSubParticles.emplace_back(p);
}

namespace {
// A uniform point on the unit sphere from two draws.
engine::Vec3 onUnitSphere(engine::Random& rng) {
    const float z = rng.range(-1.0f, 1.0f);
    const float a = rng.range(0.0f, 6.2831853f);
    const float r = std::sqrt(std::max(0.0f, 1 - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}
}  // namespace

void GunBarrel::Fire(GatlingWeaponAI& gun, SmallObjectPool& pool) {
    if (smoke) {
        smoke->gameObject()->setActive(true);
        // Undoes the loop = false that Stop left after the previous burst.
        smoke->loop = true;
        if (!smoke->isPlaying()) smoke->play();
    }
    if (muzzle) {
        // The first shot switches the muzzle object on; later shots find it on, as Stop leaves it
        // so, and emit one particle from each gathered system.
        if (muzzle->gameObject()->activeSelf()) {
            for (auto& p : shellsSubParticles)
                if (p) p->emit(1);
        } else {
            muzzle->gameObject()->setActive(true);
        }
    }
    if (!barrel) return;
    engine::World& world = gun.world();
    // The sum is not normalised; an offset of 0.01 bends the ray by at most about 0.6 degrees.
    const engine::Vec3 d = barrel->forward() + onUnitSphere(world.random()) * gun.offset;
    const auto h = world.system<engine::PhysicsWorld>().raycast(
        barrel->position(), d, gun.rangeMax(), ~engine::layerBit(GatlingWeaponAI::kIgnoredRayLayer));
    if (!h) return;
    hit = *h;
    // The damage travels along the gun's own forward, not the spread ray.
    if (IHealth* health = IHealth::of(hit.gameObject))
        health->OnDamage(DamageInfo(DamageType::Bullet, gun.damagePerShot, gun.gameObject()->forward()));
    if (engine::GameObject* effect = pool.Get()) {
        // A near-zero normal gives no direction to look along, so the effect stays unrotated.
        const engine::Quat facing = hit.normal.sqrLength() > 1e-8f ? engine::Quat::lookRotation(hit.normal)
                                                                    : engine::Quat::identity();
        effect->setPositionAndRotation(hit.point, facing);
        effect->setActive(true);
    }
}

void GunBarrel::Stop() {
    if (smoke) smoke->loop = false;
}

void GatlingWeaponAI::reflect(engine::TypeBuilder<GatlingWeaponAI>& t) {
    t.field("damagePerShot", &GatlingWeaponAI::damagePerShot)
        .field("offset", &GatlingWeaponAI::offset)
        .field("hitParticles", &GatlingWeaponAI::hitParticles)
        .field("fireLight", &GatlingWeaponAI::fireLight)
        .field("barrels", &GatlingWeaponAI::barrels);
}
FPS_REGISTER(GatlingWeaponAI)

void GatlingWeaponAI::OnAwake() {
    for (GunBarrel& b : barrels) b.gatherSubParticles();
    if (hitParticles) hits = SmallObjectPool(world(), *hitParticles, kHitPoolSize);
}

engine::Sequence GatlingWeaponAI::FireCoroutine() {
    co_await engine::wait(0.02f);
    if (fireLight) fireLight->intensity = world().random().range(2.0f, 4.0f);
    for (GunBarrel& b : barrels) b.Fire(*this, hits);
    // Cleared once the rays are cast, so the flag does not cover the 0.1 s of afterglow.
    _isFiring = false;
    co_await engine::wait(0.1f);
    if (fireLight) fireLight->intensity = 0;
    for (GunBarrel& b : barrels) b.Stop();
}

}  // namespace game
