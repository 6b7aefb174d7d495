// StaticReturnController.h -- a turret at rest: it folds and swings its head back to where it started.
#pragma once

#include "engine/math/Quat.h"
#include "game/drones/AIBehaviour.h"

namespace game {

class StaticReturnController : public AIBehaviour {
    FPS_COMPONENT(StaticReturnController, AIBehaviour)
  public:
    float rotationSpeed = 1;
    engine::Ref<engine::GameObject> head;
    // The head's local rotation when the turret was created.
    engine::Quat defaultRotation = engine::Quat::identity();

    void awake() override;
    void onEnable() override;
    void update() override;
};

}  // namespace game
