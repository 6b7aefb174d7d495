// crate.h -- a breakable crate: enough damage swaps it for its broken pieces and knocks loose things aside.
#pragma once

#include "engine/core/Component.h"

namespace game {

class crate : public engine::Component {
    FPS_COMPONENT(crate, engine::Component)
  public:
    float hitpoints = 100;
    // The broken crate put in its place.
    engine::Ref<engine::GameObject> spawnobject;
    float radius = 3;
    float power = 100;

    // The "Damage" message of weapons and blasts.
    void Damage(float damage);
    void update() override;

    // Puts a switched-on copy of `broken` (a template or an inactive part of the prop) where `prop` stands
    // and removes the prop; shared by every breakable prop.
    static void swapForBroken(engine::GameObject& prop, const engine::GameObject* broken);
};

}  // namespace game
