// InGameWeaponPickupScript.h -- the one dropped weapon of a level: shows a random model, equips it on touch.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace game {

class weaponselector;

class InGameWeaponPickupScript : public engine::Component {
    FPS_COMPONENT(InGameWeaponPickupScript, engine::Component)
  public:
    // The offer on show: an index into equipedWeaponID and weaponModels.
    int weaponID = 0;
    // Weapon selector slot per weapon-table index.
    std::vector<int> weaponOrgGameID;
    // The weapons that can be offered, as indices into weaponOrgGameID.
    std::vector<int> equipedWeaponID;
    // Display model per offer, in the order of equipedWeaponID.
    std::vector<engine::Ref<engine::GameObject>> weaponModels;
    // What is hidden once the weapon is taken; this object when unset.
    engine::Ref<engine::GameObject> pickUpObject;
    engine::Ref<weaponselector> wSelector;

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void onTriggerEnter(engine::Collider& other) override;

  private:
    void drawOffer();
};

}  // namespace game
