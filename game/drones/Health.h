// Health.h -- the drone framework's health: damage, hit reaction and flash, regeneration, death.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "engine/math/Color.h"
#include "game/drones/IHealth.h"

namespace engine {
class Animator;
class MeshRenderer;
}  // namespace engine

namespace game {

class Health : public engine::Component, public IHealth {
    FPS_COMPONENT(Health, engine::Component)
  public:
    static constexpr float kRegenerateAfter = 3;

    float maxHealth = 100;
    float health = 100;
    // Health regained per regeneration step (about one a second); 0 disables regeneration.
    float regenerateSpeed = 0;
    bool invincible = false;
    bool dead = false;
    // Flash the body on hits.
    bool useMaterial = false;
    // Damage arrives only through ComponentHealth parts (set when the object has one among its children).
    bool componentBased = false;
    float lastDamageTime = 0;
    engine::Ref<engine::Animator> animator;
    // The flash colour; its alpha is how far the flash has risen (0 at rest).
    engine::Color damageColor{1, 0.15f, 0.05f, 0};
    // Speed of the hit flash, per second.
    float damageUpdateSpeed = 10;
    std::uint64_t materialDamageCoroutine = 0;

    bool Dead() const override { return dead; }
    void setDead(bool d) override { dead = d; }
    void OnDamage(const DamageInfo& damage) override;
    virtual void OnComponentDamage(const DamageInfo& damage);
    virtual void OnDeath() {}
    virtual void OnEnableComponent() {}
    // For callers by name (the player's hitscan): an amount-only damage record.
    void OnDamageAmount(float amount) { OnDamage(DamageInfo(amount)); }

    void awake() override;
    void onEnable() override;

  protected:
    void ApplyDamage(const DamageInfo& damage);

  private:
    engine::Sequence Regenerate();
    engine::Sequence DamageFlash();
    void applyFlash();
    std::vector<engine::Ref<engine::MeshRenderer>> renderers_;
    std::vector<engine::Color> baseEmission_;
};

}  // namespace game
