// ShootScript.h -- a test rig that launches a tracer bullet from a muzzle point on every press of the screen.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Rigidbody;
}

namespace game {

class ShootScript : public engine::Component {
    FPS_COMPONENT(ShootScript, engine::Component)
  public:
    engine::Ref<engine::Rigidbody> tracer;
    engine::Ref<engine::GameObject> tracerSpawnPoint;
    // Metres per second along the shooter's own right-hand axis.
    float tracerSpeed = 100;

    void update() override;
};

}  // namespace game
