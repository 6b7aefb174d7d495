// PlayerControllerWrapperScript.cpp -- equips a weapon slot on the player and remembers the last real weapon.
#include "game/player/PlayerControllerWrapperScript.h"

#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/store/SaveStore.h"
#include "game/player/playercontroller.h"
#include "game/player/weaponselector.h"
#include "game/meta/SavedKeys.h"

namespace game {

void PlayerControllerWrapperScript::reflect(engine::TypeBuilder<PlayerControllerWrapperScript>& t) {
    using W = PlayerControllerWrapperScript;
    t.field("playerHandler", &W::playerHandler)
        .field("weaponHandler", &W::weaponHandler)
        .field("weaponToEquipID", &W::weaponToEquipID)
        .op("EquipWeapon", &W::EquipWeapon)
        .op("EquipWeaponLastWeapon", &W::EquipWeaponLastWeapon);
}
FPS_REGISTER(PlayerControllerWrapperScript)

void PlayerControllerWrapperScript::start() {
    playerHandler = getComponent<playercontroller>();
    weaponHandler = getComponent<weaponselector>();
    weaponToEquipID = world().store().getInt(savedkey::EquipedWeaponID);
}

void PlayerControllerWrapperScript::EquipWeapon(int weaponID) {
    // The bomb is a detour: after planting, the player gets the remembered weapon back.
    if (weaponID != kRemoteBombID) weaponToEquipID = weaponID;
    if (weaponHandler) weaponHandler->SwitchWeaponWithIndex(weaponID);
}

void PlayerControllerWrapperScript::EquipWeaponLastWeapon() {
    if (weaponHandler) weaponHandler->SwitchWeaponWithIndex(weaponToEquipID);
}

}  // namespace game
