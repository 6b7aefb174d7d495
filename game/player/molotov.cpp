// molotov.cpp -- the fire bottle: lit from a lighter and thrown as a body instead of cast as rays.
#include "game/player/molotov.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/ParticleSystem.h"

namespace game {

// Replaces the base gun's shot with a thrown physics body. Setup starts the particle effects under
// the lighter and bottle, and each shot copies the projectile template, activates it and launches
// it along the view.
void molotov::reflect(engine::TypeBuilder<molotov>& t) {
    using M = molotov;
    t.field("projectile", &M::projectile)
        .field("projectilePos", &M::projectilePos)
        .field("throwforce", &M::throwforce)
        .field("lighter", &M::lighter)
        .field("bottle", &M::bottle);
}
FPS_REGISTER(molotov)

void molotov::onstart() {
    genericShooter::onstart();
    for (engine::GameObject* o : {lighter.get(), bottle.get()})
        if (o)
            if (auto* ps = o->getComponentInChildren<engine::ParticleSystem>()) ps->play();
}

void molotov::shoot() {
    if (!projectile) {
        engine::log().error("molotov: no projectile template on " + gameObject()->name());
        return;
    }
    // The eye sets rotation and throw direction, while projectilePos, when assigned, moves only
    // the spawn point. Without rayfirer the weapon's own object serves as the eye.
    const engine::GameObject& eye = rayfirer ? *rayfirer : *gameObject();
    const engine::GameObject& from = projectilePos ? *projectilePos : eye;
    engine::GameObject* b = world().instantiate(*projectile, from.position(), eye.rotation());
    if (!b) return;
    b->setActive(true);
    // VelocityChange ignores mass, so throwforce is the speed added, whatever the bottle weighs.
    if (auto* body = b->getComponent<engine::Rigidbody>())
        body->addForce(eye.forward() * throwforce, engine::ForceMode::VelocityChange);
}

}  // namespace game
