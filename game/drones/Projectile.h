// Projectile.h -- a drone's launched shot: flies straight until it touches something or runs out, then bursts.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
class Collider;
class MeshRenderer;
class ParticleSystem;
}  // namespace engine

namespace game {

class Projectile : public engine::Component {
    FPS_COMPONENT(Projectile, engine::Component)
  public:
    float speed = 10;
    // Seconds, and metres, until it bursts in the air.
    float lifeTime = 0.5f;
    float dist = 10000;
    // Carried for the effect templates; the burst's own Explosion deals the damage.
    float damageAmount = 5;
    float forceAmount = 5;
    // Contact radius and length of the impact ray, metres.
    float radius = 1;
    // Layers the projectile passes through.
    int ignoreLayers = 0;
    engine::Ref<engine::GameObject> explosionPrefab;
    // The trail, a child that switches itself off once its particles have died.
    engine::Ref<engine::GameObject> particleEffect;
    float spawnTime = 0;
    engine::Ref<engine::GameObject> tr;
    engine::Ref<engine::MeshRenderer> rn;
    float lifeDistance = 0;
    bool collided = false;
    std::vector<engine::Collider*> hits;
    engine::Ref<engine::Collider> hit;
    std::vector<engine::Ref<engine::ParticleSystem>> particles;
    engine::RaycastHit raycast;

    void onEnable() override;
    void update() override;

  protected:
    // The launch reset, run whenever the projectile is switched on.
    virtual void Launch();
    virtual void Move(float dt);
    engine::Sequence Explode();
};

}  // namespace game
