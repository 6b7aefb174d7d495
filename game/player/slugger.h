// slugger.h -- the slug gun: each shot is a physical slug launched from the barrel instead of rays.
#pragma once

#include "game/player/RPG.h"

namespace game {

class slugger : public RPG {
    FPS_COMPONENT(slugger, RPG)
};

}  // namespace game
