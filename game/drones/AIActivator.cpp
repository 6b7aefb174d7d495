// AIActivator.cpp -- sleeping drones hang switched off under their activator, which stays on to sense the player.
#include "game/drones/AIActivator.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/Reflect.h"

namespace game {

// Puts a drone to sleep and wakes it by swapping who is the parent. Awake, the activator hangs
// under the drone and moves with it; asleep, the switched-off drone hangs under the activator,
// which stays on to catch the player's entry. IsAsleep reads the state from that parenting, so no
// separate flag has to be kept in step.
void AIActivator::reflect(engine::TypeBuilder<AIActivator>& t) {
    t.field("targetCharacter", &AIActivator::targetCharacter)
        .field("sphereCollider", &AIActivator::sphereCollider)
        .field("activeRadius", &AIActivator::activeRadius)
        .op("Activate", &AIActivator::Activate)
        .op("Deactivate", &AIActivator::Deactivate)
        .op("IsAsleep", &AIActivator::IsAsleep);
}
FPS_REGISTER(AIActivator)

namespace {
constexpr const char* kPlayerTag = "Player";
// With an authored radius of 10 the player wakes the drone at 10 and has to get beyond 11 to send
// it back to sleep.
constexpr float kAwakeRadiusScale = 1.1f;
}  // namespace

void AIActivator::onEnable() {
    // The radius is read just once because Activate writes the enlarged value into the same
    // collider; reading 11 back as the authored 10 would make the sphere grow with each wake.
    if (!captured_) {
        captured_ = true;
        if (!targetCharacter) targetCharacter = gameObject()->parent();
        sphereCollider = getComponent<engine::SphereCollider>();
        if (sphereCollider) activeRadius = sphereCollider->radius;
    }
    if (!sphereCollider) return;
    const engine::Vec3 scale = gameObject()->lossyScale();
    // The collider radius is local, so it is scaled by the largest axis, sign ignored: radius 5
    // under scale (1, 2, -3) tests 15.
    const float s = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    const engine::Vec3 center = gameObject()->transformPoint(sphereCollider->center);
    world().system<engine::PhysicsWorld>().overlapSphere(center, sphereCollider->radius * s, overlaps_);
    for (engine::Collider* c : overlaps_)
        if (c && c->gameObject()->compareTag(kPlayerTag)) return;
    Deactivate();
}

bool AIActivator::IsAsleep() const {
    return targetCharacter && targetCharacter->parent() == gameObject();
}

void AIActivator::onTriggerEnter(engine::Collider& other) {
    if (other.gameObject()->compareTag(kPlayerTag) && IsAsleep()) Activate();
}

void AIActivator::onTriggerExit(engine::Collider& other) {
    if (other.gameObject()->compareTag(kPlayerTag) && !IsAsleep()) Deactivate();
}

void AIActivator::Activate() {
    engine::GameObject* drone = targetCharacter.get();
    if (!drone) return;
    engine::GameObject* self = gameObject();
    // The drone has to leave the activator before the activator goes under it, or each would be
    // the other's parent. Deactivate moves the activator out first for the same reason.
    drone->setParent(self->parent(), true);
    drone->setActive(true);
    self->setParent(drone, true);
    if (sphereCollider) sphereCollider->radius = activeRadius * kAwakeRadiusScale;
}

void AIActivator::Deactivate() {
    engine::GameObject* drone = targetCharacter.get();
    if (!drone) return;
    engine::GameObject* self = gameObject();
    self->setParent(drone->parent(), true);
    drone->setParent(self, true);
    drone->setActive(false);
    if (sphereCollider) sphereCollider->radius = activeRadius;
}

}  // namespace game
