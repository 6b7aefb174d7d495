// AnimControllerRef.h -- a component field naming an animator controller; scene files give its name.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimatorController.h"
#include "engine/reflect/FieldType.h"

namespace engine {

class AnimControllerRef {
  public:
    AnimControllerRef() = default;
    AnimControllerRef(std::shared_ptr<const AnimatorController> controller);
    // Looks the controller up in the current world's library; empty (and logged) when there is none.
    static AnimControllerRef named(std::string_view name);

    const std::string& name() const { return name_; }
    const AnimatorController* get() const { return controller_.get(); }
    const std::shared_ptr<const AnimatorController>& shared() const { return controller_; }
    const AnimatorController* operator->() const { return controller_.get(); }
    explicit operator bool() const { return controller_ != nullptr; }

  private:
    std::string name_;
    std::shared_ptr<const AnimatorController> controller_;
};

template <>
struct ValueTo<AnimControllerRef> {
    static bool convert(const Value& v, AnimControllerRef& out);
};

template <>
struct FieldTypeOf<AnimControllerRef> : FieldType {
    std::string typeName() const override { return "animController"; }
    Value get(const void* p) const override {
        return Value(static_cast<const AnimControllerRef*>(p)->name());
    }
    bool set(void* p, const Value& v) const override {
        return ValueTo<AnimControllerRef>::convert(v, *static_cast<AnimControllerRef*>(p));
    }
    void load(void* p, const nlohmann::json& j, LoadContext& ctx) const override;
    void copy(void* dst, const void* src, const CopyContext&) const override {
        *static_cast<AnimControllerRef*>(dst) = *static_cast<const AnimControllerRef*>(src);
    }
};

}  // namespace engine
