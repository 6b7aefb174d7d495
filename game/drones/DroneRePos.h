// DroneRePos.h -- a flying drone bumping into this volume sends an authored follow path elsewhere.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Animator;
}

namespace game {

class DroneRePos : public engine::Component {
    FPS_COMPONENT(DroneRePos, engine::Component)
  public:
    static constexpr float kResetSeconds = 20;

    engine::Ref<engine::Animator> droneFollow;
    // A reposition is in progress.
    bool isOnce = false;

    void ToSetRepos() { isOnce = false; }
    void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
