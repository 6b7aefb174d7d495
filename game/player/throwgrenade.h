// throwgrenade.h -- the grenade throw on the camera rig: one grenade from the selector, a sound, a voice, a toss.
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

class weaponselector;

class throwgrenade : public engine::Component {
    FPS_COMPONENT(throwgrenade, engine::Component)
public:
    static constexpr float kPitchMin = 0.9f;
    static constexpr float kPitchMax = 1.0f;

    // Template of the thrown grenade (a body; its own fuse and blast come with it).
    engine::Ref<engine::GameObject> grenade;
    // Where the grenade leaves the hand; this object when unset.
    engine::Ref<engine::GameObject> spawnPos;
    float throwforce = 15;
    // Seconds from the start of the throw until the grenade leaves the hand.
    float ejectdelay = 0.4f;
    engine::Ref<weaponselector> inventory;
    engine::Ref<engine::Animation> myanimation;
    std::string throwAnim;
    engine::Ref<engine::AudioSource> myAudioSource;
    engine::AudioClipRef throwSound;

    void awake() override;
    // Sent by the drawn weapon when "ThrowGrenade" is released.
    void throwstuff();

private:
    engine::Sequence release();
};

}  // namespace game
