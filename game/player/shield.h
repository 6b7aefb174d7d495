// shield.h -- the riot shield: a guard stance on "Aim" in place of aiming, and a bash on fire.
#pragma once

#include <string>

#include "game/player/knife.h"

namespace game {

class shield : public knife {
    FPS_COMPONENT(shield, knife)
public:
    std::string guardAnim;
    std::string unguardAnim;
    bool guarding = false;

protected:
    void applyPose(float s) override;
};

}  // namespace game
