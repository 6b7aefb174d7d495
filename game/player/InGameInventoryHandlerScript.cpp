// InGameInventoryHandlerScript.cpp -- ownership is read from the saved keys each time the list opens, so a
// weapon bought in the level's shop a moment ago is already unlocked here.
#include "game/player/InGameInventoryHandlerScript.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/store/SaveStore.h"
#include "game/player/InGameINventoryHandler.h"
#include "game/player/weaponselector.h"

namespace game {

void InGameInventoryHandlerScript::reflect(engine::TypeBuilder<InGameInventoryHandlerScript>& t) {
    using I = InGameInventoryHandlerScript;
    t.field("weaponTags", &I::weaponTags)
        .field("weaponOrgGameID", &I::weaponOrgGameID)
        .field("weaponsLock", &I::weaponsLock)
        .field("wSelector", &I::wSelector)
        .field("WeaponBtns", &I::WeaponBtns)
        .op("OnWeaponClick", &I::OnWeaponClick)
        .op("SetWeaponStat", &I::SetWeaponStat);
}
FPS_REGISTER(InGameInventoryHandlerScript)

void InGameInventoryHandlerScript::start() {
    if (!wSelector) wSelector = world().findObjectOfType<weaponselector>();
}

void InGameInventoryHandlerScript::onEnable() { SetWeaponStat(); }

bool InGameInventoryHandlerScript::owns(int weaponID) const {
    if (weaponID < 0 || weaponID >= static_cast<int>(weaponTags.size())) return false;
    return world().store().getInt(weaponTags[static_cast<std::size_t>(weaponID)]) != 0;
}

void InGameInventoryHandlerScript::SetWeaponStat() {
    for (std::size_t i = 0; i < weaponTags.size() && i < weaponsLock.size(); ++i)
        if (weaponsLock[i]) weaponsLock[i]->setActive(world().store().getInt(weaponTags[i]) == 0);
}

void InGameInventoryHandlerScript::OnWeaponClick(int weaponID) {
    if (weaponID < 0 || weaponID >= static_cast<int>(weaponTags.size()) ||
        weaponID >= static_cast<int>(weaponOrgGameID.size())) {
        engine::log().error("InGameInventoryHandlerScript: no listed weapon " + std::to_string(weaponID));
        return;
    }
    if (!owns(weaponID)) return;
    if (!wSelector) wSelector = world().findObjectOfType<weaponselector>();
    const int slot = weaponOrgGameID[static_cast<std::size_t>(weaponID)];
    if (wSelector) wSelector->SwitchWeaponWithIndex(slot);
    world().store().setInt("EquipedWeaponID", slot);
    // The list lives on the pop-up panel: closing it through the panel unlocks the HUD buttons again.
    if (auto* panel = gameObject()->getComponentInParent<InGameINventoryHandler>())
        panel->DisableScreen();
    else
        gameObject()->setActive(false);
}

}  // namespace game
