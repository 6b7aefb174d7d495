// MMWeaponSelectionTutorialHandler.h -- the weapon selection screen during the walk: only its next button.
#pragma once

#include "engine/core/Component.h"

namespace game {

class MMWeaponSelectionTutorialHandler : public engine::Component {
    FPS_COMPONENT(MMWeaponSelectionTutorialHandler, engine::Component)
public:
    engine::Ref<engine::GameObject> btnNext;
    engine::Ref<engine::GameObject> btnBack;

    void onEnable() override;
    // The next button's: the next main menu opens the environment selection.
    void ChangeSceneIDFOrTutorial();
};

}  // namespace game
