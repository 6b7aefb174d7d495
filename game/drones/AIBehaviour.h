// AIBehaviour.h -- base of the drone behaviours: finds the drone's brain next to it and forwards to its parts.
#pragma once

#include "engine/core/Component.h"

namespace game {

class AI;
class IMovementMotor;
class IWeapon;

class AIBehaviour : public engine::Component {
    FPS_COMPONENT(AIBehaviour, engine::Component)
  public:
    // The first AI among the children of this behaviour's parent, looked up on first use.
    engine::Ref<AI> _ai;

    AI* ai();
    engine::GameObject* player();
    engine::GameObject* character();
    IMovementMotor* motor();
    IWeapon* weapon();
};

}  // namespace game
