// rocket.cpp -- the launcher's projectile: flies straight, bursts on the first thing in its path or at the end of its life.
#include "game/player/rocket.h"

#include <algorithm>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Reflect.h"
#include "game/player/raycastfire.h"

namespace game {

// Moves the projectile by hand each frame and looks ahead with a ray instead of waiting for a
// physics contact. update() either steps forward or, on a hit or at the end of the lifetime, calls
// Explode(), which damages and pushes what lies within the radius and then removes the rocket. The
// exploded flag is shared by both and makes the burst happen once.
void rocket::reflect(engine::TypeBuilder<rocket>& t) {
    using R = rocket;
    t.field("speed", &R::speed)
        .field("damage", &R::damage)
        .field("radius", &R::radius)
        .field("force", &R::force)
        .field("lifetime", &R::lifetime)
        .field("mask", &R::mask)
        .field("explosion", &R::explosion)
        .field("exploded", &R::exploded)
        .op("Explode", &R::Explode);
}
FPS_REGISTER(rocket)

void rocket::update() {
    if (exploded) return;
    const float dt = world().clock().deltaTime();
    age_ += dt;
    engine::GameObject& self = *gameObject();
    const engine::Vec3 step = self.forward() * (speed * dt);
    const float length = speed * dt;
    // The ray covers exactly this frame's step, so a fast rocket cannot jump through a thin wall:
    // at speed 40 and a frame of 0.02 seconds it is 0.8 long.
    const auto hit = world().system<engine::PhysicsWorld>().raycast(self.position(), self.forward(), length,
                                                                     static_cast<std::uint32_t>(mask),
                                                                     engine::QueryTriggers::Ignore);
    if (hit && hit->gameObject && hit->gameObject->layer() != raycastfire::kIgnoredLayer) {
        // Moved to the point of contact first, because Explode() takes its centre from the
        // rocket's position.
        self.setPosition(hit->point);
        Explode();
        return;
    }
    self.setPosition(self.position() + step);
    // With the default speed and lifetime the flight ends after about 200 units.
    if (age_ >= lifetime) Explode();
}

void rocket::Explode() {
    if (exploded) return;
    // Set before any message goes out, so a call that comes back here during the blast returns at
    // once.
    exploded = true;
    engine::GameObject& self = *gameObject();
    const engine::Vec3 centre = self.position();
    if (explosion) world().instantiate(*explosion, centre, engine::Quat::identity());
    std::vector<engine::Collider*> touched;
    world().system<engine::PhysicsWorld>().overlapSphere(centre, radius, touched, static_cast<std::uint32_t>(mask),
                                                         engine::QueryTriggers::Ignore);
    // Each object is hurt once however many of its colliders the blast touches; soldiers' hit zones take the
    // once-per-frame blast path so a body of many zones is not hurt many times over.
    std::vector<engine::GameObject*> done;
    for (engine::Collider* c : touched) {
        engine::GameObject* o = c ? c->gameObject() : nullptr;
        if (!o || o == &self || std::find(done.begin(), done.end(), o) != done.end()) continue;
        done.push_back(o);
        if (o->compareTag("HitBox"))
            o->sendMessage("SingleHitBoxDamage", damage, engine::MessageScope::Upwards, false);
        else
            o->sendMessage("Damage", damage, engine::MessageScope::Upwards, false);
        if (auto* body = o->getComponent<engine::Rigidbody>()) {
            engine::Vec3 away = o->position() - centre;
            const float d = away.length();
            // An object right at the centre has no usable direction, so it is pushed up and a
            // division by zero is avoided.
            away = d > 1e-4f ? away / d : engine::Vec3::up;
            body->addForceAtPosition(away * force, centre, engine::ForceMode::Impulse);
        }
    }
    world().destroy(&self);
}

}  // namespace game
