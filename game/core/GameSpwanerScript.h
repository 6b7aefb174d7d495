// GameSpwanerScript.h -- scene start-up: switches on an environment and copies the gameplay holder.
#pragma once

#include "engine/core/Component.h"

namespace game {

class GameSpwanerScript : public engine::Component {
    FPS_COMPONENT(GameSpwanerScript, engine::Component)
public:
    engine::Ref<engine::GameObject> gameHolder;
    engine::Ref<engine::GameObject> Env;

    void onEnable() override;
};

}  // namespace game
