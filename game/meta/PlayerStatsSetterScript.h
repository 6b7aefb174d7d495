// PlayerStatsSetterScript.h -- one row of a rank board: place, name, flag and count, with medals for the top three.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class PlayerStatsSetterScript : public engine::Component {
    FPS_COMPONENT(PlayerStatsSetterScript, engine::Component)
public:
    engine::Ref<engine::Text> playerIDText;
    engine::Ref<engine::Text> playerNameText;
    engine::Ref<engine::Text> playerKillText;
    engine::Ref<engine::Image> playerFlagImage;
    // [0] to [2] for places 1 to 3.
    std::vector<engine::Ref<engine::GameObject>> icons;
    std::vector<engine::Ref<engine::GameObject>> flairs;

    // `playerFlagSprite` is a picture name; empty draws no flag.
    void SetPlayerData(int playerID, const std::string& playerName, const std::string& playerFlagSprite,
                       int playerKills);
};

}  // namespace game
