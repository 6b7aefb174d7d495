// rocket.h -- the launcher's projectile: flies straight, bursts on the first thing in its path or at the end of its life.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace game {

class rocket : public engine::Component {
    FPS_COMPONENT(rocket, engine::Component)
public:
    float speed = 40;
    float damage = 300;
    float radius = 5;
    float force = 1000;
    // Seconds of flight before it bursts in the air.
    float lifetime = 5;
    // Layers it can strike and hurt; the player's weapon layer is left out by the launcher's template.
    int mask = -1;
    // Template placed where it bursts (smoke, flash, sound); removes itself.
    engine::Ref<engine::GameObject> explosion;
    bool exploded = false;

    void update() override;
    void Explode();

private:
    float age_ = 0;
};

}  // namespace game
