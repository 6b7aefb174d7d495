// LevelStats.h -- one row of the mission level table, and the kinds of level.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "engine/reflect/TypeInfo.h"

namespace game {

// Describes one mission level as a record whose fields are registered by name, together with the
// kinds a level can have.
enum class LevelType { None = 0, Boss = 1, Droids = 2 };
inline std::span<const std::string_view> enumNames(LevelType) {
    // A name's position is its enum value, "Droids" at 2 for instance, so a new kind must take the
    // same place in both lists.
    static constexpr std::array<std::string_view, 3> names{"None", "Boss", "Droids"};
    return names;
}

struct LevelStats {
    std::string LevelNo;
    int envID = 0;
    int enemiesInLevel = 0;
    bool isRandonEnemies = false;
    LevelType levelType = LevelType::None;

    static void reflect(engine::RecordBuilder<LevelStats>& r) {
        r.field("LevelNo", &LevelStats::LevelNo)
            .field("envID", &LevelStats::envID)
            .field("enemiesInLevel", &LevelStats::enemiesInLevel)
            .field("isRandonEnemies", &LevelStats::isRandonEnemies)
            .field("levelType", &LevelStats::levelType);
    }
};

}  // namespace game
