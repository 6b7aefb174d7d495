// molotov.h -- the fire bottle: lit from a lighter and thrown as a body instead of cast as rays.
#pragma once

#include "game/player/genericShooter.h"

namespace game {

class molotov : public genericShooter {
    FPS_COMPONENT(molotov, genericShooter)
public:
    engine::Ref<engine::GameObject> projectile;
    engine::Ref<engine::GameObject> projectilePos;
    float throwforce = 12;
    // Particle objects of the lighter flame and the burning rag, lit while the bottle is drawn.
    engine::Ref<engine::GameObject> lighter;
    engine::Ref<engine::GameObject> bottle;

    void onstart() override;

protected:
    void shoot() override;
};

}  // namespace game
