// bow.h -- the bow: arrows launched from the string, with a draw and a release animation and a draw sound.
#pragma once

#include <string>

#include "game/player/RPG.h"

namespace game {

class bow : public RPG {
    FPS_COMPONENT(bow, RPG)
public:
    std::string aimAnim;
    std::string unaimAnim;
    engine::AudioClipRef aimSound;
    bool drawn = false;

protected:
    void applyPose(float s) override;
};

}  // namespace game
