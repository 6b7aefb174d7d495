// WarriorZoneEnvSelectionScript.cpp -- environment 0 is the mission's; free-for-all opens on environment 1.
#include "game/meta/WarriorZoneEnvSelectionScript.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "game/core/MMStatsHolder.h"

namespace game {

// Chooses the free-for-all environment: opening the panel preselects environment 1, and a tap
// stores its number in the shared stats holder, moves the highlight and hands over to the level
// selection.
void WarriorZoneEnvSelectionScript::reflect(engine::TypeBuilder<WarriorZoneEnvSelectionScript>& t) {
    using W = WarriorZoneEnvSelectionScript;
    t.field("highlighter", &W::highlighter)
        .field("levelSelection", &W::levelSelection)
        .op("OnEnvClickByID", &W::OnEnvClickByID);
}
FPS_REGISTER(WarriorZoneEnvSelectionScript)

void WarriorZoneEnvSelectionScript::highlight(int envID) {
    // An ID with no entry, such as 5 among three highlighters, matches no index and turns them all
    // off.
    for (std::size_t i = 0; i < highlighter.size(); ++i)
        if (highlighter[i]) highlighter[i]->setActive(static_cast<int>(i) == envID);
}

void WarriorZoneEnvSelectionScript::onEnable() {
    highlight(1);
    if (auto* h = MMStatsHolder::current(world()))
        h->selectedEnvID = 1;
    else
        engine::log().error("WarriorZoneEnvSelectionScript: no stats holder");
}

void WarriorZoneEnvSelectionScript::OnEnvClickByID(int envID) {
    if (auto* h = MMStatsHolder::current(world())) h->selectedEnvID = envID;
    highlight(envID);
    if (levelSelection) levelSelection->setActive(true);
    // Comes last because it switches off the picker's own object, once the level selection is
    // already up.
    gameObject()->setActive(false);
}

}  // namespace game
