// ToEnableOrDisableInteractionScript.h -- while its object is on it blocks objects and buttons, swaps flag
// pictures and freezes a navigating character.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Button;
class Image;
class NavMeshAgent;
}  // namespace engine

namespace game {

class ToEnableOrDisableInteractionScript : public engine::Component {
    FPS_COMPONENT(ToEnableOrDisableInteractionScript, engine::Component)
public:
    static constexpr float kReleasedSpeed = 7.0f;

    std::vector<engine::Ref<engine::Image>> flagImages;
    // Picture names, in the order of `flagImages`.
    std::vector<std::string> flagsSprites;
    std::vector<engine::Ref<engine::GameObject>> objToDisable;
    std::vector<engine::Ref<engine::Button>> btnToDisable;
    engine::Ref<engine::NavMeshAgent> agent;

    void onEnable() override;
    void onDisable() override;
    void ToSetAnimator();
};

}  // namespace game
