// AnimControllerRef.cpp -- resolving controller names through the world's animation library.
#include "engine/anim/AnimControllerRef.h"

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationLibrary.h"
#include "engine/core/World.h"

namespace engine {

AnimControllerRef::AnimControllerRef(std::shared_ptr<const AnimatorController> controller)
    : controller_(std::move(controller)) {
    if (controller_) name_ = controller_->name();
}

AnimControllerRef AnimControllerRef::named(std::string_view name) {
    AnimControllerRef r;
    r.name_ = std::string(name);
    if (World* w = World::current(); w && !name.empty())
        r.controller_ = AnimationLibrary::of(*w).controller(name);
    return r;
}

bool ValueTo<AnimControllerRef>::convert(const Value& v, AnimControllerRef& out) {
    if (v.isNone()) {
        out = {};
        return true;
    }
    const std::string* s = v.string();
    if (!s) return false;
    if (s->empty()) {
        out = {};
        return true;
    }
    AnimControllerRef r = AnimControllerRef::named(*s);
    if (!r) return false;
    out = std::move(r);
    return true;
}

void FieldTypeOf<AnimControllerRef>::load(void* p, const nlohmann::json& j, LoadContext& ctx) const {
    auto& ref = *static_cast<AnimControllerRef*>(p);
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
        ref = {};
        return;
    }
    if (!j.is_string()) ctx.fail("expected the name of an animator controller, found " + j.dump());
    World* w = World::current();
    if (!w) ctx.fail("animator controllers load only inside a world");
    std::string why;
    auto c = AnimationLibrary::of(*w).controller(j.get<std::string>(), &why);
    if (!c) ctx.fail("unknown animator controller \"" + j.get<std::string>() + "\": " + why);
    ref = AnimControllerRef(std::move(c));
}

}  // namespace engine
