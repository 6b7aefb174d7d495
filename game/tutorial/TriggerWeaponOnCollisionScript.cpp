// TriggerWeaponOnCollisionScript.cpp -- only the player's own collider hands the weapon over.
#include "game/tutorial/TriggerWeaponOnCollisionScript.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Reflect.h"
#include "game/player/PlayerControllerWrapperScript.h"

namespace game {

// Equips the player through PCW on the first entry by an object tagged Player, then switches off
// the pickup effect and flips the two object lists. The isOnce flag makes later entries return at
// once.
void TriggerWeaponOnCollisionScript::reflect(engine::TypeBuilder<TriggerWeaponOnCollisionScript>& t) {
    using T = TriggerWeaponOnCollisionScript;
    t.field("isOnce", &T::isOnce)
        .field("PCW", &T::PCW)
        .field("message", &T::message)
        .field("effect", &T::effect)
        .field("objToEnable", &T::objToEnable)
        .field("objToDisable", &T::objToDisable);
}
FPS_REGISTER(TriggerWeaponOnCollisionScript)

void TriggerWeaponOnCollisionScript::onTriggerEnter(engine::Collider& other) {
    if (isOnce || other.gameObject()->tag() != "Player") return;
    // A missing wrapper is logged but does not stop the rest, so the zone is spent and its objects
    // are switched even though no weapon was handed over.
    if (PCW)
        PCW->EquipWeapon(kRemoteBombSlot);
    else
        engine::log().warning("TriggerWeaponOnCollisionScript: no player wrapper to hand the weapon to");
    isOnce = true;
    if (effect) effect->setActive(false);
    for (auto& o : objToEnable)
        if (o) o->setActive(true);
    // Runs last, so an object in both lists ends up off.
    for (auto& o : objToDisable)
        if (o) o->setActive(false);
}

}  // namespace game
