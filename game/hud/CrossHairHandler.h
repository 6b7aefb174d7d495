// CrossHairHandler.h -- the cross-hair's aim-assist settings, carried with it for the weapons to read.
#pragma once

#include "engine/core/Component.h"

namespace game {

class CrossHairHandler : public engine::Component {
    FPS_COMPONENT(CrossHairHandler, engine::Component)
public:
    bool AssistedTargeting = true;
    float AssistedTargetingSpeed = 20;
    float AssistedTargetingRadius = 1;
    float AssistedTargetingTrackingRadius = 2;
};

}  // namespace game
