// RPG.cpp -- the rocket launcher: each shot launches a rocket from the tube instead of casting rays.
#include "game/player/RPG.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "game/player/rocket.h"

namespace game {

void RPG::reflect(engine::TypeBuilder<RPG>& t) {
    t.field("projectile", &RPG::projectile)
        .field("projectilePos", &RPG::projectilePos)
        .field("ammoToReload", &RPG::ammoToReload);
}
FPS_REGISTER(RPG)

void RPG::shoot() {
    if (!projectile) {
        engine::log().error("RPG: no projectile template on " + gameObject()->name());
        return;
    }
    // The rocket leaves along the view, not along the kicked tube.
    const engine::GameObject& eye = rayfirer ? *rayfirer : *gameObject();
    const engine::GameObject& from = projectilePos ? *projectilePos : eye;
    engine::GameObject* r = world().instantiate(*projectile, from.position(), eye.rotation());
    if (!r) return;
    r->setActive(true);
    if (auto* body = r->getComponent<rocket>()) body->damage = damage;
}

void RPG::refill() {
    ammoToReload = std::max(0, std::min(clipSize - currentammo, ammo));
    currentammo += ammoToReload;
    ammo -= ammoToReload;
}

}  // namespace game
