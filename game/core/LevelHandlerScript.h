// LevelHandlerScript.h -- start-up of a scene-authored level, and its reaction when every enemy is down.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace game {

class LevelHandlerScript : public engine::Component {
    FPS_COMPONENT(LevelHandlerScript, engine::Component)
public:
    bool isControllerDisable = false;
    engine::Ref<engine::GameObject> fpsPlayerPos;
    bool isEnableOnClear = false;
    std::vector<engine::Ref<engine::GameObject>> objToEnableOnAllKills;
    std::vector<engine::Ref<engine::GameObject>> objDisableOnStart;
    std::vector<engine::Ref<engine::GameObject>> objEnableOnStart;
    bool isOnce = false;
    float enemiesDelay = 4;

    void start() override;
    void update() override;
    void EnablingEnablingEnemy();
};

}  // namespace game
