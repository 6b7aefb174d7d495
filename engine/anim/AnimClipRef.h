// AnimClipRef.h -- a component field naming an animation clip; scene files give the clip's name.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimationClip.h"
#include "engine/reflect/FieldType.h"

namespace engine {

class World;

class AnimClipRef {
  public:
    AnimClipRef() = default;
    AnimClipRef(std::shared_ptr<const AnimationClip> clip);
    // Looks the clip up in the current world's library; empty (and logged) when there is none of that name.
    static AnimClipRef named(std::string_view name);

    const std::string& name() const { return name_; }
    const AnimationClip* get() const { return clip_.get(); }
    const std::shared_ptr<const AnimationClip>& shared() const { return clip_; }
    const AnimationClip* operator->() const { return clip_.get(); }
    explicit operator bool() const { return clip_ != nullptr; }

  private:
    std::string name_;
    std::shared_ptr<const AnimationClip> clip_;
};

template <>
struct ValueTo<AnimClipRef> {
    static bool convert(const Value& v, AnimClipRef& out);
};

template <>
struct FieldTypeOf<AnimClipRef> : FieldType {
    std::string typeName() const override { return "animClip"; }
    Value get(const void* p) const override { return Value(static_cast<const AnimClipRef*>(p)->name()); }
    bool set(void* p, const Value& v) const override {
        return ValueTo<AnimClipRef>::convert(v, *static_cast<AnimClipRef*>(p));
    }
    void load(void* p, const nlohmann::json& j, LoadContext& ctx) const override;
    void copy(void* dst, const void* src, const CopyContext&) const override {
        *static_cast<AnimClipRef*>(dst) = *static_cast<const AnimClipRef*>(src);
    }
};

}  // namespace engine
