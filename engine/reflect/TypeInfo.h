// TypeInfo.h -- the one reflection registry: component types, records, their fields, operations and statics.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/reflect/FieldType.h"

namespace engine {

// Turns member pointers into type-erased descriptions, so members can be read, written, loaded and
// called by name. A type's reflect function receives a builder, which wraps each member in
// closures and appends the result to a RecordInfo or TypeInfo. Plain structs are described by
// RecordBuilder on first use, components by TypeBuilder, and TypeRegistry owns the component
// types. Objects pass through field closures as void pointers: a record must arrive as T* and a
// component as Component*, or the cast inside goes wrong.
class Component;

// One named member. Plain fields have a type and an address; properties go through a getter and setter.
struct FieldInfo {
    std::string name;
    // Stays null for properties, which are reached through their getter instead.
    const FieldType* type = nullptr;
    // Maps an object to the address of its member; empty for properties.
    std::function<void*(void*)> address;
    std::function<Value(const void*)> getter;
    // Returns false when the value does not convert. This and loader are empty for read-only
    // members, so test them before calling.
    std::function<bool(void*, const Value&)> setter;
    std::function<void(void*, const nlohmann::json&, LoadContext&)> loader;
};

class RecordInfo {
public:
    explicit RecordInfo(std::string name) : name_(std::move(name)) {}
    virtual ~RecordInfo() = default;
    const std::string& name() const { return name_; }
    const std::vector<FieldInfo>& ownFields() const { return fields_; }
    // Looks through this record and, for component types, its bases.
    virtual const FieldInfo* findField(std::string_view name) const;
    // Every field including inherited ones, base fields first.
    virtual std::vector<const FieldInfo*> allFields() const;
    void addField(FieldInfo f) { fields_.push_back(std::move(f)); }

private:
    std::string name_;
    std::vector<FieldInfo> fields_;
};

struct OpInfo {
    std::string name;
    // Number of parameters the method takes; a call with fewer arguments fails.
    std::size_t arity = 0;
    // Calls the operation on `self` (the component as Component*). Sets ok=false when arguments do not fit.
    std::function<Value(Component* self, std::span<const Value> args, bool& ok)> call;
};

struct StaticFieldInfo {
    std::string name;
    const FieldType* type = nullptr;
    // Points at the variable itself, so no object is needed to reach it.
    void* address = nullptr;
};

// Which lifecycle hooks a type overrides, so the engine only calls those.
struct HookMask {
    bool update = false;
    bool fixedUpdate = false;
    bool lateUpdate = false;
};

class TypeInfo final : public RecordInfo {
public:
    TypeInfo(std::string name, const TypeInfo* base) : RecordInfo(std::move(name)), base_(base) {}
    const TypeInfo* base() const { return base_; }
    bool isA(const TypeInfo& other) const;
    bool isAbstract() const { return !factory_; }
    // The caller receives a raw pointer, or null when the type has no factory.
    Component* create() const { return factory_ ? factory_() : nullptr; }
    const OpInfo* findOp(std::string_view name) const;
    const StaticFieldInfo* findStatic(std::string_view name) const;
    const std::vector<OpInfo>& ownOps() const { return ops_; }
    const FieldInfo* findField(std::string_view name) const override;
    std::vector<const FieldInfo*> allFields() const override;
    const HookMask& hooks() const { return hooks_; }

private:
    template <class T>
    friend class TypeBuilder;
    friend class TypeRegistry;
    // Borrowed, and null at the root of a chain; the base must outlive this type because lookups
    // walk through it.
    const TypeInfo* base_;
    std::function<Component*()> factory_;
    std::vector<OpInfo> ops_;
    std::vector<StaticFieldInfo> statics_;
    HookMask hooks_;
};

class TypeRegistry {
public:
    static TypeRegistry& instance();
    const TypeInfo* find(std::string_view name) const;
    // Every registered component type, sorted by name.
    std::vector<const TypeInfo*> all() const;

    template <class T>
    const TypeInfo& registerType(const char* name);

private:
    TypeInfo& add(std::string name, const TypeInfo* base);
    // Each TypeInfo sits behind its own pointer, so its address holds while the map grows; isA and
    // stored base pointers depend on that. The transparent comparator lets find take a string_view
    // without building a string.
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> types_;
};

// ---- operation binding ----------------------------------------------------------------------------------------

template <class T>
struct ValueTo<T*, std::enable_if_t<std::is_base_of_v<Object, T>>> {
    // Stricter than the Ref version: a GameObject passed for a Camera* parameter is refused, not
    // searched for a Camera. A null reference succeeds with null, while a wrong type fails and
    // leaves out null.
    static bool convert(const Value& v, T*& out) {
        if (v.isNone()) {
            out = nullptr;
            return true;
        }
        if (!v.isObject()) return false;
        out = dynamic_cast<T*>(v.object());
        return out != nullptr || v.object() == nullptr;
    }
};

namespace detail {
template <class R>
Value toValue(R&& r) {
    // Scoped enums do not convert to a number by themselves, so they are cast: LightType::Spot
    // becomes the int 2. Pointers are cast up to Object*, so a method that returns text has to
    // return a std::string, not a const char*.
    if constexpr (std::is_enum_v<std::decay_t<R>>) {
        return Value(static_cast<int>(r));
    } else if constexpr (std::is_pointer_v<std::decay_t<R>>) {
        return Value(static_cast<Object*>(r));
    } else {
        return Value(std::forward<R>(r));
    }
}

template <class Self, class M, class R, class... A, std::size_t... I>
Value callWith(Self* self, M m, std::span<const Value> args, bool& ok, std::index_sequence<I...>) {
    // Holds the arguments by value for the length of the call, so a const std::string& parameter
    // binds to the copy kept here.
    std::tuple<std::decay_t<A>...> converted;
    // Converts from left to right and stops at the first failure. The size test comes before
    // args[I], so a short span is never read past its end: two parameters with one argument fail
    // at 1 < 1. With no parameters the fold is true.
    ok = ((I < args.size() && ValueTo<std::decay_t<A>>::convert(args[I], std::get<I>(converted))) && ...);
    // The method runs only once every argument has converted, so a refused call has no effect on
    // the object.
    if (!ok) return {};
    if constexpr (std::is_void_v<R>) {
        (self->*m)(std::get<I>(converted)...);
        return {};
    } else {
        return toValue((self->*m)(std::get<I>(converted)...));
    }
}
}  // namespace detail

// Builds the description of record type T (a plain struct with `static void reflect(RecordBuilder<T>&)`).
template <class T>
class RecordBuilder {
public:
    explicit RecordBuilder(RecordInfo& info) : info_(info) {}

    template <class F>
    RecordBuilder& field(const char* name, F T::*member) {
        FieldInfo f;
        f.name = name;
        f.type = &fieldType<F>();
        f.address = [member](void* obj) -> void* { return &(static_cast<T*>(obj)->*member); };
        info_.addField(std::move(f));
        return *this;
    }

protected:
    RecordInfo& info_;
};

// Components are kept out because they are described by TypeBuilder and reached through
// references, not stored as nested records.
template <class T>
concept ReflectedRecord = requires(RecordBuilder<T>& b) { T::reflect(b); } && !std::is_base_of_v<Component, T>;

template <class T>
struct FieldTypeOf<T, std::enable_if_t<ReflectedRecord<T>>> : FieldType {
    // Built once per record type and then shared. The lambda gives T::reflect a mutable RecordInfo
    // to fill before the result becomes const.
    static const RecordInfo& info() {
        static const RecordInfo built = [] {
            RecordInfo r(typeid(T).name());
            RecordBuilder<T> b(r);
            T::reflect(b);
            return r;
        }();
        return built;
    }
    std::string typeName() const override { return "record"; }
    const RecordInfo* record() const override { return &info(); }
    void load(void* p, const nlohmann::json& j, LoadContext& ctx) const override;
    void copy(void* dst, const void* src, const CopyContext& ctx) const override {
        // Going field by field lets each type apply its own copy rule, so a Ref inside the record
        // is remapped; assigning the whole struct would keep it pointing at the source's objects.
        // The const_cast is there because address takes a mutable pointer, and copy only reads
        // from it.
        for (const FieldInfo& f : info().ownFields()) f.type->copy(f.address(dst), f.address(const_cast<void*>(src)), ctx);
    }
};

namespace detail {
void loadRecord(void* p, const RecordInfo& info, const nlohmann::json& j, LoadContext& ctx);
}

template <class T>
void FieldTypeOf<T, std::enable_if_t<ReflectedRecord<T>>>::load(void* p, const nlohmann::json& j,
                                                                LoadContext& ctx) const {
    detail::loadRecord(p, info(), j, ctx);
}

// Builds the description of component type T; used from T::reflect in T's source file.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class F>
    TypeBuilder& field(const char* name, F T::*member) {
        FieldInfo f;
        f.name = name;
        f.type = &fieldType<F>();
        f.address = [member](void* obj) -> void* {
            // The pointer was a Component* before it became void*, so it must return to Component*
            // first. Casting straight to T* would give a wrong address whenever the Component part
            // does not sit at the start of T.
            return &(static_cast<T*>(static_cast<Component*>(obj))->*member);
        };
        info_.addField(std::move(f));
        return *this;
    }

    // A computed member: read and written through the component's own accessors (the text of a label, say).
    template <class V>
    TypeBuilder& property(const char* name, V (T::*getter)() const, void (T::*setter)(V)) {
        return propertyImpl<V>(name, getter, setter);
    }
    // Serves accessors that pass by const reference. V is deduced here as the plain type, such as
    // std::string, which propertyImpl needs for a local it can write to.
    template <class V>
    TypeBuilder& property(const char* name, const V& (T::*getter)() const, void (T::*setter)(const V&)) {
        return propertyImpl<V>(name, getter, setter);
    }
    // Sets neither type, address, setter nor loader, so the getter is the only way to this member.
    template <class V>
    TypeBuilder& readOnly(const char* name, V (T::*getter)() const) {
        FieldInfo f;
        f.name = name;
        f.getter = [getter](const void* obj) -> Value {
            return detail::toValue((static_cast<const T*>(static_cast<const Component*>(obj))->*getter)());
        };
        info_.addField(std::move(f));
        return *this;
    }

    template <class R, class... A>
    TypeBuilder& op(const char* name, R (T::*method)(A...)) {
        OpInfo o;
        o.name = name;
        o.arity = sizeof...(A);
        // The cast to T is unchecked, so self must really be a T; findOp on the object's own type
        // meets that.
        o.call = [method](Component* self, std::span<const Value> args, bool& ok) -> Value {
            return detail::callWith<T, decltype(method), R, A...>(static_cast<T*>(self), method, args, ok,
                                                                   std::index_sequence_for<A...>{});
        };
        info_.ops_.push_back(std::move(o));
        return *this;
    }
    // Const methods have a different pointer type and need their own overload, which calls through
    // a const T.
    template <class R, class... A>
    TypeBuilder& op(const char* name, R (T::*method)(A...) const) {
        OpInfo o;
        o.name = name;
        o.arity = sizeof...(A);
        o.call = [method](Component* self, std::span<const Value> args, bool& ok) -> Value {
            return detail::callWith<const T, decltype(method), R, A...>(static_cast<const T*>(self), method, args,
                                                                         ok, std::index_sequence_for<A...>{});
        };
        info_.ops_.push_back(std::move(o));
        return *this;
    }

    // A static instance field the game reaches by name (`GameManagerScript.Instance`).
    template <class F>
    TypeBuilder& staticField(const char* name, F* address) {
        // Only the address is stored, so the variable must live as long as the type description.
        info_.statics_.push_back({name, &fieldType<F>(), address});
        return *this;
    }

private:
    template <class V, class G, class S>
    TypeBuilder& propertyImpl(const char* name, G getter, S setter) {
        FieldInfo f;
        f.name = name;
        f.getter = [getter](const void* obj) -> Value {
            return detail::toValue((static_cast<const T*>(static_cast<const Component*>(obj))->*getter)());
        };
        f.setter = [setter](void* obj, const Value& v) -> bool {
            V converted{};
            // Conversion comes first, so a value that does not fit never reaches the component's
            // setter.
            if (!ValueTo<V>::convert(v, converted)) return false;
            (static_cast<T*>(static_cast<Component*>(obj))->*setter)(converted);
            return true;
        };
        // Loads into a local and then calls the setter, so whatever the setter does besides
        // storing also happens on load.
        f.loader = [setter](void* obj, const nlohmann::json& j, LoadContext& ctx) {
            V converted{};
            fieldType<V>().load(&converted, j, ctx);
            (static_cast<T*>(static_cast<Component*>(obj))->*setter)(converted);
        };
        info_.addField(std::move(f));
        return *this;
    }

    TypeInfo& info_;
};

}  // namespace engine
