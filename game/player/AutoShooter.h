// AutoShooter.h -- the assault rifle with its own butt strike and grenade throw animations and sounds.
#pragma once

#include <string>

#include "game/player/genericShooter.h"

namespace game {

class AutoShooter : public genericShooter {
    FPS_COMPONENT(AutoShooter, genericShooter)
public:
    std::string meleeAnim;
    engine::AudioClipRef meleeSound;
    // Seconds from the start of the butt strike to the blow.
    float meleedelay = 0.25f;
    std::string grenadeAnim;
    engine::AudioClipRef grenadeSound;
    // Seconds from the start of the throw animation until the thrower is told.
    float grenadedelay = 0.3f;

protected:
    engine::Sequence meleeSequence() override;
    engine::Sequence throwSequence() override;
};

}  // namespace game
