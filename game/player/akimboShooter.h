// akimboShooter.h -- a gun in each hand: shots alternate between the sides, each with its own muzzle and sound.
#pragma once

#include <string>

#include "game/player/genericShooter.h"

namespace game {

class akimboShooter : public genericShooter {
    FPS_COMPONENT(akimboShooter, genericShooter)
public:
    // The side of the next shot.
    bool fireleft = false;
    engine::Ref<engine::GameObject> leftmuzzle;
    engine::Ref<engine::GameObject> rightmuzzle;
    std::string leftfireAnim;
    std::string rightfireAnim;
    engine::Ref<engine::AudioSource> leftAudioSource;
    engine::Ref<engine::AudioSource> rightAudioSource;
    engine::Ref<engine::GameObject> leftshellPos;
    engine::Ref<engine::GameObject> rightshellPos;

    void fire() override;
};

}  // namespace game
