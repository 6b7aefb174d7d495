// AudioClipRef.h -- a component field naming a sound clip; scene files give the clip's name.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/reflect/FieldType.h"

namespace engine {

class World;

class AudioClipRef {
  public:
    AudioClipRef() = default;
    AudioClipRef(std::shared_ptr<const AudioClip> clip);
    // Looks the clip up in the current world's library; empty (and logged) when there is none of that name.
    static AudioClipRef named(std::string_view name);

    const std::string& name() const { return name_; }
    const AudioClip* get() const { return clip_.get(); }
    const std::shared_ptr<const AudioClip>& shared() const { return clip_; }
    const AudioClip* operator->() const { return clip_.get(); }
    explicit operator bool() const { return clip_ != nullptr; }

  private:
    std::string name_;
    std::shared_ptr<const AudioClip> clip_;
};

template <>
struct ValueTo<AudioClipRef> {
    static bool convert(const Value& v, AudioClipRef& out);
};

template <>
struct FieldTypeOf<AudioClipRef> : FieldType {
    std::string typeName() const override { return "audioClip"; }
    Value get(const void* p) const override { return Value(static_cast<const AudioClipRef*>(p)->name()); }
    bool set(void* p, const Value& v) const override {
        return ValueTo<AudioClipRef>::convert(v, *static_cast<AudioClipRef*>(p));
    }
    void load(void* p, const nlohmann::json& j, LoadContext& ctx) const override;
    void copy(void* dst, const void* src, const CopyContext&) const override {
        *static_cast<AudioClipRef*>(dst) = *static_cast<const AudioClipRef*>(src);
    }
};

}  // namespace engine
