// crate.cpp -- the break waits for the next frame step, so every hit of one volley lands first.
#include "game/world/crate.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "game/world/explosionForce.h"

namespace game {

namespace {
constexpr float kBreakLift = 3;
}

void crate::reflect(engine::TypeBuilder<crate>& t) {
    t.field("hitpoints", &crate::hitpoints)
        .field("spawnobject", &crate::spawnobject)
        .field("radius", &crate::radius)
        .field("power", &crate::power)
        .op("Damage", &crate::Damage);
}
FPS_REGISTER(crate)

void crate::Damage(float damage) {
    hitpoints -= damage;
}

void crate::update() {
    if (hitpoints > 0) return;
    engine::GameObject& self = *gameObject();
    swapForBroken(self, spawnobject.get());
    explosionForce::pushBodies(world(), self.position(), radius, power, kBreakLift);
}

void crate::swapForBroken(engine::GameObject& prop, const engine::GameObject* broken) {
    engine::World& w = *prop.world();
    // The broken version may be an inactive part of the prop itself; its copy is what shows.
    if (broken) {
        if (engine::GameObject* copy = w.instantiate(*broken, prop.position(), prop.rotation()))
            copy->setActive(true);
    }
    w.destroy(&prop);
}

}  // namespace game
