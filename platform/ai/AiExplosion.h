// AiExplosion.h -- an AI blast: one "SingleHitBoxDamage" to every collider within its radius.
#pragma once

#include "engine/core/Component.h"
#include "platform/ai/AiLayers.h"

namespace platform::ai {

class AiExplosion : public engine::Component {
    FPS_COMPONENT(AiExplosion, engine::Component)
  public:
    float damage = 60.0f;
    float radius = 5.0f;
    int layerMask = kDefaultShotMask;
    // Blow up as soon as the object starts (a grenade or rocket spawns its blast object on impact).
    bool explodeOnStart = true;
    // Remove the blast object this long after it went off; negative keeps it.
    float removeAfter = 2.0f;
    // How far soldiers hear it.
    float noiseRadius = 40.0f;

    // Goes off once; later calls do nothing. Returns the number of colliders reached.
    int explode();
    bool hasExploded() const { return exploded_; }
    int collidersReached() const { return reached_; }

    void start() override;

  private:
    bool exploded_ = false;
    int reached_ = 0;
};

}  // namespace platform::ai
