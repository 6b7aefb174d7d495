// LevelPlacemenetManager.cpp -- switches on the selected level's object and reads its enemy count.
#include "game/core/LevelPlacemenetManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "game/core/MMStatsHolder.h"

namespace game {

// Picks the scene object for the selected level and publishes that level's enemy count, which
// LevelHandlerScript compares with the hub's kills. The id comes from the stats holder, and levels
// and EnemiesInLevel are parallel lists read at the same index.
engine::Ref<LevelPlacemenetManager> LevelPlacemenetManager::Instance;

void LevelPlacemenetManager::reflect(engine::TypeBuilder<LevelPlacemenetManager>& t) {
    using L = LevelPlacemenetManager;
    t.staticField("Instance", &L::Instance)
        .field("levels", &L::levels)
        .field("EnemiesInLevel", &L::EnemiesInLevel)
        .field("isKillBAse", &L::isKillBAse)
        .field("SelectedLevelID", &L::SelectedLevelID)
        .field("enemyInSelectedLevel", &L::enemyInSelectedLevel)
        .op("SetKIllBAseInLevel", &L::SetKIllBAseInLevel);
}
FPS_REGISTER(LevelPlacemenetManager)

void LevelPlacemenetManager::start() {
    if (!Instance) Instance = this;
    auto* msh = world().findObjectOfType<MMStatsHolder>();
    SelectedLevelID = msh ? msh->selectedLevelID : 0;
    const auto i = static_cast<std::size_t>(SelectedLevelID);
    // Both lists must reach the index: with five objects but four counts, id 4 is refused and the
    // enemy count stays as it was.
    if (SelectedLevelID < 0 || i >= levels.size() || i >= EnemiesInLevel.size()) {
        engine::log().error("LevelPlacemenetManager: no level " + std::to_string(SelectedLevelID) + " in this scene");
        return;
    }
    if (levels[i]) levels[i]->setActive(true);
    enemyInSelectedLevel = EnemiesInLevel[i];
}

void LevelPlacemenetManager::SetKIllBAseInLevel(int levelID) {
    if (levelID < 0) return;
    // Grows the list on demand: id 6 on an empty list makes seven entries, the first six false.
    if (static_cast<std::size_t>(levelID) >= isKillBAse.size()) isKillBAse.resize(static_cast<std::size_t>(levelID) + 1);
    isKillBAse[static_cast<std::size_t>(levelID)] = true;
}

}  // namespace game
