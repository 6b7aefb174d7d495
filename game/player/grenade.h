// grenade.h -- the thrown hand grenade: a body that bounces about until its fuse runs out, then becomes its blast.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace game {

class grenade : public engine::Component {
    FPS_COMPONENT(grenade, engine::Component)
public:
    // Seconds from leaving the hand to the blast.
    float fuse = 2.5f;
    // Template of the blast (push, damage and sound come with it).
    engine::Ref<engine::GameObject> explosion;
    bool exploded = false;

    void start() override;
    void Explode();

private:
    engine::Sequence burn();
};

}  // namespace game
