// WheelerMovementMotor.h -- the wheeled drone's motor: ground driving plus wheel spin and animation floats.
#pragma once

#include "game/drones/FreeMovementMotor.h"

namespace game {

class WheelerMovementMotor : public FreeMovementMotor {
    FPS_COMPONENT(WheelerMovementMotor, FreeMovementMotor)
  public:
    WheelerMovementMotor() {
        walkingSpeed = 5;
        walkingSnappyness = 50;
        turningSmoothing = 0.3f;
    }

    // From yaw rate to the animation float "horizontal", and from speed to "vertical".
    float horizontalAxisScale = 0.15f;
    float verticalAxisScale = 0.33f;
    engine::Ref<engine::GameObject> rightWheel;
    engine::Ref<engine::GameObject> leftWheel;
    // Wheel spin, degrees per metre driven and per degree of yaw.
    float wheelMoveSpeed = 1;
    float wheelTurnSpeed = 1;
    engine::Vec3 oldPosition;
    float oldAngle = 0;

    void start() override;
    void update() override;
};

}  // namespace game
