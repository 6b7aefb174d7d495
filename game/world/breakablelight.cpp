// breakablelight.cpp -- the light goes with the lamp object; the broken copy carries none.
#include "game/world/breakablelight.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "game/world/crate.h"

namespace game {

void breakablelight::reflect(engine::TypeBuilder<breakablelight>& t) {
    t.field("hitpoints", &breakablelight::hitpoints)
        .field("brokenobject", &breakablelight::brokenobject)
        .op("Damage", &breakablelight::Damage);
}
FPS_REGISTER(breakablelight)

void breakablelight::Damage(float damage) {
    hitpoints -= damage;
}

void breakablelight::update() {
    if (hitpoints > 0) return;
    engine::GameObject& self = *gameObject();
    crate::swapForBroken(self, brokenobject.get());
}

}  // namespace game
