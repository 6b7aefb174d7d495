// baseballbat.h -- the bat: a melee weapon of strike animations and sounds, each blow landing after a delay.
#pragma once

#include "game/player/knife.h"

namespace game {

class baseballbat : public knife {
    FPS_COMPONENT(baseballbat, knife)
public:
};

}  // namespace game
