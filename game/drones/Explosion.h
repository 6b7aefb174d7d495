// Explosion.h -- area damage and a horizontal push, dealt each time the blast object is switched on.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace game {

class IHealth;

class Explosion : public engine::Component {
    FPS_COMPONENT(Explosion, engine::Component)
  public:
    float effectRadius = 5;
    float effectDamage = 5;
    float effectForce = 5;
    int effectLayers = 0;
    std::vector<engine::Collider*> hits;
    engine::Ref<engine::Rigidbody> targetRigidbody;
    IHealth* targetHealth = nullptr;

    void onEnable() override;
};

}  // namespace game
