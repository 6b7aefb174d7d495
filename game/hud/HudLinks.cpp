// HudLinks.cpp -- name-based access to components the HUD cannot include, such as the level clock.
#include "game/hud/HudLinks.h"

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Text.h"

namespace game {

// Each stage falls through to the next: an unknown type name ends the search at once, a set static
// field wins, and the scene search runs last.
engine::Component* HudLinks::find(engine::World& world, std::string_view typeName) {
    const engine::TypeInfo* type = engine::TypeRegistry::instance().find(typeName);
    if (!type) return nullptr;
    // Singletons of this game are spelled both ways.
    for (const char* name : {"Instance", "Insatnce", "instance"}) {
        const engine::StaticFieldInfo* s = type->findStatic(name);
        if (!s || !s->type) continue;
        engine::Object* o = s->type->target(s->address);
        // A destroyed instance is passed over, so a stale static field cannot hide a live
        // component found by the next spelling or the scene search.
        if (auto* c = dynamic_cast<engine::Component*>(o); c && !c->isDestroyed()) return c;
    }
    return world.findObjectOfType(*type);
}

bool HudLinks::call(engine::Component* c, std::string_view op, std::initializer_list<engine::Value> args) {
    if (!c) return false;
    const engine::OpInfo* info = c->typeInfo().findOp(op);
    if (!info) return false;
    std::vector<engine::Value> list(args);
    // Starts false, so the call counts as failed unless the operation itself reports success.
    bool ok = false;
    info->call(c, list, ok);
    return ok;
}

bool HudLinks::setField(engine::Component* c, std::string_view field, const engine::Value& v) {
    if (!c) return false;
    const engine::FieldInfo* f = c->typeInfo().findField(field);
    if (!f) return false;
    // A setter takes precedence over writing to the field's memory, so whatever the setter does
    // besides storing the value still happens.
    if (f->setter) return f->setter(c, v);
    if (!f->type || !f->address) return false;
    return f->type->set(f->address(c), v);
}

engine::Value HudLinks::getField(const engine::Component* c, std::string_view field) {
    if (!c) return {};
    const engine::FieldInfo* f = c->typeInfo().findField(field);
    if (!f) return {};
    if (f->getter) return f->getter(c);
    if (!f->type || !f->address) return {};
    // The const_cast is there because address() takes a mutable component; the value is only read
    // through it.
    return f->type->get(f->address(const_cast<engine::Component*>(c)));
}

int HudLinks::getInt(const engine::Component* c, std::string_view field, int fallback) {
    const auto n = getField(c, field).number();
    // A fractional number is cut toward zero, so 7.9 reads as 7.
    return n ? static_cast<int>(*n) : fallback;
}

engine::Text* HudLinks::levelClockText(engine::World& world) {
    return dynamic_cast<engine::Text*>(getField(find(world, "TimeCalculatorScript"), "timerText").object());
}

}  // namespace game
