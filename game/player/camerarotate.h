// camerarotate.h -- the look camera's pitch from the look pad, with weapon kick and idle sway.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Quat.h"

namespace game {

class UIManagerScript;

class camerarotate : public engine::Component {
    FPS_COMPONENT(camerarotate, engine::Component)
public:
    float sensitivityY = 6;
    float minimumY = -70;
    float maximumY = 70;
    float rotationY = 0;
    float aimSens = 2;
    float normalSens = 6;
    float smooth = 0.5f;
    float offsetY = 0;
    float totalOffsetY = 0;
    float resetSpeed = 1;
    float resetDelay = 0;
    float maxKickback = 0;
    float smoothFactor = 2;
    float idleSway = 0.01f;
    engine::Quat originalRotation = engine::Quat::identity();
    engine::Quat tRotation = engine::Quat::identity();
    engine::Ref<UIManagerScript> UIM;

    void start() override;
    void update() override;
};

}  // namespace game
