// slugger.cpp -- the slug gun: each shot is a physical slug launched from the barrel instead of rays.
#include "game/player/slugger.h"

#include "engine/reflect/Reflect.h"

namespace game {

void slugger::reflect(engine::TypeBuilder<slugger>&) {}
FPS_REGISTER(slugger)

}  // namespace game
