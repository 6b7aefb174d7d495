// PlayerInfo.h -- one member's line of a team match roster: who it is and how its match goes.
#pragma once

#include <string>

#include "engine/reflect/TypeInfo.h"

namespace game {

struct PlayerInfo {
    // The member's position in its team's list: the roster index its bullets and kills carry.
    int playerID = 0;
    std::string playerName;
    // Picture name of the member's flag ("flags/flag_7").
    std::string playerFlagSprite;
    int playerKills = 0;
    int playerDeaths = 0;

    PlayerInfo() = default;
    PlayerInfo(int playerID_, std::string playerName_, std::string playerFlagSprite_);
    void FillInfo(int playerID_, std::string playerName_, std::string playerFlagSprite_, int playerKills_,
                  int playerDeaths_);

    static void reflect(engine::RecordBuilder<PlayerInfo>& r);
};

}  // namespace game
