// RefField.h -- references to objects and components as fields: loaded by path, remapped on copy, walked by paths.
#pragma once

#include <nlohmann/json.hpp>
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/reflect/FieldType.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

// Lets Ref<T> fields take part in reflection: a dynamic value is converted to a reference, and a
// field can be read, set, copied and loaded from JSON. The field type's set shares ValueTo with
// operation arguments and property setters, so one set of matching rules serves them all. Copying
// passes the target through CopyContext::remap, while loading hands LoadContext a path and a
// callback that fills the field.
template <class T>
struct ValueTo<Ref<T>> {
    static bool convert(const Value& v, Ref<T>& out) {
        if (v.isNone()) {
            out = nullptr;
            return true;
        }
        if (!v.isObject()) return false;
        Object* o = v.object();
        if (!o) {
            out = nullptr;
            return true;
        }
        if (auto* t = dynamic_cast<T*>(o)) {
            out = t;
            return true;
        }
        // An object given where a component is wanted: take its first component of that type.
        if constexpr (std::is_base_of_v<Component, T>) {
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                if (T* c = go->getComponent<T>()) {
                    out = c;
                    return true;
                }
            }
        }
        // Nothing has been written to out on this path, so a failed set leaves the field's old
        // reference in place.
        return false;
    }
};

template <class T>
struct FieldTypeOf<Ref<T>, std::enable_if_t<std::is_base_of_v<Object, T>>> : FieldType {
    static_assert(std::is_same_v<T, GameObject> || std::is_base_of_v<Component, T>,
                  "references in scene files point at objects or components");

    std::string typeName() const override {
        if constexpr (std::is_same_v<T, GameObject>)
            return "ref<GameObject>";
        else
            return "ref<" + T::staticType().name() + ">";
    }
    Value get(const void* p) const override { return Value(static_cast<Object*>(static_cast<const Ref<T>*>(p)->get())); }
    bool set(void* p, const Value& v) const override { return ValueTo<Ref<T>>::convert(v, *static_cast<Ref<T>*>(p)); }
    Object* target(const void* p) const override { return static_cast<const Ref<T>*>(p)->get(); }
    // A null source never reaches remap. The result is cast without a check, so remap has to
    // return an object of the original's type.
    void copy(void* dst, const void* src, const CopyContext& ctx) const override {
        T* original = static_cast<const Ref<T>*>(src)->get();
        *static_cast<Ref<T>*>(dst) = original ? static_cast<T*>(ctx.remap(original)) : nullptr;
    }
    void load(void* p, const nlohmann::json& j, LoadContext& ctx) const override {
        auto* slot = static_cast<Ref<T>*>(p);
        if (j.is_null()) {
            *slot = nullptr;
            return;
        }
        if (!j.is_string()) ctx.fail("expected a reference \"Path/To/Object\" or \"@Template\", found " + j.dump());
        // The callback keeps only the field's address, so the field must not move before it runs.
        // It returns false when the object does not fit, leaving the field as it was.
        ctx.deferReference(
            j.get<std::string>(),
            [slot](GameObject* go, std::string_view typeName) -> bool {
                if constexpr (std::is_same_v<T, GameObject>) {
                    if (!typeName.empty()) return false;
                    *slot = go;
                    return true;
                } else {
                    const TypeInfo* wanted = &T::staticType();
                    // A type named with the path narrows the search and must be T or derive from
                    // it: for a Ref<Camera>, naming Light is refused.
                    if (!typeName.empty()) {
                        const TypeInfo* named = TypeRegistry::instance().find(typeName);
                        if (!named || !named->isA(*wanted)) return false;
                        wanted = named;
                    }
                    // By now wanted is T or a subtype of it, which is what makes the static cast
                    // below valid.
                    Component* c = go->getComponent(*wanted);
                    if (!c) return false;
                    *slot = static_cast<T*>(c);
                    return true;
                }
            },
            typeName());
    }
};

}  // namespace engine
