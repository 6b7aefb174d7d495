// InGameWeaponPickupScript.cpp -- the offer is drawn again on every hide, so the next drop shows a new model.
#include "game/player/InGameWeaponPickupScript.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Reflect.h"
#include "game/player/weaponselector.h"

namespace game {

// Offers one randomly drawn weapon and equips it when the player touches the trigger. Enabling
// draws an offer and shows its model; touching turns the offer into a selector slot through two
// tables, switches the weapon and hides the pick-up.
void InGameWeaponPickupScript::reflect(engine::TypeBuilder<InGameWeaponPickupScript>& t) {
    t.field("weaponID", &InGameWeaponPickupScript::weaponID)
        .field("weaponOrgGameID", &InGameWeaponPickupScript::weaponOrgGameID)
        .field("equipedWeaponID", &InGameWeaponPickupScript::equipedWeaponID)
        .field("weaponModels", &InGameWeaponPickupScript::weaponModels)
        .field("pickUpObject", &InGameWeaponPickupScript::pickUpObject)
        .field("wSelector", &InGameWeaponPickupScript::wSelector);
}
FPS_REGISTER(InGameWeaponPickupScript)

void InGameWeaponPickupScript::start() {
    wSelector = world().findObjectOfType<weaponselector>();
}

// An empty list gives 0, which onTriggerEnter then turns down as out of range.
void InGameWeaponPickupScript::drawOffer() {
    weaponID =
        equipedWeaponID.empty() ? 0 : world().random().range(0, static_cast<int>(equipedWeaponID.size()));
}

void InGameWeaponPickupScript::onEnable() {
    drawOffer();
    for (auto& model : weaponModels)
        if (model) model->setActive(false);
    // The model list may be shorter than the offer list: such an offer shows no model but can
    // still be taken.
    if (weaponID < static_cast<int>(weaponModels.size()) && weaponModels[static_cast<std::size_t>(weaponID)])
        weaponModels[static_cast<std::size_t>(weaponID)]->setActive(true);
}

void InGameWeaponPickupScript::onDisable() {
    drawOffer();
}

void InGameWeaponPickupScript::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject()->compareTag("Player")) return;
    const std::string where = "InGameWeaponPickupScript on " + gameObject()->path();
    if (weaponID < 0 || weaponID >= static_cast<int>(equipedWeaponID.size())) {
        engine::log().error(where + ": offer " + std::to_string(weaponID) + " is not in equipedWeaponID");
        return;
    }
    // Two lookups: with weaponID 1 and equipedWeaponID {4, 7}, entry is 7 and the slot is
    // weaponOrgGameID[7].
    const int entry = equipedWeaponID[static_cast<std::size_t>(weaponID)];
    if (entry < 0 || entry >= static_cast<int>(weaponOrgGameID.size())) {
        engine::log().error(where + ": weapon " + std::to_string(entry) + " is not in weaponOrgGameID");
        return;
    }
    // The player may have been built after this pick-up started.
    if (!wSelector) wSelector = world().findObjectOfType<weaponselector>();
    if (wSelector)
        wSelector->SwitchWeaponWithIndex(weaponOrgGameID[static_cast<std::size_t>(entry)]);
    else
        engine::log().error(where + ": no weapon selector");
    // Hiding comes last: when it disables this component, onDisable draws a new weaponID, so the
    // slot must already have been read. A missing selector does not keep the pick-up on show.
    engine::GameObject* shown = pickUpObject ? pickUpObject.get() : gameObject();
    shown->setActive(false);
}

}  // namespace game
