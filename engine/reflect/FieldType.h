// FieldType.h -- how one C++ field type is read from scene files, copied with templates and reached by paths.
#pragma once

#include <cstddef>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/reflect/Value.h"

namespace engine {

class RecordInfo;
class GameObject;
class World;
class TypeInfo;

// Thrown only inside the scene loader; never reaches game code.
struct LoadError {
    std::string message;
};

// The loader's side of reading a field: where we are in the file, and how references get resolved.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    // Throws a LoadError naming the file and the current path inside it.
    [[noreturn]] virtual void fail(std::string_view what) const = 0;
    // A reference is resolved once every object of the file exists; `assign` receives the object the text names
    // and the component type named after ':' (empty when none), and returns false when it does not fit.
    virtual void deferReference(std::string text, std::function<bool(GameObject*, std::string_view)> assign,
                                std::string expected) = 0;
    // The world the file is read into (assets are looked up in its libraries); null outside one.
    virtual World* loadWorld() const { return nullptr; }
    void push(std::string segment) { path_.push_back(std::move(segment)); }
    void pop() { path_.pop_back(); }
    std::string pathText() const;

private:
    std::vector<std::string> path_;
};

// Original-to-copy map used when a template or object tree is copied: references into the copied tree follow the
// copy, references outside it stay.
class CopyContext {
public:
    virtual ~CopyContext() = default;
    virtual Object* remap(Object* original) const = 0;
};

class FieldType {
public:
    virtual ~FieldType() = default;
    virtual std::string typeName() const = 0;
    // Scalars, vectors, colours and references read and write as values; lists and records do not.
    virtual Value get(const void*) const { return {}; }
    virtual bool set(void*, const Value&) const { return false; }
    virtual void load(void* field, const nlohmann::json& j, LoadContext& ctx) const = 0;
    virtual void copy(void* dst, const void* src, const CopyContext& ctx) const = 0;

    virtual const FieldType* elementType() const { return nullptr; }
    virtual std::size_t size(const void*) const { return 0; }
    virtual void* element(void*, std::size_t) const { return nullptr; }
    virtual const RecordInfo* record() const { return nullptr; }
    // For references: the object referred to, so paths can walk through it.
    virtual Object* target(const void*) const { return nullptr; }
};

// Specialised per supported C++ type; `fieldType<T>()` hands out one shared instance.
template <class T, class Enable = void>
struct FieldTypeOf;

template <class T>
const FieldType& fieldType() {
    static const FieldTypeOf<T> instance;
    return instance;
}

// Converts a dynamic value to an operation argument or field value. Returns false when it does not fit.
template <class T, class Enable = void>
struct ValueTo;

// ---- scalar types -------------------------------------------------------------------------------------------

namespace detail {
void loadBool(bool& out, const nlohmann::json& j, LoadContext& ctx);
void loadInt(int& out, const nlohmann::json& j, LoadContext& ctx);
void loadFloat(float& out, const nlohmann::json& j, LoadContext& ctx);
void loadDouble(double& out, const nlohmann::json& j, LoadContext& ctx);
void loadString(std::string& out, const nlohmann::json& j, LoadContext& ctx);
void loadVec2(Vec2& out, const nlohmann::json& j, LoadContext& ctx);
void loadVec3(Vec3& out, const nlohmann::json& j, LoadContext& ctx);
void loadQuat(Quat& out, const nlohmann::json& j, LoadContext& ctx);
void loadColor(Color& out, const nlohmann::json& j, LoadContext& ctx);
int loadEnum(const nlohmann::json& j, std::span<const std::string_view> names, LoadContext& ctx);
std::size_t jsonArraySize(const nlohmann::json& j, LoadContext& ctx);
const nlohmann::json& jsonAt(const nlohmann::json& j, std::size_t i);
}  // namespace detail

template <class T>
struct ScalarFieldType : FieldType {
    Value get(const void* p) const override { return Value(*static_cast<const T*>(p)); }
    bool set(void* p, const Value& v) const override { return ValueTo<T>::convert(v, *static_cast<T*>(p)); }
    void copy(void* dst, const void* src, const CopyContext&) const override {
        *static_cast<T*>(dst) = *static_cast<const T*>(src);
    }
};

template <>
struct ValueTo<bool> {
    static bool convert(const Value& v, bool& out) {
        auto n = v.number();
        if (!n) return false;
        out = *n != 0.0;
        return true;
    }
};
template <>
struct ValueTo<int> {
    static bool convert(const Value& v, int& out) {
        auto n = v.number();
        if (!n) return false;
        out = static_cast<int>(*n);
        return true;
    }
};
template <>
struct ValueTo<float> {
    static bool convert(const Value& v, float& out) {
        auto n = v.number();
        if (!n) return false;
        out = static_cast<float>(*n);
        return true;
    }
};
template <>
struct ValueTo<double> {
    static bool convert(const Value& v, double& out) {
        auto n = v.number();
        if (!n) return false;
        out = *n;
        return true;
    }
};
template <>
struct ValueTo<std::string> {
    static bool convert(const Value& v, std::string& out) {
        if (auto* s = v.string()) {
            out = *s;
            return true;
        }
        if (v.isNumber()) {
            out = v.toString();
            return true;
        }
        return false;
    }
};
template <class T>
struct ValueTo<T, std::enable_if_t<std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> || std::is_same_v<T, Quat> ||
                                   std::is_same_v<T, Color>>> {
    static bool convert(const Value& v, T& out) {
        if (auto* p = v.as<T>()) {
            out = *p;
            return true;
        }
        return false;
    }
};

#define FPS_SCALAR_FIELD(T, NAME, LOADER)                                                      \
    template <>                                                                                \
    struct FieldTypeOf<T> : ScalarFieldType<T> {                                               \
        std::string typeName() const override { return NAME; }                                \
        void load(void* p, const nlohmann::json& j, LoadContext& ctx) const override {         \
            detail::LOADER(*static_cast<T*>(p), j, ctx);                                       \
        }                                                                                      \
    };

FPS_SCALAR_FIELD(bool, "bool", loadBool)
FPS_SCALAR_FIELD(int, "int", loadInt)
FPS_SCALAR_FIELD(float, "float", loadFloat)
FPS_SCALAR_FIELD(double, "double", loadDouble)
FPS_SCALAR_FIELD(std::string, "string", loadString)
FPS_SCALAR_FIELD(Vec2, "vec2", loadVec2)
FPS_SCALAR_FIELD(Vec3, "vec3", loadVec3)
FPS_SCALAR_FIELD(Quat, "rotation", loadQuat)
FPS_SCALAR_FIELD(Color, "color", loadColor)
#undef FPS_SCALAR_FIELD

// ---- enums: from a number, or from a name when the enum's namespace offers `enumNames(E)` ----------------------

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    { enumNames(e) } -> std::convertible_to<std::span<const std::string_view>>;
};

template <class E>
struct ValueTo<E, std::enable_if_t<std::is_enum_v<E>>> {
    static bool convert(const Value& v, E& out) {
        int i = 0;
        if (ValueTo<int>::convert(v, i)) {
            out = static_cast<E>(i);
            return true;
        }
        if constexpr (NamedEnum<E>) {
            if (auto* s = v.string()) {
                auto names = enumNames(E{});
                for (std::size_t n = 0; n < names.size(); ++n) {
                    if (names[n] == *s) {
                        out = static_cast<E>(n);
                        return true;
                    }
                }
            }
        }
        return false;
    }
};

template <class E>
struct FieldTypeOf<E, std::enable_if_t<std::is_enum_v<E>>> : FieldType {
    std::string typeName() const override { return "enum"; }
    Value get(const void* p) const override { return Value(static_cast<int>(*static_cast<const E*>(p))); }
    bool set(void* p, const Value& v) const override { return ValueTo<E>::convert(v, *static_cast<E*>(p)); }
    void load(void* p, const nlohmann::json& j, LoadContext& ctx) const override {
        std::span<const std::string_view> names;
        if constexpr (NamedEnum<E>) names = enumNames(E{});
        *static_cast<E*>(p) = static_cast<E>(detail::loadEnum(j, names, ctx));
    }
    void copy(void* dst, const void* src, const CopyContext&) const override {
        *static_cast<E*>(dst) = *static_cast<const E*>(src);
    }
};

// ---- lists --------------------------------------------------------------------------------------------------

template <class T>
struct FieldTypeOf<std::vector<T>> : FieldType {
    using List = std::vector<T>;
    std::string typeName() const override { return "list<" + fieldType<T>().typeName() + ">"; }
    void load(void* p, const nlohmann::json& j, LoadContext& ctx) const override {
        auto& list = *static_cast<List*>(p);
        const std::size_t n = detail::jsonArraySize(j, ctx);
        list.clear();
        list.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            ctx.push("[" + std::to_string(i) + "]");
            fieldType<T>().load(&list[i], detail::jsonAt(j, i), ctx);
            ctx.pop();
        }
    }
    void copy(void* dst, const void* src, const CopyContext& ctx) const override {
        auto& d = *static_cast<List*>(dst);
        const auto& s = *static_cast<const List*>(src);
        d.clear();
        d.resize(s.size());
        for (std::size_t i = 0; i < s.size(); ++i) fieldType<T>().copy(&d[i], &s[i], ctx);
    }
    const FieldType* elementType() const override { return &fieldType<T>(); }
    std::size_t size(const void* p) const override { return static_cast<const List*>(p)->size(); }
    void* element(void* p, std::size_t i) const override {
        auto& list = *static_cast<List*>(p);
        return i < list.size() ? static_cast<void*>(&list[i]) : nullptr;
    }
};

// Lists of flags: std::vector<bool> packs its bits, so its elements have no address. Such a list loads, copies
// and reports its size; member paths cannot index into it.
template <>
struct FieldTypeOf<std::vector<bool>> : FieldType {
    std::string typeName() const override { return "list<bool>"; }
    void load(void* p, const nlohmann::json& j, LoadContext& ctx) const override {
        auto& list = *static_cast<std::vector<bool>*>(p);
        const std::size_t n = detail::jsonArraySize(j, ctx);
        list.assign(n, false);
        for (std::size_t i = 0; i < n; ++i) {
            bool b = false;
            ctx.push("[" + std::to_string(i) + "]");
            detail::loadBool(b, detail::jsonAt(j, i), ctx);
            ctx.pop();
            list[i] = b;
        }
    }
    void copy(void* dst, const void* src, const CopyContext&) const override {
        *static_cast<std::vector<bool>*>(dst) = *static_cast<const std::vector<bool>*>(src);
    }
    const FieldType* elementType() const override { return &fieldType<bool>(); }
    std::size_t size(const void* p) const override { return static_cast<const std::vector<bool>*>(p)->size(); }
};

}  // namespace engine
