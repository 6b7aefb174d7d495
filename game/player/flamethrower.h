// flamethrower.h -- the flamethrower: a stream of flames that burns everything in a short cone instead of rays.
#pragma once

#include "game/player/genericShooter.h"

namespace game {

class flamethrower : public genericShooter {
    FPS_COMPONENT(flamethrower, genericShooter)
public:
    // The flame particle stream, emitting while the trigger is held.
    engine::Ref<engine::GameObject> flames;
    // Half-angle of the burning cone, in degrees.
    float coneangle = 20;

    void update() override;

protected:
    void shoot() override;
};

}  // namespace game
