// explosionForce.cpp -- the blast runs once, before its first frame; everything after is physics and removal.
#include "game/world/explosionForce.h"

#include <algorithm>
#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Quat.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Reflect.h"

namespace game {

namespace {
// Runs a blast from start(): the object is turned, its removal is booked, a sound plays, then
// everything within the radius is pushed and enemies are sent damage. The static pushBodies()
// offers the push alone, so a prop can use it without a blast object. Both find their victims
// through collidersAround().
constexpr int kEnemyLayer = 14;
constexpr float kBlastLift = 3;

// The result lists colliders, not objects, so an object with several may appear more than once. An
// empty list simply means nobody is pushed or hurt.
std::vector<engine::Collider*> collidersAround(engine::World& world, const engine::Vec3& center,
                                               float radius) {
    auto& physics = world.system<engine::PhysicsWorld>();
    // Things placed by code this frame (the blast's victims included) must be where the query looks.
    physics.syncTransforms();
    std::vector<engine::Collider*> found;
    physics.overlapSphere(center, radius, found);
    return found;
}
}  // namespace

void explosionForce::reflect(engine::TypeBuilder<explosionForce>& t) {
    t.field("radius", &explosionForce::radius)
        .field("power", &explosionForce::power)
        .field("waitTime", &explosionForce::waitTime)
        .field("damage", &explosionForce::damage)
        .field("myaudio", &explosionForce::myaudio)
        .field("explodeSounds", &explosionForce::explodeSounds)
        .field("myrotation", &explosionForce::myrotation);
}
FPS_REGISTER(explosionForce)

void explosionForce::start() {
    engine::GameObject& self = *gameObject();
    self.setRotation(engine::Quat::euler(myrotation));
    // This replaces whatever myaudio was set to through reflection, and must come before
    // playBlastSound(), which reads it.
    myaudio = self.getComponent<engine::AudioSource>();
    // Only the removal is delayed; self stays valid for the rest of start(), which still needs its
    // position.
    world().destroy(&self, waitTime);
    playBlastSound();

    const engine::Vec3 center = self.position();
    for (engine::Collider* c : collidersAround(world(), center, radius)) {
        engine::GameObject& hit = *c->gameObject();
        if (auto* body = hit.getComponent<engine::Rigidbody>())
            body->addExplosionForce(power, center, radius, kBlastLift);
        // The layer tested is that of the collider's own object, not of a parent. Damage does not
        // fall off with distance: with the defaults, a collider at the rim is sent the same 150 as
        // one at the center.
        if (hit.layer() == kEnemyLayer) {
            engine::log().info("On Enemy");
            hit.sendMessage("Damage", damage, engine::MessageScope::Upwards, false);
        }
    }
}

// Each guard returns only from here, so a blast with no usable sound still pushes and damages.
void explosionForce::playBlastSound() {
    // Entry 0 is held back for the swap, so a list of one has nothing to draw from.
    if (explodeSounds.size() < 2) {
        engine::log().error("explosionForce on " + gameObject()->path() + ": needs at least 2 explodeSounds");
        return;
    }
    if (!myaudio) {
        engine::log().error("explosionForce on " + gameObject()->path() + ": no audio source");
        return;
    }
    auto& random = world().random();
    const int a = random.range(1, static_cast<int>(explodeSounds.size()));
    myaudio->clip = explodeSounds[static_cast<std::size_t>(a)];
    // The pitch varies a little from blast to blast: a random value of 0.5 gives 0.95. It is set
    // before the clip is started so that it applies to this sound.
    myaudio->pitch = 0.9f + 0.1f * random.value();
    myaudio->playOneShot(myaudio->clip);
    std::swap(explodeSounds[static_cast<std::size_t>(a)], explodeSounds[0]);
}

void explosionForce::pushBodies(engine::World& world, const engine::Vec3& center, float radius, float power,
                                float upwardsModifier) {
    // Remembers who has been pushed during this call only; a second call pushes the same bodies
    // again.
    std::vector<engine::Rigidbody*> pushed;
    for (engine::Collider* c : collidersAround(world, center, radius)) {
        auto* body = c->gameObject()->getComponent<engine::Rigidbody>();
        // A body made of several colliders is pushed once, not once per piece.
        if (!body || std::find(pushed.begin(), pushed.end(), body) != pushed.end()) continue;
        pushed.push_back(body);
        body->addExplosionForce(power, center, radius, upwardsModifier);
    }
}

}  // namespace game
