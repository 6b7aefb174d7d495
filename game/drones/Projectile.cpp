// Projectile.cpp -- straight flight, a contact test past the first metre, and a burst where it ends.
#include "game/drones/Projectile.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Quat.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace game {

// Flies forward each frame until it touches a solid collider, outlives lifeTime or passes dist,
// and then bursts. Launch resets the flight state on every enable, so one object can be fired
// again. update moves, tests for contact and starts Explode, which spawns the blast, waits for the
// trail to switch off and then switches the projectile off.
void Projectile::reflect(engine::TypeBuilder<Projectile>& t) {
    t.field("speed", &Projectile::speed)
        .field("lifeTime", &Projectile::lifeTime)
        .field("dist", &Projectile::dist)
        .field("damageAmount", &Projectile::damageAmount)
        .field("forceAmount", &Projectile::forceAmount)
        .field("radius", &Projectile::radius)
        .field("ignoreLayers", &Projectile::ignoreLayers)
        .field("explosionPrefab", &Projectile::explosionPrefab)
        .field("particleEffect", &Projectile::particleEffect)
        .field("spawnTime", &Projectile::spawnTime)
        .field("lifeDistance", &Projectile::lifeDistance)
        .field("collided", &Projectile::collided)
        .field("hit", &Projectile::hit);
}
FPS_REGISTER(Projectile)

void Projectile::onEnable() { Launch(); }

void Projectile::Launch() {
    tr = gameObject();
    rn = getComponent<engine::MeshRenderer>();
    spawnTime = static_cast<float>(world().clock().time());
    lifeDistance = 0;
    collided = false;
    hit = nullptr;
    if (rn) rn->setEnabled(true);
    particles.clear();
    if (particleEffect) {
        particleEffect->setActive(true);
        for (auto* p : particleEffect->getComponentsInChildren<engine::ParticleSystem>(true)) {
            // Explode turns looping off to let the trail run dry, so a reused shot needs it on
            // again.
            p->loop = true;
            p->play();
            particles.emplace_back(p);
        }
    }
}

void Projectile::Move(float dt) {
    engine::GameObject& self = *gameObject();
    self.setPosition(self.position() + self.forward() * (speed * dt));
    lifeDistance += speed * dt;
}

void Projectile::update() {
    if (collided) return;
    Move(world().clock().deltaTime());
    // Nothing is tested for contact in the first metre; at speed 10 that is 0.1 s of flight.
    if (lifeDistance >= 1) {
        world().system<engine::PhysicsWorld>().overlapSphere(gameObject()->position(), radius, hits,
                                                             ~static_cast<std::uint32_t>(ignoreLayers));
        for (engine::Collider* c : hits)
            if (c && !c->isTrigger) {
                // With several solid colliders in reach, the last in the list becomes hit.
                hit = c;
                collided = true;
            }
        if (collided) {
            startSequence(Explode());
            return;
        }
    }
    const float now = static_cast<float>(world().clock().time());
    // At the defaults, speed 10 for 0.5 s, time ends the flight after about 5 m, long before dist
    // does.
    if (now > spawnTime + lifeTime || lifeDistance > dist) startSequence(Explode());
}

engine::Sequence Projectile::Explode() {
    // An expired shot arrives here with collided still false; setting it stops update from moving
    // the shot or starting another burst.
    collided = true;
    if (rn) rn->setEnabled(false);
    for (auto& p : particles)
        if (p) p->loop = false;
    engine::GameObject& self = *gameObject();
    if (explosionPrefab) {
        // The overlap test yields only colliders, so this short ray looks for the surface point
        // and normal on which to place the blast.
        const auto h = world().system<engine::PhysicsWorld>().raycast(
            self.position(), self.forward(), radius, ~static_cast<std::uint32_t>(ignoreLayers),
            engine::QueryTriggers::Ignore);
        engine::GameObject* blast = nullptr;
        if (h) {
            raycast = *h;
            const engine::Quat facing = h->normal.sqrLength() > 1e-8f ? engine::Quat::lookRotation(h->normal)
                                                                       : self.rotation();
            blast = world().instantiate(*explosionPrefab, h->point, facing);
        } else {
            blast = world().instantiate(*explosionPrefab, self.position(), self.rotation());
        }
        // The blast follows the object that was struck; an expired shot has no hit, so its blast
        // stays unparented.
        if (blast && hit) blast->setParent(hit->gameObject(), true);
    }
    while (particleEffect && particleEffect->activeSelf()) co_await engine::nextFrame();
    self.setActive(false);
}

}  // namespace game
