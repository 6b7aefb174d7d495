// HudLinks.h -- reaches the level components the HUD only knows by their registered names (the level clock).
#pragma once

#include <initializer_list>
#include <string_view>

#include "engine/reflect/Value.h"

namespace engine {
class Component;
class Text;
class World;
}  // namespace engine

namespace game {

// The level clock is not built yet, and a level may well lack one; going by name keeps the result screens
// building without it and safe where it is absent.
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
    // The text element of the level clock (`TimeCalculatorScript.timerText`); null without a clock.
    static engine::Text* levelClockText(engine::World& world);
};

}  // namespace game
