// AIActivator.h -- puts a whole drone to sleep while the player is outside a sphere around it.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Collider;
class SphereCollider;
}  // namespace engine

namespace game {

class AIActivator : public engine::Component {
    FPS_COMPONENT(AIActivator, engine::Component)
  public:
    // The drone root this activator wakes and sleeps; its parent object when not authored.
    engine::Ref<engine::GameObject> targetCharacter;
    engine::Ref<engine::SphereCollider> sphereCollider;
    // The sphere's radius as authored; awake drones use 1.1 times it, so the edge does not flicker.
    float activeRadius = 0;

    void Activate();
    void Deactivate();
    bool IsAsleep() const;

    void onEnable() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

  private:
    bool captured_ = false;
    std::vector<engine::Collider*> overlaps_;
};

}  // namespace game
