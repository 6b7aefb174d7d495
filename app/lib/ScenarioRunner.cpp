// ScenarioRunner.cpp -- the built-in scenario actions: store, scenes, time, members, operations, expectations.
#include "app/lib/ScenarioRunner.h"

#include <cmath>
#include <cstdio>
#include <regex>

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

std::string describe(const json& j) { return j.is_string() ? j.get<std::string>() : j.dump(); }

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
    if (auto f = step.find("frames"); f != step.end()) {
        if (!f->is_number_integer() || f->get<long long>() < 0) {
            ctx.error = "\"frames\" takes a whole number";
            return false;
        }
        for (long long i = 0; i < f->get<long long>(); ++i) ctx.world.step(ctx.frameTime);
        return true;
    }
    if (auto s = step.find("seconds"); s != step.end()) {
        if (!s->is_number()) {
            ctx.error = "\"seconds\" takes a number";
            return false;
        }
        ctx.world.advanceGameSeconds(s->get<double>(), ctx.frameTime);
        return true;
    }
    if (auto s = step.find("realSeconds"); s != step.end()) {
        if (!s->is_number()) {
            ctx.error = "\"realSeconds\" takes a number";
            return false;
        }
        ctx.world.advanceRealSeconds(s->get<double>(), ctx.frameTime);
        return true;
    }
    return false;
}

bool storeWrite(const json& step, StepContext& ctx, const char* kind) {
    const json& body = step[kind];
    if (!body.is_object()) {
        ctx.error = std::string("\"") + kind + "\" maps keys to values";
        return false;
    }
    auto& store = ctx.world.store();
    for (auto it = body.begin(); it != body.end(); ++it) {
        const json& v = it.value();
        if (std::string_view(kind) == "setInt" && v.is_number_integer()) store.setInt(it.key(), v.get<int>());
        else if (std::string_view(kind) == "setFloat" && v.is_number()) store.setFloat(it.key(), v.get<float>());
        else if (std::string_view(kind) == "setString" && v.is_string()) store.setString(it.key(), v.get<std::string>());
        else {
            ctx.error = "value of \"" + it.key() + "\" does not fit " + kind;
            return false;
        }
    }
    return true;
}

bool expectValue(const json& step, StepContext& ctx) {
    Value found;
    std::string error;
    if (!ScenarioRunner::read(ctx.world, step["expect"], found, error)) {
        ctx.error = error;
        return false;
    }
    if (auto e = step.find("equals"); e != step.end()) {
        const Value want = ScenarioRunner::toValue(ctx.world, *e);
        if (want.equals(found)) return true;
        ctx.error = "expected " + want.toString() + ", found " + found.toString();
        return false;
    }
    if (auto n = step.find("near"); n != step.end()) {
        const double tol = step.value("tolerance", 1e-4);
        auto f = found.number();
        if (n->is_number() && f && std::fabs(*f - n->get<double>()) <= tol) return true;
        if (auto* v = found.as<engine::Vec3>(); v && n->is_array() && n->size() == 3) {
            const double d = std::sqrt(std::pow(v->x - (*n)[0].get<double>(), 2) + std::pow(v->y - (*n)[1].get<double>(), 2) +
                                       std::pow(v->z - (*n)[2].get<double>(), 2));
            if (d <= tol) return true;
        }
        ctx.error = "expected " + n->dump() + " within " + std::to_string(tol) + ", found " + found.toString();
        return false;
    }
    if (auto in = step.find("in"); in != step.end() && in->is_array()) {
        for (auto& cand : *in)
            if (ScenarioRunner::toValue(ctx.world, cand).equals(found)) return true;
        ctx.error = "expected one of " + in->dump() + ", found " + found.toString();
        return false;
    }
    if (auto r = step.find("range"); r != step.end() && r->is_array() && r->size() == 2) {
        auto f = found.number();
        if (f && *f >= (*r)[0].get<double>() && *f <= (*r)[1].get<double>()) return true;
        ctx.error = "expected a value in " + r->dump() + ", found " + found.toString();
        return false;
    }
    if (auto m = step.find("matches"); m != step.end() && m->is_string()) {
        const std::string text = found.string() ? *found.string() : found.toString();
        try {
            if (std::regex_match(text, std::regex(m->get<std::string>()))) return true;
        } catch (const std::regex_error&) {
            ctx.error = "bad pattern " + m->dump();
            return false;
        }
        ctx.error = "expected text matching " + m->dump() + ", found " + found.toString();
        return false;
    }
    ctx.error = "an expectation needs \"equals\", \"near\", \"in\", \"range\" or \"matches\"";
    return false;
}

bool expectLog(const json& step, StepContext& ctx) {
    const json& text = step["expectLog"];
    if (!text.is_string()) {
        ctx.error = "\"expectLog\" takes the text to look for";
        return false;
    }
    const std::string t = text.get<std::string>();
    const bool exact = step.value("exact", false);
    const std::size_t n = exact ? ctx.log.countExact(t) : ctx.log.countContaining(t);
    if (auto c = step.find("count"); c != step.end()) {
        if (c->is_number_integer() && n == c->get<std::size_t>()) return true;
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
    if (!step["spawn"].is_string()) {
        ctx.error = "\"spawn\" takes a template name";
        return false;
    }
    engine::GameObject* tpl = ctx.world.templates().get(step["spawn"].get<std::string>(), &ctx.error);
    if (!tpl) return false;
    engine::Vec3 at{0, 0, 0};
    engine::Quat rotation = engine::Quat::identity();
    if (auto a = step.find("at"); a != step.end()) {
        if (!a->is_array() || a->size() != 3 || !(*a)[0].is_number() || !(*a)[1].is_number() || !(*a)[2].is_number()) {
            ctx.error = "\"at\" takes [x, y, z]";
            return false;
        }
        at = {(*a)[0].get<float>(), (*a)[1].get<float>(), (*a)[2].get<float>()};
        rotation = engine::Quat::euler({0, step.value("yaw", 0.0f), 0});
    } else if (auto h = step.find("ahead"); h != step.end()) {
        if (!h->is_object() || !(*h)["of"].is_string() || !(*h)["distance"].is_number()) {
            ctx.error = "\"ahead\" takes {\"of\": \"path\", \"distance\": metres}";
            return false;
        }
        const engine::GameObject* of = ctx.world.findPath((*h)["of"].get<std::string>());
        if (!of) {
            ctx.error = "no object \"" + (*h)["of"].get<std::string>() + "\" to stand ahead of";
            return false;
        }
        engine::Vec3 forward = of->forward();
        forward.y = 0;
        if (forward.length() < 1e-4f) forward = {0, 0, 1};
        forward = forward.normalized();
        at = of->position() + forward * (*h)["distance"].get<float>();
        rotation = engine::Quat::lookRotation(forward * -1.0f);
    } else {
        ctx.error = "\"spawn\" needs \"at\" or \"ahead\"";
        return false;
    }
    engine::GameObject* copy = ctx.world.instantiate(*tpl, at, rotation);
    if (auto n = step.find("name"); n != step.end() && n->is_string()) copy->setName(n->get<std::string>());
    copy->setActive(true);
    return true;
}

}  // namespace

ScenarioRunner::ScenarioRunner(World& world, double frameTime) : world_(world), frameTime_(frameTime) {
    addStep("wipe", [](const json&, StepContext& ctx) {
        ctx.world.store().deleteAll();
        return true;
    });
    for (const char* kind : {"setInt", "setFloat", "setString"})
        addStep(kind, [kind](const json& step, StepContext& ctx) { return storeWrite(step, ctx, kind); });
    addStep("load", [](const json& step, StepContext& ctx) {
        if (!step["load"].is_string()) {
            ctx.error = "\"load\" takes a scene name";
            return false;
        }
        return ctx.world.scenes().loadNow(step["load"].get<std::string>(), &ctx.error);
    });
    for (const char* kind : {"frames", "seconds", "realSeconds"}) addStep(kind, advance);
    addStep("set", [](const json& step, StepContext& ctx) {
        const json& body = step["set"];
        if (!body.is_object()) {
            ctx.error = "\"set\" maps member paths to values";
            return false;
        }
        for (auto it = body.begin(); it != body.end(); ++it)
            if (!write(ctx.world, it.key(), toValue(ctx.world, it.value()), ctx.error)) {
                ctx.error = it.key() + ": " + ctx.error;
                return false;
            }
        return true;
    });
    addStep("call", [](const json& step, StepContext& ctx) {
        if (!step["call"].is_string()) {
            ctx.error = "\"call\" takes \"Type.Operation\"";
            return false;
        }
        std::vector<Value> args;
        if (auto a = step.find("args"); a != step.end()) {
            if (!a->is_array()) {
                ctx.error = "\"args\" is a list";
                return false;
            }
            for (auto& v : *a) args.push_back(toValue(ctx.world, v));
        }
        Value result;
        return engine::MemberPath::call(ctx.world, step["call"].get<std::string>(), args, result, ctx.error);
    });
    addStep("spawn", spawn);
    addStep("expect", expectValue);
    addStep("expectLog", expectLog);
    addStep("print", [](const json& step, StepContext& ctx) {
        Value v;
        std::string error;
        if (!read(ctx.world, step["print"], v, error)) {
            ctx.error = error;
            return false;
        }
        std::printf("%s = %s\n", describe(step["print"]).c_str(), v.toString().c_str());
        return true;
    });
}

void ScenarioRunner::addStep(std::string action, Step handler) { steps_[std::move(action)] = std::move(handler); }

Value ScenarioRunner::toValue(World& world, const json& j) {
    if (j.is_boolean()) return Value(j.get<bool>());
    if (j.is_number_integer()) return Value(j.get<std::int64_t>());
    if (j.is_number()) return Value(j.get<double>());
    if (j.is_string()) return Value(j.get<std::string>());
    if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number())
        return Value(engine::Vec2{j[0].get<float>(), j[1].get<float>()});
    if (j.is_array() && j.size() == 3 && j[0].is_number())
        return Value(engine::Vec3{j[0].get<float>(), j[1].get<float>(), j[2].get<float>()});
    if (j.is_object() && j.contains("object") && j["object"].is_string())
        return Value(static_cast<engine::Object*>(world.findPath(j["object"].get<std::string>())));
    return {};
}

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
    if (subject == "engine.timeScale" || subject == "engine.fixedDeltaTime") {
        auto n = v.number();
        if (!n) {
            error = "expected a number";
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
        StepContext ctx{world_, frameTime_, {}, log_};
        std::string action;
        const Step* handler = nullptr;
        if (step.is_object()) {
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
        if (!(*handler)(step, ctx)) {
            failure_ = where + " (" + action + " " + describe(step[action]) + "): " + ctx.error;
            std::fprintf(stderr, "%s\n", failure_.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace app
