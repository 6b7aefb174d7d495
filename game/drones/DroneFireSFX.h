// DroneFireSFX.h -- a randomised drone shot sound each time its object is switched on.
#pragma once

#include <vector>

#include "engine/audio/AudioClipRef.h"
#include "engine/core/Component.h"

namespace game {

class DroneFireSFX : public engine::Component {
    FPS_COMPONENT(DroneFireSFX, engine::Component)
  public:
    std::vector<engine::AudioClipRef> audioFireSFX;

    void onEnable() override;
};

}  // namespace game
