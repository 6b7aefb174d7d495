// pulser.cpp -- the pulse rifle: each shot is a physical energy bolt launched from the emitter instead of rays.
#include "game/player/pulser.h"

#include "engine/reflect/Reflect.h"

namespace game {

void pulser::reflect(engine::TypeBuilder<pulser>&) {}
FPS_REGISTER(pulser)

}  // namespace game
