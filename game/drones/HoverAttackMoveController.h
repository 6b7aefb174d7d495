// HoverAttackMoveController.h -- a flying drone's attack: close in on the target, stop short, and fire.
#pragma once

#include "game/drones/AIBehaviour.h"

namespace game {

class AISight;

class HoverAttackMoveController : public AIBehaviour {
    FPS_COMPONENT(HoverAttackMoveController, AIBehaviour)
  public:
    float targetDistanceMin = 0.3f;
    // Draw the stop-short distance anew, a whole 10 to 14 m, each time the attack starts.
    bool isRandom = false;
    engine::Ref<AISight> aiSight;

    void onEnable() override;
    void update() override;
};

}  // namespace game
