// meleeWeapon.h -- the quick strike on the camera rig: an animation and a sound, the blow landing after a delay.
#pragma once

#include <string>

#include "engine/audio/AudioClipRef.h"
#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace engine {
class Animation;
class AudioSource;
}  // namespace engine

namespace game {

class raycastfire;

class meleeWeapon : public engine::Component {
    FPS_COMPONENT(meleeWeapon, engine::Component)
public:
    // Seconds from the start of the strike to the blow.
    float delay = 0.3f;
    engine::Ref<raycastfire> rayfirer;
    engine::Ref<engine::Animation> myanimation;
    std::string meleeAnim;
    engine::Ref<engine::AudioSource> myAudioSource;
    engine::AudioClipRef meleeSound;
    bool striking = false;

    void awake() override;
    void onDisable() override;
    // Sent by the drawn weapon while "Melee" is held; a strike under way is not restarted.
    void domelee();

private:
    engine::Sequence strike();
};

}  // namespace game
