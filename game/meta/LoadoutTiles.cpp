// LoadoutTiles.cpp -- ownership and the carried weapon live in the store; the tiles only show them.
#include "game/meta/LoadoutTiles.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/store/SaveStore.h"
#include "game/audio/SoundHandlerScript.h"
#include "game/meta/TimedNote.h"

namespace game {

void LoadoutTiles::reflect(engine::TypeBuilder<LoadoutTiles>& t) {
    using L = LoadoutTiles;
    t.field("weaponTags", &L::weaponTags)
        .field("weaponOrgGameID", &L::weaponOrgGameID)
        .field("weaponNames", &L::weaponNames)
        .field("locks", &L::locks)
        .field("frames", &L::frames)
        .field("note", &L::note)
        .op("OnTileClick", &L::OnTileClick)
        .op("Refresh", &L::Refresh);
}
FPS_REGISTER(LoadoutTiles)

namespace {
// Lists may be shorter than weaponTags or hold empty entries; such a tile simply has no lock or
// frame to switch.
void show(const std::vector<engine::Ref<engine::GameObject>>& list, std::size_t i, bool on) {
    if (i < list.size() && list[i]) list[i]->setActive(on);
}
}  // namespace

void LoadoutTiles::onEnable() {
    if (note) note->Hide();
    Refresh();
}

bool LoadoutTiles::validTile(int tile) const {
    // The sign is tested before the cast, because -1 as size_t would become a huge index. Both
    // lists are checked since OnTileClick() reads both; weaponNames is left out because a missing
    // name falls back to the tag.
    if (tile >= 0 && static_cast<std::size_t>(tile) < weaponTags.size() &&
        static_cast<std::size_t>(tile) < weaponOrgGameID.size())
        return true;
    engine::log().error("LoadoutTiles: no weapon tile " + std::to_string(tile));
    return false;
}

void LoadoutTiles::Refresh() {
    auto& store = world().store();
    const int carried = store.getInt("EquipedWeaponID");
    for (std::size_t i = 0; i < weaponTags.size(); ++i) {
        show(locks, i, store.getInt(weaponTags[i]) == 0);
        // The frame follows the weapon index, not the tile position: with ids 0, 3, 5 and a
        // carried value of 3, tile 1 is framed. A tile with no id gets no frame.
        show(frames, i, i < weaponOrgGameID.size() && weaponOrgGameID[i] == carried);
    }
}

void LoadoutTiles::OnTileClick(int tile) {
    if (!validTile(tile)) return;
    const auto i = static_cast<std::size_t>(tile);
    auto& store = world().store();
    const std::string name = i < weaponNames.size() ? weaponNames[i] : weaponTags[i];
    if (auto* shs = world().findObjectOfType<SoundHandlerScript>()) shs->BtnClickSFX(0);
    if (store.getInt(weaponTags[i]) == 0) {
        if (note) note->Show("Buy the " + name + " in the shop to take it into battle.");
        return;
    }
    // The weapon's in-level index is saved, not the tile number. Refresh() reads this key back, so
    // it must run after the write or the frame would stay on the previous weapon.
    store.setInt("EquipedWeaponID", weaponOrgGameID[i]);
    Refresh();
    if (note) note->Show("EQUIPPED: " + name);
}

}  // namespace game
