// TDMKillCalcScipt.h -- the points pop-up of the player's own kills: 50+ per kill, adding up while it is shown.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Text;
}

namespace game {

class TDMKillCalcScipt : public engine::Component {
    FPS_COMPONENT(TDMKillCalcScipt, engine::Component)
public:
    static constexpr float kShowSeconds = 1.5f;

    int defaultAmount = 50;
    engine::Ref<engine::Text> damagePointTM;
    int gainPoints = 0;

    void onEnable() override;
    void onDisable() override;

    void InCreaseDamagepoint();
    // Delayed, 1.5 s of game time after the last kill.
    void HidePoints();
};

}  // namespace game
