// crossbow.h -- the crossbow: each shot launches an arrow from the rail instead of casting rays.
#pragma once

#include "game/player/RPG.h"

namespace game {

class crossbow : public RPG {
    FPS_COMPONENT(crossbow, RPG)
};

}  // namespace game
