// AnimClipRef.cpp -- resolving clip names from scene files and values through the world's animation library.
#include "engine/anim/AnimClipRef.h"

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationLibrary.h"
#include "engine/core/World.h"

namespace engine {

AnimClipRef::AnimClipRef(std::shared_ptr<const AnimationClip> clip) : clip_(std::move(clip)) {
    if (clip_) name_ = clip_->name();
}

AnimClipRef AnimClipRef::named(std::string_view name) {
    AnimClipRef r;
    r.name_ = std::string(name);
    if (World* w = World::current(); w && !name.empty()) r.clip_ = AnimationLibrary::of(*w).clip(name);
    return r;
}

bool ValueTo<AnimClipRef>::convert(const Value& v, AnimClipRef& out) {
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
    AnimClipRef r = AnimClipRef::named(*s);
    if (!r) return false;
    out = std::move(r);
    return true;
}

void FieldTypeOf<AnimClipRef>::load(void* p, const nlohmann::json& j, LoadContext& ctx) const {
    auto& ref = *static_cast<AnimClipRef*>(p);
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
        ref = {};
        return;
    }
    if (!j.is_string()) ctx.fail("expected the name of an animation clip, found " + j.dump());
    World* w = World::current();
    if (!w) ctx.fail("animation clips load only inside a world");
    std::string why;
    auto clip = AnimationLibrary::of(*w).clip(j.get<std::string>(), &why);
    if (!clip) ctx.fail("unknown animation clip \"" + j.get<std::string>() + "\": " + why);
    ref = AnimClipRef(std::move(clip));
}

}  // namespace engine
