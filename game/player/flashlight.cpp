// flashlight.cpp -- the torch: a melee weapon whose beam is on while it is drawn.
#include "game/player/flashlight.h"

#include "engine/reflect/Reflect.h"

namespace game {

void flashlight::reflect(engine::TypeBuilder<flashlight>& t) { t.field("lightsource", &flashlight::lightsource); }
FPS_REGISTER(flashlight)

void flashlight::onEnable() {
    knife::onEnable();
    if (lightsource) lightsource->setActive(true);
}

void flashlight::onDisable() {
    if (lightsource) lightsource->setActive(false);
}

}  // namespace game
