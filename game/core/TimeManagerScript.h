// TimeManagerScript.h -- the slow motion at a boss's death and its recovery in real time.
#pragma once

#include "engine/core/Component.h"

namespace game {

class UIManagerScript;

class TimeManagerScript : public engine::Component {
    FPS_COMPONENT(TimeManagerScript, engine::Component)
public:
    static engine::Ref<TimeManagerScript> Instance;

    engine::Ref<UIManagerScript> UIM;
    engine::Ref<engine::GameObject> player;
    float slowDownFactor = 0.05f;
    float slowDownLength = 2.0f;
    bool isTime = false;

    void start() override;
    void update() override;

    void DoSlowMotion();
    void StartTime();
    void StopTime();
};

}  // namespace game
