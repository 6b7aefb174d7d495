// DestroyedCarEffectScript.h -- a wreck's blast: throws everything loose around it each time it is switched
// on.
#pragma once

#include "engine/core/Component.h"

namespace game {

class DestroyedCarEffectScript : public engine::Component {
    FPS_COMPONENT(DestroyedCarEffectScript, engine::Component)
  public:
    // The point the push comes from.
    engine::Ref<engine::GameObject> bomb;
    float power = 10;
    float radius = 5;
    float upForce = 1;

    void onEnable() override;
    void Detonate();
};

}  // namespace game
