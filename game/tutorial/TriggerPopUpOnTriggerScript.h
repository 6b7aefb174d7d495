// TriggerPopUpOnTriggerScript.h -- a zone that shows a one-time HUD pop-up when the player walks into it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace game {

class TriggerPopUpOnTriggerScript : public engine::Component {
    FPS_COMPONENT(TriggerPopUpOnTriggerScript, engine::Component)
public:
    bool isOnce = false;
    std::string message;
    std::vector<engine::Ref<engine::GameObject>> objToEnable;
    std::vector<engine::Ref<engine::GameObject>> objToDisable;

    void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
