// AISight.cpp -- the drone's sight ray, view cone and hearing.
#include "game/drones/AISight.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Reflect.h"
#include "game/drones/IHealth.h"
#include "game/drones/Sight.h"

namespace game {

// Tells the brain whether the drone sees or hears its target, which start finds by tag and
// setPlayer stores with its collider, rigidbody and health. update casts a ray each frame and
// keeps the outcome in isInView, while playerVisible tests cone and range before casting its own
// ray. Both write the shared hit, so it describes whichever cast ran last. Hearing is distance
// alone, and walls do not matter to it.
void AISight::reflect(engine::TypeBuilder<AISight>& t) {
    t.field("sight", &AISight::sight)
        .field("FOV", &AISight::FOV)
        .field("rangeMax", &AISight::rangeMax)
        .field("rangeMin", &AISight::rangeMin)
        .field("hearingRange", &AISight::hearingRange)
        .field("playerCollider", &AISight::playerCollider)
        .field("playerRigidbody", &AISight::playerRigidbody)
        .field("_player", &AISight::_player)
        .field("layerMask", &AISight::layerMask)
        .field("isFlying", &AISight::isFlying)
        .field("isInView", &AISight::isInView)
        .field("targetPosition", &AISight::targetPosition)
        .field("lastTargetPosition", &AISight::lastTargetPosition)
        .op("CanSeePlayer", &AISight::CanSeePlayer)
        .op("CanHearPlayer", &AISight::CanHearPlayer)
        .op("IsPlayerDead", &AISight::IsPlayerDead);
}
FPS_REGISTER(AISight)

void AISight::setPlayer(engine::GameObject* p) {
    // A null target is allowed and clears all the stored parts, after which the sight tests answer
    // false.
    _player = p;
    playerCollider = p ? p->getComponent<engine::Collider>() : nullptr;
    playerRigidbody = p ? p->getComponent<engine::Rigidbody>() : nullptr;
    playerHealth_ = IHealth::of(p);
    playerHealthOwner_ = dynamic_cast<engine::Component*>(playerHealth_);
}

void AISight::start() {
    if (!sight) sight = gameObject();
    // A level without the tagged target leaves the drone blind and deaf: it sleeps, wakes and patrols, but
    // never spots anyone.
    engine::GameObject* target = world().findWithTag(targetTag());
    if (!target) engine::log().warning(std::string("Drone sight: no object tagged ") + targetTag());
    setPlayer(target);
}

bool AISight::castAtTarget() {
    engine::GameObject* p = _player.get();
    if (!p || !sight) return false;
    const engine::Vec3 from = sight->position();
    const engine::Vec3 to = p->position() - from;
    const float length = to.length();
    // The ray ends at the target's position, so things behind it are not hit. Trigger colliders
    // count as hits, and one standing in between blocks the view.
    auto h = world().system<engine::PhysicsWorld>().raycast(from, to, length, static_cast<std::uint32_t>(layerMask),
                                                            engine::QueryTriggers::Collide);
    // A miss resets hit, so no collider from an earlier cast can be taken for the target.
    hit = h ? *h : engine::RaycastHit{};
    return h.has_value();
}

void AISight::update() {
    isInView = castAtTarget() && hit.collider && hit.collider->gameObject()->compareTag(targetTag());
}

engine::Vec3 AISight::playerCenter() const {
    // The centre of the collider's bounds is preferred because an object's position may lie
    // elsewhere, for example at its feet. With no target at all the result is the world origin.
    if (playerCollider) return Sight::boundsOf(*playerCollider).center;
    return _player ? _player->position() : engine::Vec3{};
}

engine::Vec3 AISight::playerDirection() const {
    const engine::Vec3 eye = sight ? sight->position() : gameObject()->position();
    return playerCenter() - eye;
}

engine::Vec3 AISight::playerDirectionHorizontal() const {
    engine::Vec3 d = playerDirection();
    d.y = 0;
    return d;
}

engine::Vec3 AISight::playerVelocity() const { return playerRigidbody ? playerRigidbody->velocity() : engine::Vec3{}; }

bool AISight::playerVisible() {
    if (!playerCollider || !sight ||
        !Sight::IsVisible(Sight::boundsOf(*playerCollider), *sight, FOV, rangeMin, rangeMax)) {
        engine::log().info("Not In Scene");
        return false;
    }
    // Compares the object itself, where update accepts whatever carries the target tag.
    return castAtTarget() && hit.collider && hit.collider->gameObject() == _player.get();
}

bool AISight::CanHearPlayer() const {
    if (!_player || !sight) return false;
    // Squares avoid a root: with a range of 30 the limit is 900, so 29 m (841) is heard and
    // exactly 30 m is not.
    return (_player->position() - sight->position()).sqrLength() < hearingRange * hearingRange;
}

bool AISight::IsPlayerDead() const {
    IHealth* h = playerHealth();
    return h && h->Dead();
}

engine::Vec3 AISight::GetPlayerNearestDirection(float offsetFromTarget) const {
    const engine::Vec3 d = playerDirection();
    // Only the horizontal part is shortened. For a direction of (0, -3, 10) and an offset of 4 the
    // result is (0, -3, 6); a target 2 m away would give -2, a step back.
    return d - playerDirectionHorizontal().normalized() * offsetFromTarget;
}

}  // namespace game
