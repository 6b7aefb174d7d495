// BarrelExplotionHandlerScript.h -- an explosive barrel: a few bullets burst it into a blast and flying
// pieces.
#pragma once

#include "engine/core/Component.h"

namespace game {

class BarrelExplotionHandlerScript : public engine::Component {
    FPS_COMPONENT(BarrelExplotionHandlerScript, engine::Component)
  public:
    // Each bullet takes 20, so 50 bursts on the third.
    float health = 50;
    engine::Ref<engine::GameObject> explosion;
    // Shatter the mesh on bursting; when clear the barrel is just switched off.
    bool isExplodable = true;

    // Called by the player's hitscan fire for every bullet that hits an object tagged "Barrel".
    void DoDamageExplodeBarrel();
};

}  // namespace game
