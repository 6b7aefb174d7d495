// PlayerControllerWrapperScript.h -- equips a weapon slot on the player and remembers the last real weapon.
#pragma once

#include "engine/core/Component.h"

namespace game {

class playercontroller;
class weaponselector;

class PlayerControllerWrapperScript : public engine::Component {
    FPS_COMPONENT(PlayerControllerWrapperScript, engine::Component)
public:
    // The remote bomb's slot: equipping it must not overwrite the weapon to come back to.
    static constexpr int kRemoteBombID = 31;

    engine::Ref<playercontroller> playerHandler;
    engine::Ref<weaponselector> weaponHandler;
    int weaponToEquipID = 4;

    void start() override;

    void EquipWeapon(int weaponID);
    void EquipWeaponLastWeapon();
};

}  // namespace game
