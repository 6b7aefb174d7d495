// DroidHealth.h -- a drone's health: hurt only while ready, a hurt drone attacks, a dead one becomes a wreck.
#pragma once

#include "game/drones/Health.h"

namespace game {

class AI;

class DroidHealth : public Health {
    FPS_COMPONENT(DroidHealth, Health)
  public:
    DroidHealth() {
        maxHealth = 100;
        health = 100;
        damageUpdateSpeed = 10;
    }

    // The wreck template; it carries a DroidDestroyer.
    engine::Ref<engine::GameObject> debris;
    engine::Ref<AI> _ai;

    AI* ai();
    void OnDamage(const DamageInfo& damage) override;
    void OnDeath() override;
    void OnDamageAmount(float amount) { OnDamage(DamageInfo(amount)); }
};

}  // namespace game
