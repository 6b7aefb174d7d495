// Value.h -- a dynamically typed value: what messages, operations, the console and scenarios pass around.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace engine {

class Value {
public:
    using Storage = std::variant<std::monostate, bool, std::int64_t, double, std::string, Vec2, Vec3, Quat, Color,
                                 Ref<Object>>;

    Value() = default;
    Value(bool b) : v_(b) {}
    Value(int i) : v_(std::int64_t{i}) {}
    Value(std::int64_t i) : v_(i) {}
    Value(float f) : v_(double{f}) {}
    Value(double d) : v_(d) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(Vec2 v) : v_(v) {}
    Value(Vec3 v) : v_(v) {}
    Value(Quat q) : v_(q) {}
    Value(Color c) : v_(c) {}
    Value(Object* o) : v_(Ref<Object>(o)) {}

    bool isNone() const { return std::holds_alternative<std::monostate>(v_); }
    bool isNumber() const { return std::holds_alternative<std::int64_t>(v_) || std::holds_alternative<double>(v_); }
    bool isBool() const { return std::holds_alternative<bool>(v_); }
    bool isInt() const { return std::holds_alternative<std::int64_t>(v_); }
    bool isString() const { return std::holds_alternative<std::string>(v_); }
    bool isObject() const { return std::holds_alternative<Ref<Object>>(v_); }

    // Numeric view: ints, floats and bools convert; anything else is empty.
    std::optional<double> number() const;
    const std::string* string() const { return std::get_if<std::string>(&v_); }
    Object* object() const;
    template <class T>
    const T* as() const {
        return std::get_if<T>(&v_);
    }

    const Storage& storage() const { return v_; }
    // Human-readable form used in failure messages and the console.
    std::string toString() const;
    // Loose equality: numbers compare by value whatever their kind, objects by identity.
    bool equals(const Value& other) const;

private:
    Storage v_;
};

}  // namespace engine
