// Value.cpp -- conversions and printing of dynamic values.
#include "engine/reflect/Value.h"

#include <cstdio>

namespace engine {

// Gives views of a dynamic value as a number or object, prints it and compares it. Text, vectors,
// colours and rotations have no numeric view. Comparison tries the numeric view first, so the kind
// of number held matters only when one side is not a number.
std::optional<double> Value::number() const {
    if (auto* i = std::get_if<std::int64_t>(&v_)) return static_cast<double>(*i);
    if (auto* d = std::get_if<double>(&v_)) return *d;
    if (auto* b = std::get_if<bool>(&v_)) return *b ? 1.0 : 0.0;
    return std::nullopt;
}

// Null means either a null reference or a value that is no object at all; isObject tells them
// apart.
Object* Value::object() const {
    if (auto* r = std::get_if<Ref<Object>>(&v_)) return r->get();
    return nullptr;
}

namespace {
std::string fmt(double d) {
    char buf[64];
    // Nine significant digits are enough to tell any two floats apart. A float 0.1 widened to
    // double prints as 0.100000001, while 0.5 stays 0.5.
    std::snprintf(buf, sizeof buf, "%.9g", d);
    return buf;
}
}  // namespace

std::string Value::toString() const {
    struct Visitor {
        std::string operator()(std::monostate) const { return "none"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(std::int64_t i) const { return std::to_string(i); }
        std::string operator()(double d) const { return fmt(d); }
        // The quotes tell the text "5" from the number 5; quotes inside the text are not escaped.
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
        std::string operator()(const Vec2& v) const { return "[" + fmt(v.x) + ", " + fmt(v.y) + "]"; }
        std::string operator()(const Vec3& v) const {
            return "[" + fmt(v.x) + ", " + fmt(v.y) + ", " + fmt(v.z) + "]";
        }
        std::string operator()(const Quat& q) const {
            return "quat[" + fmt(q.x) + ", " + fmt(q.y) + ", " + fmt(q.z) + ", " + fmt(q.w) + "]";
        }
        std::string operator()(const Color& c) const {
            return "rgba[" + fmt(c.r) + ", " + fmt(c.g) + ", " + fmt(c.b) + ", " + fmt(c.a) + "]";
        }
        std::string operator()(const Ref<Object>& r) const {
            return r.get() ? "object#" + std::to_string(r.get()->instanceId()) : "null";
        }
    };
    return std::visit(Visitor{}, v_);
}

bool Value::equals(const Value& other) const {
    // Bools take part too, so true equals both 1 and 1.0. Ints are compared as doubles, which hold
    // them exactly up to 2^53.
    auto a = number(), b = other.number();
    if (a && b) return *a == *b;
    // Nothing equals nothing and a null reference; it never equals a number, a text or a vector.
    if (isNone() && other.isNone()) return true;
    if (isObject() || other.isObject()) return object() == other.object();
    if (isNone() || other.isNone()) return false;
    // From here both sides hold the same alternative, which is why the other side's pointer can be
    // dereferenced below without a test.
    if (v_.index() != other.v_.index()) return false;
    if (auto* s = string()) return *s == *other.string();
    if (auto* v = as<Vec3>()) return *v == *other.as<Vec3>();
    if (auto* v = as<Vec2>()) return v->x == other.as<Vec2>()->x && v->y == other.as<Vec2>()->y;
    if (auto* c = as<Color>()) {
        const Color& d = *other.as<Color>();
        return c->r == d.r && c->g == d.g && c->b == d.b && c->a == d.a;
    }
    if (auto* q = as<Quat>()) {
        const Quat& p = *other.as<Quat>();
        return q->x == p.x && q->y == p.y && q->z == p.z && q->w == p.w;
    }
    return false;
}

}  // namespace engine
