// UiHandler.h -- one entry of a button's or slider's handler list: call an operation by name on an object.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/reflect/FieldType.h"
#include "engine/reflect/RefField.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/Value.h"

namespace engine {

// A fixed argument written in the scene: none, or one bool, int, float or string.
struct UiArgument {
    Value value;
};

template <>
struct FieldTypeOf<UiArgument> : FieldType {
    std::string typeName() const override { return "argument"; }
    Value get(const void* p) const override { return static_cast<const UiArgument*>(p)->value; }
    bool set(void* p, const Value& v) const override {
        static_cast<UiArgument*>(p)->value = v;
        return true;
    }
    void load(void* p, const nlohmann::json& j, LoadContext& ctx) const override;
    void copy(void* dst, const void* src, const CopyContext&) const override {
        *static_cast<UiArgument*>(dst) = *static_cast<const UiArgument*>(src);
    }
};

struct UiHandler {
    Ref<GameObject> target;
    // "Operation" calls the first component of the target that has it; "Type.Operation" picks the type.
    // "SetActive" with a bool switches the target itself when no component offers it.
    std::string operation;
    UiArgument argument;
    // Sliders: hand the new value to the operation instead of the fixed argument.
    bool passValue = false;
    // Hand the button or slider itself to the operation (an operation that reads the slider it was moved on).
    bool passSender = false;

    static void reflect(RecordBuilder<UiHandler>& r);

    // Calls the operation; `passed`, when given and `passValue` is on, replaces the fixed argument, and
    // `sender` does when `passSender` is on. Problems go to the log as errors (a broken menu must be visible)
    // and give false.
    bool invoke(const Value* passed = nullptr, Component* sender = nullptr) const;
    // What would keep the operation from being found on its target (no such type, no component with the
    // operation, or one that takes more than one argument); empty when it can be called. Only the target's
    // current components are asked; a missing argument is left to the click, as a component may supply it.
    std::string problem() const;
};

}  // namespace engine
