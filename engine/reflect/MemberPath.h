// MemberPath.h -- reaching fields, properties and operations by text: "Type.member", "Obj/Path:Type.list[2].x".
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <string_view>

#include "engine/reflect/Value.h"

namespace engine {

class Component;
class FieldType;
class GameObject;
class LoadContext;
class World;
struct FieldInfo;

// Where a path ends: a field of known type, a computed property, a list's size or a built-in object property.
struct MemberCursor {
    // ComponentEnabled: a component's own `enabled` flag (scenarios switch a soldier's brain off with it).
    enum class Kind { Invalid, Object, Component, Field, Property, ListSize, ObjectProperty, ComponentEnabled };
    Kind kind = Kind::Invalid;
    GameObject* object = nullptr;
    Component* component = nullptr;
    void* address = nullptr;
    const FieldType* type = nullptr;
    const FieldInfo* property = nullptr;
    std::string objectProperty;
};

class MemberPath {
public:
    // Resolves a path against the loaded world. Without "obj/path:" the first segment is a type name and the
    // path starts at that type's static field of the next name, or else at the first live component of the type.
    static MemberCursor resolve(World& world, std::string_view path, std::string& error);
    // Resolves "Type.member..." or "child/path:Type.member..." relative to `base` (scene overrides).
    static MemberCursor resolveFrom(GameObject& base, std::string_view path, std::string& error);

    static Value get(const MemberCursor& c);
    static bool set(const MemberCursor& c, const Value& v, std::string& error);

    // Calls "Type.Operation" or "obj/path:Type.Operation" with arguments; returns what it returned.
    static bool call(World& world, std::string_view path, std::span<const Value> args, Value& result,
                     std::string& error);

    // Scene-file "set" entries: loads the JSON value into the member the path names under `base`.
    static bool loadInto(GameObject& base, std::string_view path, const nlohmann::json& value, LoadContext& ctx,
                         std::string& error);
};

}  // namespace engine
