// TriggerPopUpOnTriggerScript.cpp -- the HUD hides the pop-up by itself after its authored stay.
#include "game/tutorial/TriggerPopUpOnTriggerScript.h"

#include "engine/physics/Collider.h"
#include "engine/reflect/Reflect.h"
#include "game/hud/UIManagerScript.h"

namespace game {

// Turns the player's first entry into a HUD message and a switch of two object lists. The isOnce
// flag closes the zone afterwards; as a reflected field it can also start out set, and then the
// zone does nothing.
void TriggerPopUpOnTriggerScript::reflect(engine::TypeBuilder<TriggerPopUpOnTriggerScript>& t) {
    using T = TriggerPopUpOnTriggerScript;
    t.field("isOnce", &T::isOnce)
        .field("message", &T::message)
        .field("objToEnable", &T::objToEnable)
        .field("objToDisable", &T::objToDisable);
}
FPS_REGISTER(TriggerPopUpOnTriggerScript)

void TriggerPopUpOnTriggerScript::onTriggerEnter(engine::Collider& other) {
    if (isOnce || other.gameObject()->tag() != "Player") return;
    // Without a HUD manager only the message is lost: the lists are still switched and the zone is
    // still used up.
    if (UIManagerScript::Insatnce) UIManagerScript::Insatnce->TriggerPopUpMessage(message);
    for (auto& o : objToEnable)
        if (o) o->setActive(true);
    for (auto& o : objToDisable)
        if (o) o->setActive(false);
    isOnce = true;
}

}  // namespace game
