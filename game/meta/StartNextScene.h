// StartNextScene.h -- shows the splash scene for a fixed time, then opens the main menu.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace game {

class StartNextScene : public engine::Component {
    FPS_COMPONENT(StartNextScene, engine::Component)
public:
    float mPlaySceneInSeconds = 6;
    int mNextScene = 1;

    void start() override;

private:
    engine::Sequence showSplash();
};

}  // namespace game
