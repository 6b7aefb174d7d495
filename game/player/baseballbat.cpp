// baseballbat.cpp -- the bat: a melee weapon of strike animations and sounds, each blow landing after a delay.
#include "game/player/baseballbat.h"

#include "engine/reflect/Reflect.h"

namespace game {

void baseballbat::reflect(engine::TypeBuilder<baseballbat>&) {}
FPS_REGISTER(baseballbat)

}  // namespace game
