// PlayerRankInfo.h -- one entry of the rank boards: who, under which flag, with how many kills and headshots.
#pragma once

#include <string>

#include "engine/reflect/TypeInfo.h"

namespace game {

struct PlayerRankInfo {
    int playerID = 0;
    std::string playerName;
    // Index into the main menu's `flagsSprites`; outside it (-1 from an outside board) no flag is drawn.
    int playerFlagID = 0;
    int playerKills = 0;
    int playerHeadshots = 0;

    PlayerRankInfo() = default;
    PlayerRankInfo(int id, std::string name, int flagID, int kills, int headshots)
        : playerID(id), playerName(std::move(name)), playerFlagID(flagID), playerKills(kills),
          playerHeadshots(headshots) {}
    void FillInfo(int id, std::string name, int flagID, int kills, int headshots) {
        *this = PlayerRankInfo(id, std::move(name), flagID, kills, headshots);
    }
    friend bool operator==(const PlayerRankInfo&, const PlayerRankInfo&) = default;

    static void reflect(engine::RecordBuilder<PlayerRankInfo>& r) {
        r.field("playerID", &PlayerRankInfo::playerID)
            .field("playerName", &PlayerRankInfo::playerName)
            .field("playerFlagID", &PlayerRankInfo::playerFlagID)
            .field("playerKills", &PlayerRankInfo::playerKills)
            .field("playerHeadshots", &PlayerRankInfo::playerHeadshots);
    }
};

}  // namespace game
