// ParticleSystemController.h -- switches an effect off, or removes it, once its particles have died.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace game {

class ParticleSystemController : public engine::Component {
    FPS_COMPONENT(ParticleSystemController, engine::Component)
  public:
    // Seconds of game time between checks.
    float checkFrequency = 0.5f;
    // Switch the object off instead of removing it (pooled effects).
    bool OnlyDeactivate = false;

    void onEnable() override;

  private:
    engine::Sequence CheckIfAlive();
};

}  // namespace game
