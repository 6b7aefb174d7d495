// PlayerCompanionHandlerScript.cpp -- name and flag of a friendly bot, and its replacement when it goes.
#include "game/player/PlayerCompanionHandlerScript.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/tdm/DTMManagerScript.h"

namespace game {

void PlayerCompanionHandlerScript::reflect(engine::TypeBuilder<PlayerCompanionHandlerScript>& t) {
    using C = PlayerCompanionHandlerScript;
    t.field("companionID", &C::companionID)
        .field("companionFlag", &C::companionFlag)
        .field("companionName", &C::companionName)
        .op("ToSetCompanionName", &C::ToSetCompanionName)
        .op("ToSetCompanionFlag", &C::ToSetCompanionFlag);
}
FPS_REGISTER(PlayerCompanionHandlerScript)

void PlayerCompanionHandlerScript::onDestroy() {
    // Leaving the level removes the manager too: a respawn asked of a manager on its way out never runs.
    DTMManagerScript* manager = DTMManagerScript::Instance.get();
    if (!manager || manager->isDestroyed() || !manager->gameObject()->activeInHierarchy()) return;
    manager->SpawnTeamACompanion(companionID);
}

void PlayerCompanionHandlerScript::ToSetCompanionName(std::string name) {
    if (companionName) companionName->setText(name);
}

void PlayerCompanionHandlerScript::ToSetCompanionFlag(std::string flagSprite) {
    if (companionFlag) companionFlag->picture = std::move(flagSprite);
}

}  // namespace game
