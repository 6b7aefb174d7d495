// HudLinks.h -- reaches the level components the HUD only talks to now and then, by their registered names.
#pragma once

#include <initializer_list>
#include <string_view>

#include "engine/reflect/Value.h"

namespace engine {
class Component;
class World;
}  // namespace engine

namespace game {

// The hitscan weapon, the level clock and the ad manager live in other folders and are missing from some
// levels (menus, cut-scenes, tests); going by name keeps the HUD free of those builds and safe without them.
class HudLinks {
public:
    // The type's static instance field when it is set, else the first live component of the type; null when
    // the type is unknown or nothing of it is loaded.
    static engine::Component* find(engine::World& world, std::string_view typeName);
    // Calls an operation by name; false when the component is null or the call does not fit.
    static bool call(engine::Component* c, std::string_view op, std::initializer_list<engine::Value> args = {});
    static bool setField(engine::Component* c, std::string_view field, const engine::Value& v);
    // An empty value when the component or the field is missing.
    static engine::Value getField(const engine::Component* c, std::string_view field);
    static int getInt(const engine::Component* c, std::string_view field, int fallback = 0);
};

}  // namespace game
