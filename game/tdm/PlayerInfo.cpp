// PlayerInfo.cpp -- one member's line of a team match roster.
#include "game/tdm/PlayerInfo.h"

#include <utility>

#include "engine/reflect/Reflect.h"

namespace game {

// Stores one roster member's identity and score. The constructor sets the identity alone, FillInfo
// overwrites the score as well, and reflect exposes the fields by name.
PlayerInfo::PlayerInfo(int playerID_, std::string playerName_, std::string playerFlagSprite_)
    : playerID(playerID_), playerName(std::move(playerName_)), playerFlagSprite(std::move(playerFlagSprite_)) {}

// Replaces kills and deaths too, so a caller that wants to keep the score must pass the current
// values.
void PlayerInfo::FillInfo(int playerID_, std::string playerName_, std::string playerFlagSprite_, int playerKills_,
                          int playerDeaths_) {
    playerID = playerID_;
    playerName = std::move(playerName_);
    playerFlagSprite = std::move(playerFlagSprite_);
    playerKills = playerKills_;
    playerDeaths = playerDeaths_;
}

void PlayerInfo::reflect(engine::RecordBuilder<PlayerInfo>& r) {
    r.field("playerID", &PlayerInfo::playerID)
        .field("playerName", &PlayerInfo::playerName)
        .field("playerFlagSprite", &PlayerInfo::playerFlagSprite)
        .field("playerKills", &PlayerInfo::playerKills)
        .field("playerDeaths", &PlayerInfo::playerDeaths);
}

}  // namespace game
