// pulser.h -- the pulse rifle: each shot is a physical energy bolt launched from the emitter instead of rays.
#pragma once

#include "game/player/RPG.h"

namespace game {

class pulser : public RPG {
    FPS_COMPONENT(pulser, RPG)
};

}  // namespace game
