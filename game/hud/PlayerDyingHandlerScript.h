// PlayerDyingHandlerScript.h -- on the dead player's body: the death cue and, in missions, the failed screen.
#pragma once

#include "engine/core/Component.h"

namespace game {

class UIManagerScript;

class PlayerDyingHandlerScript : public engine::Component {
    FPS_COMPONENT(PlayerDyingHandlerScript, engine::Component)
public:
    engine::Ref<UIManagerScript> UIM;

    void awake() override;

    // Both are called by events of the body's death animation.
    void TriggerMissionFailedScreen();
    void HideOtherUI();
};

}  // namespace game
