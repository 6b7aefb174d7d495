// FlickerEffect.h -- the mission-mode vanish of a corpse: a pause, a speeding blink, then gone.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace game {

class FlickerEffect : public engine::Component {
    FPS_COMPONENT(FlickerEffect, engine::Component)
public:
    float pauzeBeforeStart = 1.3f;
    float flickerSpeedStart = 15;
    float flickerSpeedEnd = 35;
    float Duration = 2;
    bool DestroyOnFinish = false;
    std::vector<engine::Ref<engine::GameObject>> GFX;

    void onEnable() override;
    void IsDispearEnemy();

private:
    engine::Sequence flicker();
    bool enabledOnce_ = false;
};

}  // namespace game
