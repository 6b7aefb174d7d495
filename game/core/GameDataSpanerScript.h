// GameDataSpanerScript.h -- scene start-up: switches on an environment and creates the shared gameplay objects.
#pragma once

#include "engine/core/Component.h"

namespace game {

class GameDataSpanerScript : public engine::Component {
    FPS_COMPONENT(GameDataSpanerScript, engine::Component)
public:
    engine::Ref<engine::GameObject> env;

    void onEnable() override;
};

}  // namespace game
