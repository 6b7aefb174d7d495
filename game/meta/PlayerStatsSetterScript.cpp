// PlayerStatsSetterScript.cpp -- names from outside are shown through the profile's name rule, never raw.
#include "game/meta/PlayerStatsSetterScript.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/meta/PlayerName.h"

namespace game {

// Fills one player's display with an id, name, kill count and flag. SetPlayerData writes each
// value to its own widget and skips a widget that is not set, so a layout may leave some out.
void PlayerStatsSetterScript::reflect(engine::TypeBuilder<PlayerStatsSetterScript>& t) {
    using P = PlayerStatsSetterScript;
    t.field("playerIDText", &P::playerIDText)
        .field("playerNameText", &P::playerNameText)
        .field("playerKillText", &P::playerKillText)
        .field("playerFlagImage", &P::playerFlagImage)
        .field("icons", &P::icons)
        .field("flairs", &P::flairs)
        .op("SetPlayerData", &P::SetPlayerData);
}
FPS_REGISTER(PlayerStatsSetterScript)

void PlayerStatsSetterScript::SetPlayerData(int playerID, const std::string& playerName,
                                            const std::string& playerFlagSprite, int playerKills) {
    if (playerIDText) playerIDText->setText(std::to_string(playerID));
    // Spaces around the name are trimmed, and a name with no allowed characters appears as
    // "Soldier".
    if (playerNameText) playerNameText->setText(PlayerName::shown(playerName));
    if (playerKillText) playerKillText->setText(std::to_string(playerKills));
    if (playerFlagImage) {
        playerFlagImage->picture = playerFlagSprite;
        // An empty picture name hides the flag's whole object. Setting the state on every call
        // brings it back when the same display is filled again with a flag.
        playerFlagImage->gameObject()->setActive(!playerFlagSprite.empty());
    }
}

}  // namespace game
