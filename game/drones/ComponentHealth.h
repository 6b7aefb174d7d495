// ComponentHealth.h -- the health of one part of a drone; passes non-blast damage on to the owning Health.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "engine/math/Color.h"
#include "game/drones/IHealth.h"

namespace engine {
class MeshRenderer;
}

namespace game {

class ComponentHealth : public engine::Component, public IHealth {
    FPS_COMPONENT(ComponentHealth, engine::Component)
  public:
    float maxHealth = 100;
    float health = 100;
    bool useMaterial = false;
    engine::Color damageColor{1, 0.15f, 0.05f, 0};
    float damageUpdateSpeed = 10;
    std::uint64_t materialDamageCoroutine = 0;

    bool Dead() const override { return health <= 0; }
    void setDead(bool d) override { health = d ? 0.0f : 100.0f; }
    void OnDamage(const DamageInfo& damage) override;
    void OnDamageAmount(float amount) { OnDamage(DamageInfo(amount)); }
    // Tells the part's ancestors with the message "OnComponentDeath".
    void OnDeath();

  private:
    engine::Sequence DamageFlash();
};

}  // namespace game
