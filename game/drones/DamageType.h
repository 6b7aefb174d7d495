// DamageType.h -- the kinds of damage the drone framework tells apart.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace game {

enum class DamageType { None = 0, Melee = 1, Bullet = 2, Laser = 3, Explosion = 4 };

inline std::span<const std::string_view> enumNames(DamageType) {
    static constexpr std::array<std::string_view, 5> names{"None", "Melee", "Bullet", "Laser", "Explosion"};
    return names;
}

}  // namespace game
