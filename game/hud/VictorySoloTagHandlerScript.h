// VictorySoloTagHandlerScript.h -- the victory banner whose animation leads into the mission complete screen.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class Animator;
}

namespace game {

class VictorySoloTagHandlerScript : public engine::Component {
    FPS_COMPONENT(VictorySoloTagHandlerScript, engine::Component)
public:
    engine::Ref<engine::GameObject> missionCompleteScreen;
    engine::Ref<engine::Animator> playerAnimator;

    // Both are called by events of the banner's animation.
    void TriggerSlam();
    void TriggerMCScreen();
};

}  // namespace game
