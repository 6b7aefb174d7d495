// AI.cpp -- the drone brain: part lookup, readiness from the state machine, spotting and losing track.
#include "game/drones/AI.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Reflect.h"
#include "game/drones/AIActivator.h"
#include "game/drones/AIBehaviour.h"
#include "game/drones/AISight.h"
#include "game/drones/IMovementMotor.h"
#include "game/drones/IWeapon.h"

namespace game {

// Holds a drone's parts and switches it between two behaviours, one for a spotted player and one
// for a lost track. awake collects the parts, start puts the drone in the lost-track behaviour,
// and OnSpotted and OnLostTrack swap the two. Which one is enabled is the only record of the mode,
// and IsAttacking and IsReturning read it from there. Waking is separate: Activate sets an
// animator flag, while IsReady and IsOffline report the state the animator is really in.
void AI::reflect(engine::TypeBuilder<AI>& t) {
    t.field("behaviourOnSpotted", &AI::behaviourOnSpotted)
        .field("behaviourOnLostTrack", &AI::behaviourOnLostTrack)
        .field("activator", &AI::activator)
        .field("_character", &AI::_character)
        .field("_spawnPos", &AI::_spawnPos)
        .field("_animator", &AI::_animator)
        .field("_sight", &AI::_sight)
        .field("_agent", &AI::_agent)
        .op("Activate", &AI::Activate)
        .op("IsActive", &AI::IsActive)
        .op("IsReady", &AI::IsReady)
        .op("IsOffline", &AI::IsOffline)
        .op("OnSpotted", &AI::OnSpotted)
        .op("OnLostTrack", &AI::OnLostTrack)
        .op("CanSeePlayer", &AI::CanSeePlayer)
        .op("IsAttacking", &AI::IsAttacking)
        .op("IsReturning", &AI::IsReturning)
        .op("SupportsNavMesh", &AI::SupportsNavMesh);
}
FPS_REGISTER(AI)

void AI::awake() {
    // A second awake keeps the parts and the spawn position of the first.
    if (_character) return;
    engine::GameObject* self = gameObject();
    _character = self->parent() ? self->parent() : self;
    _spawnPos = self->position();
    _animator = self->getComponentInParent<engine::Animator>();
    _sight = self->getComponentInParent<AISight>();
    motor_ = IMovementMotor::of(_character.get());
    // motor_ is a plain interface pointer that cannot tell when its object is gone. The same
    // object is therefore also held as a component reference, which motor() checks before handing
    // the pointer out; the weapon gets the same pair.
    motorOwner_ = dynamic_cast<engine::Component*>(motor_);
    weapon_ = IWeapon::of(_character.get());
    weaponOwner_ = dynamic_cast<engine::Component*>(weapon_);
    _agent = _character->getComponent<engine::NavMeshAgent>();
}

void AI::start() {
    if (behaviourOnLostTrack) behaviourOnLostTrack->setEnabled(true);
    if (behaviourOnSpotted) behaviourOnSpotted->setEnabled(false);
    // Comes last because the activator's onEnable may put the whole drone to sleep, and the
    // behaviours should be set by then.
    if (activator) activator->gameObject()->setActive(true);
}

void AI::onDisable() {
    if (behaviourOnSpotted) behaviourOnSpotted->setEnabled(false);
    if (behaviourOnLostTrack) behaviourOnLostTrack->setEnabled(false);
}

void AI::onTriggerEnter(engine::Collider& other) {
    // Until the sight has found its player, each trigger contact is ignored.
    if (_sight && _sight->player() && other.gameObject() == _sight->player()) OnSpotted();
}

namespace {
// Searches depth first: a child's own weapon comes before those below it, and a switched-off child
// hides its whole branch. The component behind the weapon is returned through owner.
IWeapon* activeWeaponBelow(const engine::GameObject& o, engine::Component*& owner) {
    for (const auto& c : o.children()) {
        if (!c->activeSelf()) continue;
        if (IWeapon* w = IWeapon::of(c.get())) {
            owner = dynamic_cast<engine::Component*>(w);
            return w;
        }
        if (IWeapon* w = activeWeaponBelow(*c, owner)) return w;
    }
    return nullptr;
}
}  // namespace

IWeapon* AI::weapon() {
    // The stored weapon serves as long as its part is switched on. When another part has been
    // switched on in its place, the code below drops it and searches again.
    if (weaponOwner_ && weaponOwner_->gameObject()->activeInHierarchy()) return weapon_;
    // A weapon on the root itself is kept even while the drone is switched off.
    if (weaponOwner_ && weaponOwner_->gameObject() == _character.get()) return weapon_;
    weapon_ = nullptr;
    weaponOwner_ = nullptr;
    if (!_character) return nullptr;
    engine::Component* owner = nullptr;
    weapon_ = activeWeaponBelow(*_character, owner);
    weaponOwner_ = owner;
    return weaponOwner_ ? weapon_ : nullptr;
}

engine::GameObject* AI::player() const { return _sight ? _sight->player() : nullptr; }

void AI::Activate(bool active) {
    if (_animator) _animator->setBool("active", active);
}

bool AI::IsActive() const { return _animator && _animator->getBool("active"); }

// By the full state name, without building the name: motors and behaviours ask every step.
bool AI::IsReady() const { return _animator && _animator->isInState(kReadyState); }

bool AI::IsOffline() const { return _animator && _animator->isInState(kOfflineState); }

void AI::OnSpotted() {
    if (!IsActive()) Activate(true);
    // Repeated sightings stop here, so an attack already running is not restarted. The animator
    // flag was set before this, so a drone without an attack behaviour still wakes.
    if (!behaviourOnSpotted || behaviourOnSpotted->enabled()) return;
    behaviourOnSpotted->setEnabled(true);
    if (behaviourOnLostTrack) behaviourOnLostTrack->setEnabled(false);
}

void AI::OnLostTrack() {
    if (!behaviourOnLostTrack || behaviourOnLostTrack->enabled()) return;
    behaviourOnLostTrack->setEnabled(true);
    if (behaviourOnSpotted) behaviourOnSpotted->setEnabled(false);
}

// Runs the full view and ray test on each call instead of reading the sight's isInView.
bool AI::CanSeePlayer() const { return _sight && _sight->playerVisible(); }

bool AI::IsAttacking() const { return behaviourOnSpotted && behaviourOnSpotted->enabled(); }

bool AI::IsReturning() const { return behaviourOnLostTrack && behaviourOnLostTrack->enabled(); }

}  // namespace game
