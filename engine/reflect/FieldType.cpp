// FieldType.cpp -- reading scalar, vector, colour, enum and record values from scene-file JSON.
#include "engine/reflect/FieldType.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/reflect/TypeInfo.h"

namespace engine {

using nlohmann::json;

// Turns scene-file JSON into C++ values, with one loader per kind of value that checks the JSON's
// shape and reports a mismatch through LoadContext::fail. The loaders rely on fail not returning,
// because the lines after a failed check use the value as if it were valid. loadRecord ties them
// together: it hands each member of an object to the loader of the matching field and keeps the
// context's path in step, which pathText renders as text.
std::string LoadContext::pathText() const {
    std::string out;
    for (const auto& s : path_) {
        // Index segments attach without a dot: "lights", "[2]", "color" become lights[2].color.
        if (!out.empty() && s.front() != '[') out += '.';
        out += s;
    }
    return out;
}

namespace detail {

namespace {
// The caller must have checked that j is an array longer than i, as indexing a const json array is
// unchecked.
float numberAt(const json& j, std::size_t i, LoadContext& ctx) {
    if (!j[i].is_number()) ctx.fail("expected a number at index " + std::to_string(i));
    return j[i].get<float>();
}
// Only a missing key yields the fallback; a key that is present but not a number, null included,
// fails.
float member(const json& j, const char* key, LoadContext& ctx, float fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_number()) ctx.fail(std::string("expected a number for ") + key);
    return it->get<float>();
}
}  // namespace

// Integers count as flags, zero being false; a float such as 1.0 is rejected.
void loadBool(bool& out, const json& j, LoadContext& ctx) {
    if (j.is_boolean())
        out = j.get<bool>();
    else if (j.is_number_integer())
        out = j.get<long long>() != 0;
    else
        ctx.fail("expected true or false, found " + j.dump());
}

void loadInt(int& out, const json& j, LoadContext& ctx) {
    if (j.is_number_integer()) {
        const long long v = j.get<long long>();
        // Compared as long long before narrowing, so 3000000000 fails here instead of wrapping.
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            ctx.fail("integer out of range: " + j.dump());
        out = static_cast<int>(v);
    } else if (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>()) {
        // Whole-valued floats are accepted: 3.0 loads as 3, while 3.5 goes to the failure below.
        out = static_cast<int>(j.get<double>());
    } else {
        ctx.fail("expected an integer, found " + j.dump());
    }
}

void loadFloat(float& out, const json& j, LoadContext& ctx) {
    if (!j.is_number()) ctx.fail("expected a number, found " + j.dump());
    out = j.get<float>();
}

void loadDouble(double& out, const json& j, LoadContext& ctx) {
    if (!j.is_number()) ctx.fail("expected a number, found " + j.dump());
    out = j.get<double>();
}

void loadString(std::string& out, const json& j, LoadContext& ctx) {
    if (!j.is_string()) ctx.fail("expected a string, found " + j.dump());
    out = j.get<std::string>();
}

void loadVec2(Vec2& out, const json& j, LoadContext& ctx) {
    if (j.is_array() && j.size() == 2)
        out = {numberAt(j, 0, ctx), numberAt(j, 1, ctx)};
    else if (j.is_object())
        out = {member(j, "x", ctx, 0), member(j, "y", ctx, 0)};
    else
        ctx.fail("expected [x, y], found " + j.dump());
}

// A single number fills all three axes, so 2 gives (2, 2, 2). In the object form missing axes
// become 0 and other keys are ignored: {"y": 2} gives (0, 2, 0).
void loadVec3(Vec3& out, const json& j, LoadContext& ctx) {
    if (j.is_array() && j.size() == 3)
        out = {numberAt(j, 0, ctx), numberAt(j, 1, ctx), numberAt(j, 2, ctx)};
    else if (j.is_object())
        out = {member(j, "x", ctx, 0), member(j, "y", ctx, 0), member(j, "z", ctx, 0)};
    else if (j.is_number())
        out = {j.get<float>(), j.get<float>(), j.get<float>()};
    else
        ctx.fail("expected [x, y, z], found " + j.dump());
}

// The element count alone picks the meaning. Raw quaternions are normalised, so their four numbers
// need not have unit length.
void loadQuat(Quat& out, const json& j, LoadContext& ctx) {
    // Authors write Euler angles in degrees; four numbers are a raw quaternion.
    if (j.is_array() && j.size() == 3)
        out = Quat::euler(numberAt(j, 0, ctx), numberAt(j, 1, ctx), numberAt(j, 2, ctx));
    else if (j.is_array() && j.size() == 4)
        out = Quat{numberAt(j, 0, ctx), numberAt(j, 1, ctx), numberAt(j, 2, ctx), numberAt(j, 3, ctx)}.normalized();
    else
        ctx.fail("expected Euler angles [x, y, z] in degrees, found " + j.dump());
}

void loadColor(Color& out, const json& j, LoadContext& ctx) {
    if (j.is_string()) {
        auto c = Color::fromHex(j.get<std::string>());
        if (!c) ctx.fail("expected a colour like \"#rrggbb\", found " + j.dump());
        out = *c;
    } else if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Components are taken as written, without scaling or clamping; three of them mean an
        // alpha of 1.
        out = {numberAt(j, 0, ctx), numberAt(j, 1, ctx), numberAt(j, 2, ctx), j.size() == 4 ? numberAt(j, 3, ctx) : 1.0f};
    } else {
        ctx.fail("expected a colour \"#rrggbb\" or [r, g, b, a], found " + j.dump());
    }
}

// A name loads as its index in names, so the list must follow the enumerators' values from 0. An
// integer is returned as it is, without consulting names.
int loadEnum(const json& j, std::span<const std::string_view> names, LoadContext& ctx) {
    if (j.is_number_integer()) return j.get<int>();
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == s) return static_cast<int>(i);
        // The accepted names are collected only for the error message.
        std::string known;
        for (auto n : names) known += (known.empty() ? "" : ", ") + std::string(n);
        ctx.fail("unknown value \"" + s + "\"" + (known.empty() ? "" : " (known: " + known + ")"));
    }
    ctx.fail("expected a name or a number, found " + j.dump());
    return 0;
}

std::size_t jsonArraySize(const json& j, LoadContext& ctx) {
    if (!j.is_array()) ctx.fail("expected a list, found " + j.dump());
    return j.size();
}

// Does no bounds check; i must be below the size that jsonArraySize returned.
const json& jsonAt(const json& j, std::size_t i) { return j[i]; }

// Fields that the JSON does not mention keep their current values. Members are visited in the JSON
// object's iteration order, not the order in which the record declares its fields.
void loadRecord(void* p, const RecordInfo& info, const json& j, LoadContext& ctx) {
    if (!j.is_object()) ctx.fail("expected an object with fields, found " + j.dump());
    for (auto it = j.begin(); it != j.end(); ++it) {
        const FieldInfo* f = info.findField(it.key());
        // Pushed before the lookup result is checked, so the path already names the key when an
        // unknown field fails.
        ctx.push(it.key());
        if (!f || !f->type) ctx.fail("unknown field");
        f->type->load(f->address(p), it.value(), ctx);
        ctx.pop();
    }
}

}  // namespace detail
}  // namespace engine
