// RPG.h -- the rocket launcher: each shot launches a rocket from the tube instead of casting rays.
#pragma once

#include "game/player/genericShooter.h"

namespace game {

class RPG : public genericShooter {
    FPS_COMPONENT(RPG, genericShooter)
public:
    // Template of the rocket (carries a `rocket` component) and where it leaves the tube.
    engine::Ref<engine::GameObject> projectile;
    engine::Ref<engine::GameObject> projectilePos;
    // Rounds the last reload moved from the reserve into the tube.
    int ammoToReload = 0;

protected:
    void shoot() override;
    void refill() override;
};

}  // namespace game
