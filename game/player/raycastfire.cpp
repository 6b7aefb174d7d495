// raycastfire.cpp -- the player's hitscan: spread rays, headshots, damage messages, tracers, impacts and the aim test.
#include "game/player/raycastfire.h"

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Quat.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/LineRenderer.h"
#include "engine/store/SaveStore.h"
#include "game/meta/SavedState.h"
#include "game/core/EnemyWrapperScript.h"
#include "game/core/GameManagerScript.h"
#include "game/hud/UIManagerScript.h"
#include "game/tdm/HealthScript.h"
#include "game/tdm/HitBox.h"
#include "game/world/BarrelExplotionHandlerScript.h"
#include "platform/effects/OutlineEffect.h"

namespace game {

// AutoIsOneHSDisabler has to stay registered under this exact name, because firebullet schedules
// it by string.
void raycastfire::reflect(engine::TypeBuilder<raycastfire>& t) {
    using R = raycastfire;
    t.field("force", &R::force)
        .field("damage", &R::damage)
        .field("range", &R::range)
        .field("mask", &R::mask)
        .field("projectilecount", &R::projectilecount)
        .field("inaccuracy", &R::inaccuracy)
        .field("lineprefab", &R::lineprefab)
        .field("currentmuzzle", &R::currentmuzzle)
        .field("impactnormal", &R::impactnormal)
        .field("impactconcrete", &R::impactconcrete)
        .field("impactwood", &R::impactwood)
        .field("impactblood", &R::impactblood)
        .field("impactwater", &R::impactwater)
        .field("impactmetal", &R::impactmetal)
        .field("impactglass", &R::impactglass)
        .field("impactmelee", &R::impactmelee)
        .field("impactnodecal", &R::impactnodecal)
        .field("GM", &R::GM)
        .field("playerID", &R::playerID)
        .field("isAutoFire", &R::isAutoFire)
        .field("startFire", &R::startFire)
        .field("crossHair", &R::crossHair)
        .field("isFireBtnPressed", &R::isFireBtnPressed)
        .field("isOnce", &R::isOnce)
        .field("isOneHS", &R::isOneHS)
        .field("tempHolder", &R::tempHolder)
        .op("fire", &R::fire)
        .op("firebullet", &R::firebullet)
        .op("fireMelee", &R::fireMelee)
        .op("AutoIsOneHSDisabler", &R::AutoIsOneHSDisabler);
}
FPS_REGISTER(raycastfire)

namespace {

// Drones and the tutorial are not part of every build of the game yet; until they are, a shot reaches them by
// their registered names, and a level without them simply has none.
engine::Component* componentNamed(engine::GameObject& o, std::string_view typeName) {
    const engine::TypeInfo* type = engine::TypeRegistry::instance().find(typeName);
    // An unregistered type gives null just like a missing component, so callers need a single
    // test.
    return type ? o.getComponent(*type) : nullptr;
}

bool callOp(engine::Component* c, std::string_view op, std::vector<engine::Value> args = {}) {
    // A null component or an unknown operation yields false, which lets callers pass a failed
    // lookup straight in.
    if (!c) return false;
    const engine::OpInfo* info = c->typeInfo().findOp(op);
    if (!info) return false;
    bool ok = false;
    info->call(c, args, ok);
    return ok;
}

// What a reference points at, unless it is already on its way out this frame.
template <class T>
T* live(const engine::Ref<T>& ref) {
    T* c = ref.get();
    // A reference can still resolve to an object already marked as destroyed, so the pointer alone
    // is not enough.
    return c && !c->isDestroyed() ? c : nullptr;
}

}  // namespace

void raycastfire::start() {
    // The shared instance is preferred; searching the world is the fallback, and GM may still be
    // null, so each use tests it.
    GM = GameManagerScript::Instance ? GameManagerScript::Instance.get() : world().findObjectOfType<GameManagerScript>();
}

engine::Vec3 raycastfire::spreadDirection(float spread) {
    auto& rng = world().random();
    const engine::GameObject& rig = *gameObject();
    const float up = rng.range(-spread, spread);
    const float side = rng.range(-spread, spread);
    // The offsets are sideways shares of the forward unit, not degrees: a spread of 0.05 can miss
    // by up to 5 units on each axis at a distance of 100. The result is not normalized and is
    // slightly longer than one when spread.
    return rig.forward() + rig.up() * up + rig.right() * side;
}

void raycastfire::fire() {
    // Each projectile draws its own spread and sends its own damage, so the total for a shot is
    // damage times the number that hit.
    for (int i = 0; i < projectilecount; ++i) firebullet();
}

engine::GameObject* raycastfire::effectFor(const std::string& tag, bool& drone) const {
    // Reset on entry so that the caller's flag reflects this tag alone. A null result means that
    // no impact effect is placed.
    drone = false;
    if (tag == "Untagged") return impactnormal.get();
    if (tag == "concrete") return impactconcrete.get();
    if (tag == "nodecal") return impactnodecal.get();
    if (tag == "metal") return impactmetal.get();
    if (tag == "wood") return impactwood.get();
    if (tag == "water") return impactwater.get();
    if (tag == "glass") return impactglass.get();
    if (tag == "flesh" || tag == "HitBox" || tag == "Headshot") return impactblood.get();
    if (tag == "DroneAI") drone = true;
    return nullptr;
}

void raycastfire::placeEffect(const engine::GameObject& effect, const engine::RaycastHit& hit) {
    // A random turn about the surface normal keeps repeated marks from looking alike. On a floor
    // the normal is already up, so this turn is the whole rotation.
    const int turn = world().random().range(-90, 90);
    // Turned about its own up axis after the up axis has been laid along the normal.
    const engine::Quat rotation = engine::Quat::fromToRotation(engine::Vec3::up, hit.normal) *
                                  engine::Quat::angleAxis(static_cast<float>(turn), engine::Vec3::up);
    engine::GameObject* copy = world().instantiate(effect, hit.point, rotation);
    // Parented with its world pose kept, so the mark stays on a target that moves.
    if (copy && hit.gameObject) copy->setParent(hit.gameObject, true);
}

void raycastfire::firebullet() {
    engine::GameObject& rig = *gameObject();
    // One ray from start to finish: find the target, apply the rules of its tag, push it, send the
    // damage, then draw the tracer and the impact. A miss returns before all of these.
    const engine::Vec3 direction = spreadDirection(inaccuracy);
    const auto hit = world().system<engine::PhysicsWorld>().raycast(rig.position(), direction, range,
                                                                     static_cast<std::uint32_t>(mask));
    if (!hit || !hit->gameObject || hit->gameObject->layer() == kIgnoredLayer) return;
    engine::GameObject& target = *hit->gameObject;
    // The tag of the collider that was struck decides; the target's own tag is only the fallback.
    const std::string tag = hit->collider ? hit->collider->gameObject()->tag() : target.tag();

    // A headshot overwrites damage for this one ray; the saved value is put back right after the
    // message is sent, ahead of the returns further down.
    const float d0 = damage;
    // Only one headshot counts per window. If several pellets of a shot strike the head, the first
    // gets the headshot damage and the rest deal the normal amount until isOneHS is cleared.
    if (tag == "Headshot" && !isOneHS) {
        damage = kHeadshotDamage;
        if (GM) GM->TriggerHeadshot();
        auto& store = world().store();
        addToSavedCounter(store, "PlayerHeadshots", 1);
        force = kHeadshotForce;
        isOneHS = true;
        if (GM) GM->TriggerFloatingDamage(&target, 1);
        // Ends the window by calling AutoIsOneHSDisabler after the delay.
        invoke("AutoIsOneHSDisabler", kHeadshotWindow);
    }
    if (tag == "DemoEnemy") {
        if (const engine::TypeInfo* type = engine::TypeRegistry::instance().find("TutorialHandlerScript"))
            callOp(world().findObjectOfType(*type), "TriggerWeaponSwitcherTutorial");
    }
    if (tag == "HitBox") {
        if (GM) GM->TriggerFloatingDamage(&target, 0);
        if (HitBox* box = target.getComponent<HitBox>()) {
            if (HealthScript* health = live(box->myScript)) {
                engine::log().info("HEREEEEEEEEEEEEEEEEEE " + std::to_string(playerID));
                // Set before the damage message goes out, so that the shooter is already known
                // when the hit is handled.
                health->hitBy = playerID;
            }
        }
    }
    if (tag == "Barrel") {
        // The barrel is triggered directly and, like other targets, also gets the push and the
        // message below.
        if (auto* barrel = target.getComponent<BarrelExplotionHandlerScript>()) barrel->DoDamageExplodeBarrel();
    }
    // Applied at the point of impact, so an off-centre hit also makes the body spin.
    if (hit->rigidbody) hit->rigidbody->addForceAtPosition(direction * force, hit->point);
    // Sent upwards because the collider is often a part of a body whose health sits on a parent.
    target.sendMessage("Damage", damage, engine::MessageScope::Upwards, false);
    damage = d0;

    if (lineprefab) {
        if (engine::GameObject* line = world().instantiate(*lineprefab, rig.position(), rig.rotation())) {
            auto* lr = line->getComponent<engine::LineRenderer>();
            // The renderer may sit on a child of the prefab.
            if (!lr) lr = line->getComponentInChildren<engine::LineRenderer>();
            if (lr) {
                // Both ends are world positions; in local space they would be offset by the line
                // object's own pose.
                lr->useWorldSpace = true;
                lr->setPositionCount(2);
                // The tracer is drawn from the muzzle although the ray starts at this object, so
                // it appears to leave the gun.
                lr->setPosition(0, currentmuzzle ? currentmuzzle->position() : rig.position());
                lr->setPosition(1, hit->point);
            }
        }
    }

    bool drone = false;
    engine::GameObject* effect = effectFor(tag, drone);
    // A drone gets no impact mark; its damage message has already gone out.
    if (drone) {
        engine::log().info("Drone AI");
        return;
    }
    if (!effect) return;
    placeEffect(*effect, *hit);
    if (engine::Component* droneHealth = componentNamed(target, "DroidHealth")) {
        callOp(droneHealth, "OnDamage", {engine::Value(kDroneDamage)});
        engine::log().info("Fire on droids!");
    }
}

void raycastfire::fireMelee() {
    engine::GameObject& rig = *gameObject();
    // Melee uses its own constants for spread, reach, damage and force, so the weapon's tuning
    // does not affect it. It has no headshot rule and leaves no tracer.
    const engine::Vec3 direction = spreadDirection(kMeleeSpread);
    const auto hit = world().system<engine::PhysicsWorld>().raycast(rig.position(), direction, kMeleeRange,
                                                                     static_cast<std::uint32_t>(mask));
    if (!hit || !hit->gameObject || hit->gameObject->layer() == kIgnoredLayer) return;
    engine::GameObject& target = *hit->gameObject;
    target.sendMessage("Damage", kMeleeDamage, engine::MessageScope::Upwards, false);
    if (hit->rigidbody) hit->rigidbody->addForceAtPosition(direction * kMeleeForce, hit->point);
    // Only the flesh tag gives blood here; the other tags share a single melee effect.
    engine::GameObject* effect = target.compareTag("flesh") ? impactblood.get() : impactmelee.get();
    if (effect) placeEffect(*effect, *hit);
}

void raycastfire::AutoIsOneHSDisabler() { isOneHS = false; }

void raycastfire::setCrossHairFire(bool on) {
    if (crossHair) crossHair->setBool("isFire", on);
}

void raycastfire::setHighlight(EnemyWrapperScript* wrapper, bool on) {
    if (!wrapper) return;
    // An outline component assigned on the wrapper takes precedence; without one the outline is
    // set on the wrapper's object.
    if (platform::OutlineEffect* effect = wrapper->highlighter.get()) {
        effect->setOn(on);
        return;
    }
    platform::setOutline(*wrapper->gameObject(), on);
}

void raycastfire::update() {
    UIManagerScript* hud = UIManagerScript::Insatnce.get();
    engine::GameObject& rig = *gameObject();
    // The aim test looks straight ahead without spread, so the crosshair shows where the centre of
    // the shots would go.
    const auto hit = world().system<engine::PhysicsWorld>().raycast(rig.position(), rig.forward(), range,
                                                                     static_cast<std::uint32_t>(mask));
    if (!hit || !hit->gameObject || !hud) return;
    engine::GameObject& target = *hit->gameObject;
    if (isAutoFire) {
        const bool onEnemy = target.layer() == kEnemyLayer;
        setCrossHairFire(onEnemy);
        // In automatic mode aiming at the enemy layer raises startFire, and aiming at another
        // object lowers it. The fire button and the outlines play no part.
        startFire = onEnemy;
        hud->SetCrossHairOnEnemy(onEnemy);
        return;
    }
    if (target.layer() == kEnemyLayer || target.layer() == kIgnoredLayer) {
        hud->SetCrossHairOnEnemy(true);
        if (isFireBtnPressed) setCrossHairFire(true);
        if (HitBox* box = target.getComponent<HitBox>()) {
            if (EnemyWrapperScript* wrapper = live(box->enemyWrapper)) {
                // Remembered so that the outline can be removed once the aim rests on something
                // else.
                tempHolder = wrapper;
                setHighlight(wrapper, true);
            }
        }
        return;
    }
    hud->SetCrossHairOnEnemy(false);
    // While the button is held, the crosshair keeps its firing state even off the enemy.
    if (!isFireBtnPressed) setCrossHairFire(false);
    if (tempHolder) setHighlight(tempHolder.get(), false);
}

}  // namespace game
