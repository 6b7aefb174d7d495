// AudioClipRef.cpp -- resolving clip names from scene files and values through the world's audio library.
#include "engine/audio/AudioClipRef.h"

#include <nlohmann/json.hpp>

#include "engine/audio/AudioLibrary.h"
#include "engine/core/World.h"

namespace engine {

AudioClipRef::AudioClipRef(std::shared_ptr<const AudioClip> clip) : clip_(std::move(clip)) {
    if (clip_) name_ = clip_->name();
}

AudioClipRef AudioClipRef::named(std::string_view name) {
    AudioClipRef r;
    r.name_ = std::string(name);
    if (World* w = World::current(); w && !name.empty()) r.clip_ = AudioLibrary::of(*w).clip(name);
    return r;
}

bool ValueTo<AudioClipRef>::convert(const Value& v, AudioClipRef& out) {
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
    AudioClipRef r = AudioClipRef::named(*s);
    if (!r) return false;
    out = std::move(r);
    return true;
}

void FieldTypeOf<AudioClipRef>::load(void* p, const nlohmann::json& j, LoadContext& ctx) const {
    auto& ref = *static_cast<AudioClipRef*>(p);
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
        ref = {};
        return;
    }
    if (!j.is_string()) ctx.fail("expected the name of a sound clip, found " + j.dump());
    World* w = World::current();
    if (!w) ctx.fail("sounds load only inside a world");
    std::string why;
    auto clip = AudioLibrary::of(*w).clip(j.get<std::string>(), &why);
    if (!clip) ctx.fail("unknown sound \"" + j.get<std::string>() + "\": " + why);
    ref = AudioClipRef(std::move(clip));
}

}  // namespace engine
