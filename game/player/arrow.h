// arrow.h -- a launched shaft (arrow, bolt, slug): flies under its own drop, hurts and sticks in the first thing it meets.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace game {

class arrow : public engine::Component {
    FPS_COMPONENT(arrow, engine::Component)
public:
    float speed = 60;
    // Downward pull in m/s^2; 0 flies straight.
    float gravity = 4;
    float damage = 80;
    float force = 300;
    // Seconds of flight before it is dropped unseen.
    float lifetime = 6;
    // Seconds it stays stuck in what it hit.
    float stickTime = 8;
    int mask = -1;
    // Optional template placed where it strikes (dust, blood); removes itself.
    engine::Ref<engine::GameObject> impact;
    bool stuck = false;

    void start() override;
    void update() override;

private:
    void strike(engine::GameObject& hit, const engine::Vec3& point, const engine::Vec3& normal);
    engine::Vec3 velocity_{0, 0, 0};
    float age_ = 0;
};

}  // namespace game
