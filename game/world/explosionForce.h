// explosionForce.h -- a weapon blast: its sound, the push on loose bodies, damage to enemies, then it goes
// away.
#pragma once

#include <vector>

#include "engine/audio/AudioClipRef.h"
#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace engine {
class AudioSource;
class World;
}  // namespace engine

namespace game {

class explosionForce : public engine::Component {
    FPS_COMPONENT(explosionForce, engine::Component)
  public:
    float radius = 5;
    float power = 200;
    // Seconds until the blast object removes itself.
    float waitTime = 5;
    // Sent as "Damage" to every collider on the enemy layer within the radius.
    float damage = 150;
    engine::Ref<engine::AudioSource> myaudio;
    // Entry 0 is never played: the last one played is swapped there, so two blasts in a row sound different.
    std::vector<engine::AudioClipRef> explodeSounds;
    // Euler degrees given to the blast when it starts (templates are copied unrotated).
    engine::Vec3 myrotation;

    void start() override;

    // Pushes every rigid body touching the sphere once, away from `center`; shared by the breakable props.
    static void pushBodies(engine::World& world, const engine::Vec3& center, float radius, float power,
                           float upwardsModifier);

  private:
    void playBlastSound();
};

}  // namespace game
