// AiCoverPoint.h -- a spot a level author marks as cover; soldiers claim it one at a time.
#pragma once

#include "engine/core/Component.h"

namespace platform::ai {

class AiBrain;

class AiCoverPoint : public engine::Component {
    FPS_COMPONENT(AiCoverPoint, engine::Component)
  public:
    // Height of the shelter: below it a crouching soldier is hidden (used for the line-of-sight test).
    float coverHeight = 1.0f;
    engine::Ref<AiBrain> occupant;

    bool isFreeFor(const AiBrain* b) const;

    void onEnable() override;
    void onDisable() override;
};

}  // namespace platform::ai
