// FaceDeciderMMPlayer.h -- gives the menu's player character a random face each time it appears.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace game {

class FaceDeciderMMPlayer : public engine::Component {
    FPS_COMPONENT(FaceDeciderMMPlayer, engine::Component)
public:
    std::vector<engine::Ref<engine::GameObject>> faces;

    void onEnable() override;
};

}  // namespace game
