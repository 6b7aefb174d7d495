// ProjectileTargetable.h -- a homing drone missile: starts from rest, speeds up and weaves toward the player.
#pragma once

#include "engine/math/Vec.h"
#include "game/drones/Projectile.h"

namespace game {

class ProjectileTargetable : public Projectile {
    FPS_COMPONENT(ProjectileTargetable, Projectile)
  public:
    // Rate at which the speed approaches `speed`, per second.
    float acceleration = 1;
    // Turning rate factor, per second.
    float seekPrecision = 1.3f;
    // Sideways weave amplitude, metres.
    float noise = 0;
    float effectRadius = 5;
    float effectDamage = 5;
    float effectForce = 5;
    engine::Vec3 dir;
    // The first object tagged "Player" at launch: the player's own collider, not the drone target.
    engine::Ref<engine::GameObject> targetObject;
    engine::Ref<engine::Collider> targetCollider;
    float currentSpeed = 0;

  protected:
    void Launch() override;
    void Move(float dt) override;
};

}  // namespace game
