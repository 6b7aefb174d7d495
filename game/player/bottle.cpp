// bottle.cpp -- the thrown fire bottle: breaks on the first thing it strikes and sets everything close by alight.
#include "game/player/bottle.h"

#include <algorithm>
#include <vector>

#include "engine/core/World.h"
#include "engine/math/Quat.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/Reflect.h"
#include "game/player/raycastfire.h"

namespace game {

// Ages a thrown object each frame and breaks it on its first collision or at the end of its
// lifetime, whichever comes first. Both paths lead to Shatter, which spawns the flames, sends
// Damage to the objects in reach and destroys the bottle. The shared broken flag lets only the
// first call through.
void bottle::reflect(engine::TypeBuilder<bottle>& t) {
    using B = bottle;
    t.field("damage", &B::damage)
        .field("radius", &B::radius)
        .field("lifetime", &B::lifetime)
        .field("mask", &B::mask)
        .field("explosion", &B::explosion)
        .field("broken", &B::broken)
        .op("Shatter", &B::Shatter);
}
FPS_REGISTER(bottle)

void bottle::update() {
    age_ += world().clock().deltaTime();
    if (age_ >= lifetime) Shatter();
}

void bottle::onCollisionEnter(const engine::Collision&) { Shatter(); }

void bottle::Shatter() {
    if (broken) return;
    // Set before the effect and the damage, so a later collision, timeout or reflected call
    // returns early and burns nothing twice.
    broken = true;
    engine::GameObject& self = *gameObject();
    const engine::Vec3 centre = self.position();
    if (explosion)
        if (engine::GameObject* fx = world().instantiate(*explosion, centre, engine::Quat::identity()))
            fx->setActive(true);
    std::vector<engine::Collider*> touched;
    world().system<engine::PhysicsWorld>().overlapSphere(centre, radius, touched, static_cast<std::uint32_t>(mask),
                                                         engine::QueryTriggers::Ignore);
    // One burn per object, however many of its colliders the flames reach.
    std::vector<engine::GameObject*> burnt;
    for (engine::Collider* c : touched) {
        engine::GameObject* o = c ? c->gameObject() : nullptr;
        if (!o || o == &self || o->layer() == raycastfire::kIgnoredLayer) continue;
        if (std::find(burnt.begin(), burnt.end(), o) != burnt.end()) continue;
        burnt.push_back(o);
        // There is no falloff: with the defaults, an object touched 0.5 or 2.9 units from the
        // centre is sent the same 120.
        o->sendMessage("Damage", damage, engine::MessageScope::Upwards, false);
    }
    world().destroy(&self);
}

}  // namespace game
