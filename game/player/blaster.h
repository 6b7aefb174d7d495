// blaster.h -- the energy shotgun: a pump stroke with its sound after each shot.
#pragma once

#include <string>

#include "game/player/genericShooter.h"

namespace game {

class blaster : public genericShooter {
    FPS_COMPONENT(blaster, genericShooter)
public:
    std::string pumpAnim;
    engine::AudioClipRef pumpSound;

    void fire() override;

private:
    engine::Sequence pumpStroke();
};

}  // namespace game
