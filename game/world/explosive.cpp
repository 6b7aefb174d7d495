// explosive.cpp -- like the crate, it goes on the frame after the fatal hit, adding a blast of its own.
#include "game/world/explosive.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Quat.h"
#include "engine/reflect/Reflect.h"
#include "game/world/crate.h"
#include "game/world/explosionForce.h"

namespace game {

namespace {
constexpr float kBreakLift = 3;
}

void explosive::reflect(engine::TypeBuilder<explosive>& t) {
    t.field("hitpoints", &explosive::hitpoints)
        .field("spawnobject", &explosive::spawnobject)
        .field("explosion", &explosive::explosion)
        .field("radius", &explosive::radius)
        .field("power", &explosive::power)
        .op("Damage", &explosive::Damage);
}
FPS_REGISTER(explosive)

void explosive::Damage(float damage) {
    hitpoints -= damage;
}

void explosive::update() {
    if (hitpoints > 0) return;
    engine::GameObject& self = *gameObject();
    // Removal waits for the end of the frame, so the prop still marks the spot for the blast and the push.
    crate::swapForBroken(self, spawnobject.get());
    if (explosion) world().instantiate(*explosion, self.position(), engine::Quat::identity());
    explosionForce::pushBodies(world(), self.position(), radius, power, kBreakLift);
}

}  // namespace game
