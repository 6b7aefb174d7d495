// playerrotate.h -- the player's yaw from the look pad, with weapon kick and ladder facing.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace game {

class UIManagerScript;

// Adds look input to rotationX and eases the object's yaw toward originalRotation turned by that
// angle.
class playerrotate : public engine::Component {
    FPS_COMPONENT(playerrotate, engine::Component)
public:
    float sensitivityX = 6;
    // Angles beyond a full turn are wrapped once before clamping: 370 becomes 10.
    float minimumX = -360;
    float maximumX = 360;
    float rotationX = 0;
    float aimSens = 2;
    float normalSens = 6;
    float smooth = 0.5f;
    float offsetX = 0;
    float totalOffsetX = 0;
    float resetSpeed = 1;
    float resetDelay = 0;
    float maxKickback = 0;
    float smoothFactor = 2;
    // Set by playercontroller along with ladderforward.
    bool climbing = false;
    engine::Vec3 ladderforward{0, 0, 1};
    engine::Quat ladderrotation = engine::Quat::identity();
    // Rest facing, taken at start and replaced while climbing.
    engine::Quat originalRotation = engine::Quat::identity();
    engine::Quat tRotation = engine::Quat::identity();
    engine::Ref<UIManagerScript> UIM;

    void start() override;
    void update() override;
};

}  // namespace game
