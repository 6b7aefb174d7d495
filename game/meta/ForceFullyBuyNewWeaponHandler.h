// ForceFullyBuyNewWeaponHandler.h -- the weapon-award panel of the mission-complete screen: two free weapons
// at fixed points of mission progress.
#pragma once

#include "engine/core/Component.h"

namespace game {

class ForceFullyBuyNewWeaponHandler : public engine::Component {
    FPS_COMPONENT(ForceFullyBuyNewWeaponHandler, engine::Component)
public:
    engine::Ref<engine::GameObject> CQ16;
    engine::Ref<engine::GameObject> Spectre;
    // Hidden while an award is presented.
    engine::Ref<engine::GameObject> adsHolder;

    void onEnable() override;
    void SwitchToMM();
};

}  // namespace game
