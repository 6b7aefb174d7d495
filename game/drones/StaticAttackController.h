// StaticAttackController.h -- a turret's attack: swing the head toward the target and fire while it is seen.
#pragma once

#include "game/drones/AIBehaviour.h"

namespace game {

class AISight;

class StaticAttackController : public AIBehaviour {
    FPS_COMPONENT(StaticAttackController, AIBehaviour)
  public:
    // Turn the head about the vertical axis only.
    bool lockVerticalRotation = true;
    float rotationSpeed = 1;
    // Full angle, degrees, within which the head may point relative to the turret's own rotation.
    float rotationAngle = 360;
    engine::Ref<engine::GameObject> head;
    engine::Ref<AISight> aiSight;

    void onEnable() override;
    void update() override;
};

}  // namespace game
