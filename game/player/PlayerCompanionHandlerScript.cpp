// PlayerCompanionHandlerScript.cpp -- name and flag of a friendly bot, and its replacement when it goes.
#include "game/player/PlayerCompanionHandlerScript.h"

#include <utility>

#include "engine/reflect/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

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
    // The team death match score manager spawns a replacement companion for team A in slot `companionID`
    // (SpawnTeamACompanion) once it joins the level; without it a removed companion is simply gone.
}

void PlayerCompanionHandlerScript::ToSetCompanionName(std::string name) {
    if (companionName) companionName->setText(name);
}

void PlayerCompanionHandlerScript::ToSetCompanionFlag(std::string flagSprite) {
    if (companionFlag) companionFlag->picture = std::move(flagSprite);
}

}  // namespace game
