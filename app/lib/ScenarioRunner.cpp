// ScenarioRunner.cpp -- the built-in scenario actions: store, scenes, time, members, operations, expectations.
#include "app/lib/ScenarioRunner.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <limits>

#include "app/lib/TextPattern.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/MemberPath.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/store/SaveStore.h"

namespace app {

using engine::Value;
using engine::World;
using nlohmann::json;

namespace {

// Turns a JSON list of steps into actions on one world and stops at the first step that fails. The
// constructor fills a table from action key to handler; run picks a handler for each step by its
// keys, calls it with a fresh StepContext, and reports a false return or a std::exception as one
// failure message. Handlers check the kinds of the JSON they take, act on the shared world and
// leave their reason in ctx.error. Nothing is rolled back between steps, so each step sees the
// store, scene and clock as the earlier ones left them. The static toValue, read and write carry
// values between JSON and the engine for the set, call, expect and print actions.
std::string describe(const json& j) { return j.is_string() ? j.get<std::string>() : j.dump(); }

// ---- typed readers: every value a scenario gives is checked for its kind before it is used ----------------

// The member `key` of an object, or null (never operator[] on a constant object: a missing key is undefined).
const json* member(const json& object, const char* key) {
    // Any kind of JSON may be passed in, so callers can look inside a value before they have
    // checked it. The pointer leads into the caller's document and lives no longer than that.
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// The body of the step's own action, which the runner only calls a handler for when it is there.
const json& body(const json& step, const char* action) {
    // Static, so the reference handed back for a missing key stays valid after the return.
    static const json kNull;
    const json* b = member(step, action);
    return b ? *b : kNull;
}

// A number that also fits a float: every vector and most members are floats, and a larger value would not
// convert to one.
bool finiteNumber(const json& j, double& out) {
    if (!j.is_number()) return false;
    // The result is written before the range test, so `out` is meaningful only when this returns
    // true. As an example, 1e39 is a finite double but fails, since the largest float is about
    // 3.4e38.
    out = j.get<double>();
    return std::isfinite(out) && std::fabs(out) <= std::numeric_limits<float>::max();
}

// An optional number: absent gives `fallback`; present but not a finite number is the step's fault.
bool optionalNumber(const json& step, const char* key, double fallback, double& out, StepContext& ctx) {
    // Only a missing key counts as absent. An explicit null is present, is not a number, and fails
    // the step.
    const json* j = member(step, key);
    if (!j) {
        out = fallback;
        return true;
    }
    if (finiteNumber(*j, out)) return true;
    ctx.error = std::string("\"") + key + "\" takes a number, not " + j->dump();
    return false;
}

// Follows the same contract as optionalNumber: nothing is converted, so 0, 1, "true" and null all
// fail the step, and only a missing key gives the fallback.
bool optionalBool(const json& step, const char* key, bool fallback, bool& out, StepContext& ctx) {
    const json* j = member(step, key);
    if (!j) {
        out = fallback;
        return true;
    }
    if (j->is_boolean()) {
        out = j->get<bool>();
        return true;
    }
    ctx.error = std::string("\"") + key + "\" takes true or false, not " + j->dump();
    return false;
}

// [x, y, z] of three finite numbers, nothing else.
bool vec3Of(const json& j, engine::Vec3& out) {
    // Collected as doubles first, so `out` is untouched unless all three entries pass. The
    // narrowing below cannot overflow because finiteNumber has already refused anything beyond a
    // float.
    double v[3];
    if (!j.is_array() || j.size() != 3) return false;
    for (std::size_t i = 0; i < 3; ++i)
        if (!finiteNumber(j[i], v[i])) return false;
    out = {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
    return true;
}

// Bounds that keep one step from running for days: far beyond any real scenario.
constexpr long long kMaxFrames = 10'000'000;
// The message in advance spells this limit out as 1e6 by hand, so the two have to change together;
// the frame limit is printed from its constant.
constexpr double kMaxSeconds = 1e6;

// Takes the name with its "engine." prefix already removed. An unknown name leaves `out` alone and
// returns false without a message, which read then supplies.
bool readEngine(World& w, std::string_view name, Value& out) {
    auto& c = w.clock();
    if (name == "timeScale") out = Value(c.timeScale());
    else if (name == "fixedDeltaTime") out = Value(c.fixedDeltaTime());
    else if (name == "time") out = Value(c.time());
    else if (name == "realTime") out = Value(c.realTime());
    else if (name == "deltaTime") out = Value(c.deltaTime());
    else if (name == "frame") out = Value(static_cast<std::int64_t>(c.frameCount()));
    else if (name == "timeSinceLevelLoad") out = Value(c.timeSinceLevelLoad());
    else if (name == "scene") out = Value(w.scenes().currentName());
    else return false;
    return true;
}

// Game, real and frame advances; each bounded so a stuck clock fails instead of hanging.
bool advance(const json& step, StepContext& ctx) {
    // One handler serves three action keys, tried in the order frames, seconds, realSeconds. The
    // first one present decides and the others are ignored: {"frames": 10, "seconds": 2} runs ten
    // frames and no more.
    if (const json* f = member(step, "frames")) {
        // A fractional form such as 2.0 is refused, because JSON stores it as a float. An unsigned
        // value too large for long long comes out negative and is caught by the test against 0.
        if (!f->is_number_integer() || f->get<long long>() < 0 || f->get<long long>() > kMaxFrames) {
            ctx.error = "\"frames\" takes a whole number from 0 to " + std::to_string(kMaxFrames);
            return false;
        }
        // Every pass advances the same frame time, so at the default of 1/60 the step {"frames":
        // 60} covers one second. Zero frames pass without stepping the world.
        for (long long i = 0; i < f->get<long long>(); ++i) ctx.world.step(ctx.frameTime);
        return true;
    }
    for (const char* key : {"seconds", "realSeconds"}) {
        const json* s = member(step, key);
        if (!s) continue;
        double seconds = 0;
        if (!finiteNumber(*s, seconds) || seconds < 0 || seconds > kMaxSeconds) {
            ctx.error = std::string("\"") + key + "\" takes a number of seconds from 0 to 1e6, not " + s->dump();
            return false;
        }
        // The first letter is enough to tell the two keys of this loop apart, 's' against 'r'.
        // Another key in the list would need a fuller comparison.
        if (key[0] == 's') ctx.world.advanceGameSeconds(seconds, ctx.frameTime);
        else ctx.world.advanceRealSeconds(seconds, ctx.frameTime);
        return true;
    }
    return false;
}

// Entries are written one at a time, so those before a bad one stay stored when the step fails.
// With setInt and {"a": 1, "b": "x"}, "a" is saved and then "b" stops the step.
bool storeWrite(const json& step, StepContext& ctx, const char* kind) {
    const json& values = body(step, kind);
    if (!values.is_object()) {
        ctx.error = std::string("\"") + kind + "\" maps keys to values";
        return false;
    }
    auto& store = ctx.world.store();
    for (auto it = values.begin(); it != values.end(); ++it) {
        const json& v = it.value();
        // The last clause covers unsigned values beyond long long. 18446744073709551615 reads as
        // -1 when taken as long long and would pass both range tests, so it is compared again as
        // unsigned.
        const bool fitsInt = v.is_number_integer() && v.get<long long>() >= std::numeric_limits<int>::min() &&
                             v.get<long long>() <= std::numeric_limits<int>::max() &&
                             !(v.is_number_unsigned() && v.get<unsigned long long>() > std::numeric_limits<int>::max());
        // setInt refuses 2.0 since it is not an integer in JSON, while setFloat accepts both 2 and
        // 2.0. A value that suits another kind than the one asked for falls through to the error.
        if (std::string_view(kind) == "setInt" && fitsInt) store.setInt(it.key(), v.get<int>());
        else if (double d = 0; std::string_view(kind) == "setFloat" && finiteNumber(v, d))
            store.setFloat(it.key(), static_cast<float>(d));
        else if (std::string_view(kind) == "setString" && v.is_string()) store.setString(it.key(), v.get<std::string>());
        else {
            ctx.error = "value of \"" + it.key() + "\" does not fit " + kind;
            return false;
        }
    }
    return true;
}

// Reads the subject first, then judges it by the first of equals, near, in, range and matches that
// the step holds, in that order. Further ones in the same step are not looked at.
bool expectValue(const json& step, StepContext& ctx) {
    Value found;
    std::string error;
    if (!ScenarioRunner::read(ctx.world, body(step, "expect"), found, error)) {
        ctx.error = error;
        return false;
    }
    if (const json* e = member(step, "equals")) {
        const Value want = ScenarioRunner::toValue(ctx.world, *e);
        // toValue gives an empty value both for JSON null and for JSON it cannot convert. Checking
        // is_null keeps them apart: null is a legitimate expectation, while a list such as [1,
        // "a"] is a mistake in the step.
        if (want.isNone() && !e->is_null()) {
            ctx.error = "\"equals\" takes a number, a text, a flag, a vector or {\"object\": path}, not " + e->dump();
            return false;
        }
        if (want.equals(found)) return true;
        ctx.error = "expected " + want.toString() + ", found " + found.toString();
        return false;
    }
    if (const json* n = member(step, "near")) {
        double tol = 0;
        // A tolerance of 0 asks for exact equality, since the comparisons below include the limit
        // itself.
        if (!optionalNumber(step, "tolerance", 1e-4, tol, ctx)) return false;
        double want = 0;
        engine::Vec3 wantV{};
        const bool number = finiteNumber(*n, want);
        const bool vector = !number && vec3Of(*n, wantV);
        if (!number && !vector) {
            ctx.error = "\"near\" takes a number or [x, y, z], not " + n->dump();
            return false;
        }
        // If the kinds differ, say a number wanted and a vector found, neither test applies and
        // the step ends in the mismatch message.
        auto f = found.number();
        if (number && f && std::fabs(*f - want) <= tol) return true;
        if (auto* v = found.as<engine::Vec3>(); v && vector) {
            // The tolerance limits the straight-line distance, not each axis. With 0.1,
            // differences of 0.08, 0.08 and 0 are about 0.113 apart and fail, although each axis
            // alone is within 0.1.
            const double d = std::sqrt(std::pow(v->x - wantV.x, 2) + std::pow(v->y - wantV.y, 2) + std::pow(v->z - wantV.z, 2));
            if (d <= tol) return true;
        }
        ctx.error = "expected " + n->dump() + " within " + std::to_string(tol) + ", found " + found.toString();
        return false;
    }
    if (const json* in = member(step, "in")) {
        if (!in->is_array()) {
            ctx.error = "\"in\" takes a list of values, not " + in->dump();
            return false;
        }
        // Candidates are converted and compared one by one until one matches. An empty list has
        // nothing to match, so it fails.
        for (auto& cand : *in)
            if (ScenarioRunner::toValue(ctx.world, cand).equals(found)) return true;
        ctx.error = "expected one of " + in->dump() + ", found " + found.toString();
        return false;
    }
    if (const json* r = member(step, "range")) {
        double lo = 0;
        double hi = 0;
        // The size is tested before the entries are indexed, so a short list gives the message
        // rather than an access past its end.
        if (!r->is_array() || r->size() != 2 || !finiteNumber((*r)[0], lo) || !finiteNumber((*r)[1], hi)) {
            ctx.error = "\"range\" takes [low, high], not " + r->dump();
            return false;
        }
        auto f = found.number();
        // Both ends belong to the range. A subject that is not a number fails here with the
        // mismatch message.
        if (f && *f >= lo && *f <= hi) return true;
        ctx.error = "expected a value in " + r->dump() + ", found " + found.toString();
        return false;
    }
    if (const json* m = member(step, "matches")) {
        if (!m->is_string()) {
            ctx.error = "\"matches\" takes a pattern text, not " + m->dump();
            return false;
        }
        // A text subject is matched on its own characters; any other kind is matched on its
        // printed form, so numbers and vectors can be checked by pattern too.
        const std::string text = found.string() ? *found.string() : found.toString();
        TextPattern pattern;
        std::string why;
        if (!pattern.compile(m->get<std::string>(), why)) {
            ctx.error = "bad pattern " + m->dump() + ": " + why;
            return false;
        }
        if (pattern.matches(text)) return true;
        ctx.error = "expected text matching " + m->dump() + ", found " + found.toString();
        return false;
    }
    // Reached when none of the five checks is present, so an expectation that tests nothing fails
    // instead of passing unnoticed.
    ctx.error = "an expectation needs \"equals\", \"near\", \"in\", \"range\" or \"matches\"";
    return false;
}

bool expectLog(const json& step, StepContext& ctx) {
    const json& text = body(step, "expectLog");
    if (!text.is_string()) {
        ctx.error = "\"expectLog\" takes the text to look for";
        return false;
    }
    const std::string t = text.get<std::string>();
    bool exact = false;
    if (!optionalBool(step, "exact", false, exact, ctx)) return false;
    // Lines from earlier steps count as well: if a text was logged once in step 2 and again in
    // step 5, a later "count": 1 finds 2 and fails.
    const std::size_t n = exact ? ctx.log.countExact(t) : ctx.log.countContaining(t);
    // With "count" the number must match exactly, so "count": 0 asserts that a text was not
    // logged. Without it, one line or more is enough.
    if (const json* c = member(step, "count")) {
        if (!c->is_number_integer() || c->get<long long>() < 0) {
            ctx.error = "\"count\" takes a whole number, not " + c->dump();
            return false;
        }
        if (n == c->get<std::size_t>()) return true;
        ctx.error = "expected " + c->dump() + " log line(s) " + (exact ? "equal to " : "containing ") + text.dump() +
                    ", found " + std::to_string(n);
        return false;
    }
    if (n > 0) return true;
    ctx.error = std::string("expected a log line ") + (exact ? "equal to " : "containing ") + text.dump() + ", found none";
    return false;
}

// A copy of a template, switched on: at a point ("at", with an optional "yaw"), or "ahead" of an object by
// some metres on the level, facing it (a target dummy in front of the player).
bool spawn(const json& step, StepContext& ctx) {
    // The template and the placement are settled before anything is instantiated, so a step that
    // fails on them leaves no half-placed copy in the scene. When both are given, "at" takes
    // precedence over "ahead".
    if (!body(step, "spawn").is_string()) {
        ctx.error = "\"spawn\" takes a template name";
        return false;
    }
    // The library writes its own message into ctx.error through the pointer, so a failed lookup
    // needs none here.
    engine::GameObject* tpl = ctx.world.templates().get(body(step, "spawn").get<std::string>(), &ctx.error);
    if (!tpl) return false;
    engine::Vec3 at{0, 0, 0};
    engine::Quat rotation = engine::Quat::identity();
    if (const json* a = member(step, "at")) {
        if (!vec3Of(*a, at)) {
            ctx.error = "\"at\" takes [x, y, z]";
            return false;
        }
        double yaw = 0;
        if (!optionalNumber(step, "yaw", 0.0, yaw, ctx)) return false;
        rotation = engine::Quat::euler({0, static_cast<float>(yaw), 0});
    } else if (const json* h = member(step, "ahead")) {
        // "ahead" may be of any kind at this point; member gives null for anything but an object,
        // and the check below then reports it.
        const json* ofPath = member(*h, "of");
        const json* distanceJ = member(*h, "distance");
        double distance = 0;
        if (!ofPath || !ofPath->is_string() || !distanceJ || !finiteNumber(*distanceJ, distance)) {
            ctx.error = "\"ahead\" takes {\"of\": \"path\", \"distance\": metres}";
            return false;
        }
        const engine::GameObject* of = ctx.world.findPath(ofPath->get<std::string>());
        if (!of) {
            ctx.error = "no object \"" + ofPath->get<std::string>() + "\" to stand ahead of";
            return false;
        }
        engine::Vec3 forward = of->forward();
        forward.y = 0;
        // Looking straight up or down leaves almost nothing once y is cleared, and such a vector
        // cannot be normalized. (0, 1, 0) becomes (0, 0, 0), so +z stands in as the direction.
        if (forward.length() < 1e-4f) forward = {0, 0, 1};
        // Without this the tilt of the object would shorten the distance. A forward of (0.6, 0.8,
        // 0) is flattened to (0.6, 0, 0); normalized to (1, 0, 0), a distance of 2 gives 2 metres
        // instead of 1.2.
        forward = forward.normalized();
        at = of->position() + forward * static_cast<float>(distance);
        rotation = engine::Quat::lookRotation(forward * -1.0f);
    } else {
        ctx.error = "\"spawn\" needs \"at\" or \"ahead\"";
        return false;
    }
    engine::GameObject* copy = ctx.world.instantiate(*tpl, at, rotation);
    // A "name" that is not a text is passed over without an error, and the copy keeps the name it
    // was made with.
    if (const json* n = member(step, "name"); n && n->is_string()) copy->setName(n->get<std::string>());
    copy->setActive(true);
    return true;
}

}  // namespace

// The built-in actions go through addStep like any added later, so registering one of these keys
// again replaces the built-in. The handlers do not capture the runner; world and log reach them
// through the context.
ScenarioRunner::ScenarioRunner(World& world, double frameTime) : world_(world), frameTime_(frameTime) {
    // Only the key matters. Its value is not read, so {"wipe": false} clears the store too.
    addStep("wipe", [](const json&, StepContext& ctx) {
        ctx.world.store().deleteAll();
        return true;
    });
    // The captured pointer refers to a string literal, which lives as long as the program, so it
    // stays valid in the stored handler.
    for (const char* kind : {"setInt", "setFloat", "setString"})
        addStep(kind, [kind](const json& step, StepContext& ctx) { return storeWrite(step, ctx, kind); });
    addStep("load", [](const json& step, StepContext& ctx) {
        if (!body(step, "load").is_string()) {
            ctx.error = "\"load\" takes a scene name";
            return false;
        }
        return ctx.world.scenes().loadNow(body(step, "load").get<std::string>(), &ctx.error);
    });
    for (const char* kind : {"frames", "seconds", "realSeconds"}) addStep(kind, advance);
    addStep("set", [](const json& step, StepContext& ctx) {
        const json& members = body(step, "set");
        if (!members.is_object()) {
            ctx.error = "\"set\" maps member paths to values";
            return false;
        }
        // Objects in nlohmann::json iterate in sorted key order, not in the order of the file, so
        // members that depend on each other belong in separate steps. Writes made before a failing
        // one stay in effect.
        for (auto it = members.begin(); it != members.end(); ++it)
            if (!write(ctx.world, it.key(), toValue(ctx.world, it.value()), ctx.error)) {
                // One step can set many members, so the message is prefixed with the path that
                // failed.
                ctx.error = it.key() + ": " + ctx.error;
                return false;
            }
        return true;
    });
    addStep("call", [](const json& step, StepContext& ctx) {
        if (!body(step, "call").is_string()) {
            ctx.error = "\"call\" takes \"Type.Operation\"";
            return false;
        }
        std::vector<Value> args;
        if (const json* a = member(step, "args")) {
            if (!a->is_array()) {
                ctx.error = "\"args\" is a list";
                return false;
            }
            // Arguments are not checked here: JSON that toValue cannot convert is passed on as an
            // empty value. A missing "args" means a call with no arguments.
            for (auto& v : *a) args.push_back(toValue(ctx.world, v));
        }
        // The call needs a place for its result, but the step drops it; checking an outcome takes
        // a separate expect step.
        Value result;
        return engine::MemberPath::call(ctx.world, body(step, "call").get<std::string>(), args, result, ctx.error);
    });
    addStep("spawn", spawn);
    addStep("expect", expectValue);
    addStep("expectLog", expectLog);
    // Accepts the same subjects as expect, since both go through read. The value goes to stdout,
    // while failures go to stderr.
    addStep("print", [](const json& step, StepContext& ctx) {
        Value v;
        std::string error;
        if (!read(ctx.world, body(step, "print"), v, error)) {
            ctx.error = error;
            return false;
        }
        std::printf("%s = %s\n", describe(body(step, "print")).c_str(), v.toString().c_str());
        return true;
    });
}

// An existing action of the same name is replaced. run keeps a pointer into this map while a
// handler runs: adding other keys leaves it valid, because map entries do not move, but a handler
// must not replace its own action during its call.
void ScenarioRunner::addStep(std::string action, Step handler) { steps_[std::move(action)] = std::move(handler); }

Value ScenarioRunner::toValue(World& world, const json& j) {
    if (j.is_boolean()) return Value(j.get<bool>());
    // Integers are tested before numbers in general, because is_number is true for them as well.
    // So 3 becomes a 64-bit integer and 3.0 a double.
    if (j.is_number_integer()) return Value(j.get<std::int64_t>());
    if (j.is_number()) return Value(j.get<double>());
    if (j.is_string()) return Value(j.get<std::string>());
    // A list stands for a vector only when every entry is a number; anything else is no value at all.
    const auto allNumbers = [&j] {
        double d = 0;
        for (const json& e : j)
            if (!finiteNumber(e, d)) return false;
        return true;
    };
    // Only lists of two or three numbers have a meaning; one of four falls through to the empty
    // value. The size test also comes first so that the indexing is in bounds.
    if (j.is_array() && j.size() == 2 && allNumbers())
        return Value(engine::Vec2{j[0].get<float>(), j[1].get<float>()});
    if (j.is_array() && j.size() == 3 && allNumbers())
        return Value(engine::Vec3{j[0].get<float>(), j[1].get<float>(), j[2].get<float>()});
    // The path is looked up now, against the scene as it stands. If no object is there, the result
    // is built from a null object pointer, which is not the same code path as the empty value
    // below.
    if (const json* o = member(j, "object"); o && o->is_string())
        return Value(static_cast<engine::Object*>(world.findPath(o->get<std::string>())));
    return {};
}

// An object subject asks the store or tests whether a path exists; a text subject names engine
// state or a member. On failure `error` says why, and callers should not use `out`.
bool ScenarioRunner::read(World& world, const json& subject, Value& out, std::string& error) {
    if (subject.is_object()) {
        auto& store = world.store();
        if (auto k = subject.find("int"); k != subject.end() && k->is_string()) {
            out = Value(store.getInt(k->get<std::string>()));
            return true;
        }
        if (auto k = subject.find("float"); k != subject.end() && k->is_string()) {
            out = Value(store.getFloat(k->get<std::string>()));
            return true;
        }
        if (auto k = subject.find("string"); k != subject.end() && k->is_string()) {
            out = Value(store.getString(k->get<std::string>()));
            return true;
        }
        if (auto k = subject.find("exists"); k != subject.end() && k->is_string()) {
            out = Value(world.findPath(k->get<std::string>()) != nullptr);
            return true;
        }
        error = "a store subject is {\"int\"|\"float\"|\"string\": key} or {\"exists\": path}";
        return false;
    }
    if (!subject.is_string()) {
        error = "a subject is a member path or a store key";
        return false;
    }
    const std::string path = subject.get<std::string>();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The prefix has 7 characters: "engine.time" is passed on as "time". Names with this prefix
    // are settled here and not resolved as members.
    if (path.rfind("engine.", 0) == 0) {
        if (readEngine(world, std::string_view(path).substr(7), out)) return true;
        error = "unknown engine state \"" + path + "\"";
        return false;
    }
    engine::MemberCursor c = engine::MemberPath::resolve(world, path, error);
    if (c.kind == engine::MemberCursor::Kind::Invalid) return false;
    out = engine::MemberPath::get(c);
    return true;
}

bool ScenarioRunner::write(World& world, const std::string& subject, const Value& v, std::string& error) {
    // Just these two engine settings are handled here, fewer than read knows. Any other subject,
    // with or without the prefix, goes on to the member path lookup.
    if (subject == "engine.timeScale" || subject == "engine.fixedDeltaTime") {
        auto n = v.number();
        if (!n) {
            error = "expected a number";
            return false;
        }
        // Scales past the clock's limit would make one frame run for ever; steps out of range likewise.
        const bool scale = subject == "engine.timeScale";
        const double lo = scale ? 0.0 : engine::Clock::kMinFixedDeltaTime;
        const double hi = scale ? engine::Clock::kMaxTimeScale : engine::Clock::kMaxFixedDeltaTime;
        // The finite test is needed for NaN, which is neither below `lo` nor above `hi` and would
        // slip past both comparisons.
        if (!std::isfinite(*n) || *n < lo || *n > hi) {
            error = "expected a number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", not " + v.toString();
            return false;
        }
        if (subject == "engine.timeScale")
            world.clock().setTimeScale(static_cast<float>(*n));
        else
            world.clock().setFixedDeltaTime(static_cast<float>(*n));
        return true;
    }
    engine::MemberCursor c = engine::MemberPath::resolve(world, subject, error);
    if (c.kind == engine::MemberCursor::Kind::Invalid) return false;
    return engine::MemberPath::set(c, v, error);
}

// The path also serves as the label, so step failures start with the file they came from.
bool ScenarioRunner::runFile(const std::string& path) {
    json doc;
    std::string error;
    if (!engine::SceneLoader::readJson(path, doc, error)) {
        failure_ = error;
        std::fprintf(stderr, "%s\n", failure_.c_str());
        return false;
    }
    return run(doc, path);
}

// Accepts a bare list or an object with "steps"; an empty list passes. failure_ is not cleared at
// the start, so the return value, not the message, tells whether this run passed.
bool ScenarioRunner::run(const json& scenario, const std::string& label) {
    const json* steps = &scenario;
    if (scenario.is_object()) {
        auto it = scenario.find("steps");
        if (it == scenario.end()) {
            failure_ = label + ": a scenario is a list of steps or {\"steps\": [...]}";
            std::fprintf(stderr, "%s\n", failure_.c_str());
            return false;
        }
        steps = &*it;
    }
    if (!steps->is_array()) {
        failure_ = label + ": \"steps\" must be a list";
        std::fprintf(stderr, "%s\n", failure_.c_str());
        return false;
    }
    for (std::size_t i = 0; i < steps->size(); ++i) {
        const json& step = (*steps)[i];
        // Made anew for each step, so an old error cannot leak into the next message and a handler
        // that changes frameTime affects its own step only.
        StepContext ctx{world_, frameTime_, {}, log_};
        std::string action;
        const Step* handler = nullptr;
        if (step.is_object()) {
            // The first key that names an action wins, in sorted order: {"wipe": true, "load":
            // "A"} loads and does not wipe. Keys that are only options are skipped, so an added
            // action must not share its name with one; an action called "at" would be picked
            // before "spawn" in a step that holds both.
            for (auto it = step.begin(); it != step.end() && !handler; ++it) {
                auto h = steps_.find(it.key());
                if (h != steps_.end()) {
                    action = it.key();
                    handler = &h->second;
                }
            }
        }
        const std::string where = label + ": step " + std::to_string(i + 1);
        if (!handler) {
            failure_ = where + ": unknown action in " + step.dump();
            std::fprintf(stderr, "%s\n", failure_.c_str());
            return false;
        }
        // Stays false if the handler throws, so an exception and a plain false share the report
        // below.
        bool passed = false;
        try {
            passed = (*handler)(step, ctx);
        } catch (const std::exception& e) {
            // A value of a kind an added action did not expect: the step fails, the run goes on safely.
            ctx.error = std::string("a value of the wrong kind (") + e.what() + ")";
        }
        if (!passed) {
            // Gives the action with its value, a text without quotes, so a failed {"load": "A"} as
            // second step reads "label: step 2 (load A): " and then the reason.
            failure_ = where + " (" + action + " " + describe(body(step, action.c_str())) + "): " + ctx.error;
            std::fprintf(stderr, "%s\n", failure_.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace app
