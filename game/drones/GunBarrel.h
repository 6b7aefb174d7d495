// GunBarrel.h -- one barrel of a gatling drone gun: where its rays start and its muzzle effects.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/TypeInfo.h"
#include "game/drones/DamageInfo.h"

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine

namespace game {

class GatlingWeaponAI;
class SmallObjectPool;

struct GunBarrel {
    engine::Ref<engine::GameObject> barrel;
    // Not read: the weapon's own offset spreads every barrel.
    float offset = 0;
    engine::Ref<engine::ParticleSystem> muzzle;
    engine::Ref<engine::ParticleSystem> smoke;
    // Every particle system under the muzzle, switched-off ones too, gathered when the weapon is created.
    std::vector<engine::Ref<engine::ParticleSystem>> shellsSubParticles;
    engine::RaycastHit hit;
    DamageInfo damage;

    void gatherSubParticles();
    // One shot of this barrel for `gun`, leaving an impact effect from `pool` where it hits.
    void Fire(GatlingWeaponAI& gun, SmallObjectPool& pool);
    // The smoke stops looping and dies out.
    void Stop();

    static void reflect(engine::RecordBuilder<GunBarrel>& r);
};

}  // namespace game
