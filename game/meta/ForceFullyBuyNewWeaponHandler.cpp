// ForceFullyBuyNewWeaponHandler.cpp -- awards hang on exact progress values, so each is handed out once.
#include "game/meta/ForceFullyBuyNewWeaponHandler.h"
#include "game/meta/SavedKeys.h"

#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/store/SaveStore.h"

namespace game {

// Compares the saved LevelCount with two milestones, 2 and 5, each time the panel is enabled. On a
// match it shows that weapon's object, marks the weapon as owned and equips it.
void ForceFullyBuyNewWeaponHandler::reflect(engine::TypeBuilder<ForceFullyBuyNewWeaponHandler>& t) {
    using F = ForceFullyBuyNewWeaponHandler;
    t.field("CQ16", &F::CQ16)
        .field("Spectre", &F::Spectre)
        .field("adsHolder", &F::adsHolder)
        .op("SwitchToMM", &F::SwitchToMM);
}
FPS_REGISTER(ForceFullyBuyNewWeaponHandler)

void ForceFullyBuyNewWeaponHandler::onEnable() {
    // Happens on every enabling, award or not, so the holder stays hidden until SwitchToMM shows
    // it.
    if (adsHolder) adsHolder->setActive(false);
    auto& store = world().store();
    const int progress = store.getInt(savedkey::LevelCount);
    // The ownership flag stops a repeat: enabling the panel again while LevelCount is still 2
    // finds CQ16 at 1 and changes nothing.
    if (progress == 2 && store.getInt(savedkey::CQ16) == 0) {
        if (CQ16) CQ16->setActive(true);
        store.setInt(savedkey::CQ16, 1);
        // Replaces whatever weapon the player had equipped before.
        store.setInt(savedkey::EquipedWeaponID, 24);
    } else if (progress == 5 && store.getInt(savedkey::spectreM4) == 0) {
        if (Spectre) Spectre->setActive(true);
        store.setInt(savedkey::spectreM4, 1);
        store.setInt(savedkey::EquipedWeaponID, 13);
    }
    if (adsHolder) adsHolder->setActive(false);
}

void ForceFullyBuyNewWeaponHandler::SwitchToMM() {
    if (adsHolder) adsHolder->setActive(true);
}

}  // namespace game
