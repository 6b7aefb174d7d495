// bottle.h -- the thrown fire bottle: breaks on the first thing it strikes and sets everything close by alight.
#pragma once

#include "engine/core/Component.h"

namespace game {

class bottle : public engine::Component {
    FPS_COMPONENT(bottle, engine::Component)
public:
    float damage = 120;
    float radius = 3;
    // Seconds in the air before it breaks anyway.
    float lifetime = 5;
    int mask = -1;
    // Template of the burst of flames left where it broke; removes itself.
    engine::Ref<engine::GameObject> explosion;
    bool broken = false;

    void update() override;
    void onCollisionEnter(const engine::Collision& collision) override;
    void Shatter();

private:
    float age_ = 0;
};

}  // namespace game
