// InGameInventoryHandlerScript.h -- the in-level list of the player's weapons: locks on the unowned, equip on tap.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace game {

class weaponselector;

class InGameInventoryHandlerScript : public engine::Component {
    FPS_COMPONENT(InGameInventoryHandlerScript, engine::Component)
public:
    // Per listed weapon: its saved ownership key, its weapon selector slot, its lock icon and its button.
    std::vector<std::string> weaponTags;
    std::vector<int> weaponOrgGameID;
    std::vector<engine::Ref<engine::GameObject>> weaponsLock;
    engine::Ref<weaponselector> wSelector;
    std::vector<engine::Ref<engine::GameObject>> WeaponBtns;

    void start() override;
    void onEnable() override;

    // Equips listed weapon `weaponID` when it is owned, and closes the list.
    void OnWeaponClick(int weaponID);
    void SetWeaponStat();

    bool owns(int weaponID) const;
};

}  // namespace game
