// explosive.h -- a breakable explosive prop: enough damage leaves its remains and a blast in its place.
#pragma once

#include "engine/core/Component.h"

namespace game {

class explosive : public engine::Component {
    FPS_COMPONENT(explosive, engine::Component)
  public:
    float hitpoints = 100;
    // The remains put in its place.
    engine::Ref<engine::GameObject> spawnobject;
    engine::Ref<engine::GameObject> explosion;
    float radius = 3;
    float power = 100;

    // The "Damage" message of weapons and blasts.
    void Damage(float damage);
    void update() override;
};

}  // namespace game
