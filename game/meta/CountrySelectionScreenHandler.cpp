// CountrySelectionScreenHandler.cpp -- the menu draws the flag, so the picker only saves and asks it to redraw.
#include "game/meta/CountrySelectionScreenHandler.h"

#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/store/SaveStore.h"
#include "game/meta/MMHandler.h"
#include "game/meta/SavedKeys.h"

namespace game {

// Takes a flag tap through in one pass: the ID is stored, the menu refreshed, the picker closed
// and the home action run.
void CountrySelectionScreenHandler::reflect(engine::TypeBuilder<CountrySelectionScreenHandler>& t) {
    t.op("OnFlagClick", &CountrySelectionScreenHandler::OnFlagClick);
}
FPS_REGISTER(CountrySelectionScreenHandler)

void CountrySelectionScreenHandler::OnFlagClick(int flagID) {
    // The menu is optional here: without a live one the flag is still saved and the picker still
    // closes.
    MMHandler* menu = MMHandler::instance && !MMHandler::instance->isDestroyed() ? MMHandler::instance.get() : nullptr;
    if (menu) menu->BtnYesSFX();
    auto& store = world().store();
    // Must precede UpdatedMMPlayerFlag, which receives no ID and so depends on the stored one.
    store.setInt(savedkey::SelectedFlagID, flagID);
    if (menu) menu->UpdatedMMPlayerFlag();
    gameObject()->setActive(false);
    if (menu) menu->BtnHomeClick();
    // Only 0 moves on to 1; a later value is left alone.
    if (store.getInt(savedkey::MMT) == 0) store.setInt(savedkey::MMT, 1);
}

}  // namespace game
