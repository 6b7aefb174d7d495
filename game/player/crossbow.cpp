// crossbow.cpp -- the crossbow: each shot launches an arrow from the rail instead of casting rays.
#include "game/player/crossbow.h"

#include "engine/reflect/Reflect.h"

namespace game {

void crossbow::reflect(engine::TypeBuilder<crossbow>&) {}
FPS_REGISTER(crossbow)

}  // namespace game
