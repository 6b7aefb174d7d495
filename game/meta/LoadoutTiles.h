// LoadoutTiles.h -- the weapon tiles before a level: each shows its weapon, a lock while it is not owned and a
// frame on the weapon that will be carried; a tap on an owned one carries it, on a locked one says how to get it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace game {

class TimedNote;

class LoadoutTiles : public engine::Component {
    FPS_COMPONENT(LoadoutTiles, engine::Component)
public:
    // Per tile, in the same order: the saved ownership key, the in-level weapon index written to
    // "EquipedWeaponID", the shown name, the lock drawn over it and the frame around it.
    std::vector<std::string> weaponTags;
    std::vector<int> weaponOrgGameID;
    std::vector<std::string> weaponNames;
    std::vector<engine::Ref<engine::GameObject>> locks;
    std::vector<engine::Ref<engine::GameObject>> frames;
    engine::Ref<TimedNote> note;

    void onEnable() override;

    void OnTileClick(int tile);
    // Locks from the ownership keys, the frame from "EquipedWeaponID".
    void Refresh();

private:
    bool validTile(int tile) const;
};

}  // namespace game
