// breakablelight.h -- a lamp that a few hits turn into its broken, unlit version.
#pragma once

#include "engine/core/Component.h"

namespace game {

class breakablelight : public engine::Component {
    FPS_COMPONENT(breakablelight, engine::Component)
  public:
    float hitpoints = 50;
    // The dark, broken lamp put in its place.
    engine::Ref<engine::GameObject> brokenobject;

    // The "Damage" message of weapons and blasts.
    void Damage(float damage);
    void update() override;
};

}  // namespace game
