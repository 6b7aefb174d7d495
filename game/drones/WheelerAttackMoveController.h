// WheelerAttackMoveController.h -- a wheeled drone's attack: chase, engage up close, give up after losing sight.
#pragma once

#include "game/drones/AIBehaviour.h"

namespace game {

class WheelerAttackMoveController : public AIBehaviour {
    FPS_COMPONENT(WheelerAttackMoveController, AIBehaviour)
  public:
    static constexpr float kLostTrackSeconds = 3;

    float targetDistanceFront = 2.5f;
    float targetDistanceBack = 1;
    // Closer than this the drone stops and engages; an engaged drone chases again beyond targetDistanceMax.
    float targetDistanceMin = 2;
    float targetDistanceMax = 3;
    bool inRange = false;
    // Game time of noticing; the drone holds still until 0.8 s after it.
    float noticeTime = -0.7f;
    // Game time the target went out of sight; negative while not counting.
    float lostTime = -1;

    void update() override;
};

}  // namespace game
