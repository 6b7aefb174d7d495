// InputSteps.cpp -- the input and UI scenario actions.
#include "app/lib/InputSteps.h"

#include <cmath>
#include <string>
#include <vector>

#include "app/lib/ScenarioRunner.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"
#include "platform/input/InputLayer.h"

namespace app {

using nlohmann::json;

namespace {

// Joins names for the error messages: Fire and Jump become "Fire, Jump".
std::string known(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// Far beyond any screen or stick, and small enough to stay a float.
constexpr double kMaxMagnitude = 1e6;

// Leaves out untouched when it fails.
bool boundedNumber(const json& j, float& out) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    // Written as a negated <= so that NaN, which fails every comparison, is refused too. Both ends
    // pass: 1e6 and -1e6 are valid.
    if (!(std::fabs(d) <= kMaxMagnitude)) return false;
    out = static_cast<float>(d);
    return true;
}

// One name or a list of names.
bool namesOf(const json& body, std::vector<std::string>& out, StepContext& ctx) {
    if (body.is_string()) {
        out.push_back(body.get<std::string>());
        return true;
    }
    // An empty list is an error, not a step that does nothing.
    if (body.is_array() && !body.empty()) {
        for (const json& n : body) {
            if (!n.is_string()) break;
            out.push_back(n.get<std::string>());
        }
        // The sizes differ when the loop broke off early: ["Fire", 3] leaves one name against two
        // elements. This counts on the caller passing in an empty vector.
        if (out.size() == body.size()) return true;
    }
    ctx.error = "expected a button name or a list of button names";
    return false;
}

// Watch the words: Hold calls the table's press(), while the scenario word "press" means Tap, for
// the input buttons and the device buttons alike.
enum class ButtonAction { Tap, Hold, Release };

// The name is checked before the table is touched, so a misspelt button fails the step and lists
// the valid ones. tableName is used only in that message.
bool applyButton(platform::InputTable& table, const std::string& name, ButtonAction a, const char* tableName,
                 StepContext& ctx) {
    if (!table.hasButton(name)) {
        ctx.error = std::string("no ") + tableName + " button \"" + name +
                    "\" (known: " + known(table.buttonNames()) + ")";
        return false;
    }
    if (a == ButtonAction::Tap)
        table.tap(name);
    else if (a == ButtonAction::Hold)
        table.press(name);
    else
        table.release(name);
    return true;
}

// Looked up from the step's own world at each use, so the registered steps hold no table of their
// own.
platform::InputTable& touchTable(StepContext& ctx) {
    return platform::InputLayer::of(ctx.world).touch();
}
platform::InputTable& deviceTable(StepContext& ctx) {
    return platform::InputLayer::of(ctx.world).device();
}

// The returned step keeps key as a bare pointer, so it has to outlive the runner's use of the
// step. The string literals passed in addInputSteps do.
ScenarioRunner::Step buttonStep(const char* key, ButtonAction a) {
    return [key, a](const json& step, StepContext& ctx) {
        std::vector<std::string> names;
        if (!namesOf(step.at(key), names, ctx)) return false;
        // Names are applied one by one, so an unknown name fails the step after the ones before it
        // have taken effect: with ["Fire", "Nope"], Fire has already been tapped.
        for (const auto& n : names)
            if (!applyButton(touchTable(ctx), n, a, "input", ctx)) return false;
        return true;
    };
}

// The two flags are independent: device picks the table, and delta picks addAxisDelta over
// setAxis.
ScenarioRunner::Step axisStep(const char* key, bool device, bool delta) {
    return [key, device, delta](const json& step, StepContext& ctx) {
        const json& body = step.at(key);
        if (!body.is_object() || body.empty()) {
            ctx.error = std::string("\"") + key + "\" maps axis names to numbers";
            return false;
        }
        platform::InputTable& table = device ? deviceTable(ctx) : touchTable(ctx);
        // Each axis is checked and applied before the next is looked at, so a later error leaves
        // the earlier axes changed. nlohmann::json keeps object keys sorted, so the order is by
        // name and not as written in the scenario.
        for (auto it = body.begin(); it != body.end(); ++it) {
            if (!table.hasAxis(it.key())) {
                ctx.error = std::string("no ") + (device ? "device" : "input") + " axis \"" + it.key() +
                            "\" (known: " + known(table.axisNames()) + ")";
                return false;
            }
            float v = 0;
            if (!boundedNumber(it.value(), v)) {
                ctx.error = "axis \"" + it.key() + "\" takes a number from -1e6 to 1e6";
                return false;
            }
            if (delta)
                table.addAxisDelta(it.key(), v);
            else
                table.setAxis(it.key(), v);
        }
        return true;
    };
}

// {"deviceButton": "Inventory"} taps; {"deviceButton": {"Inventory": "hold" | "press" | "release"}}.
bool deviceButtonStep(const json& step, StepContext& ctx) {
    const json& body = step.at("deviceButton");
    // A bare name is a tap. Unlike the input buttons, a list of names is refused here; several
    // buttons need the object form.
    if (body.is_string())
        return applyButton(deviceTable(ctx), body.get<std::string>(), ButtonAction::Tap, "device", ctx);
    if (!body.is_object() || body.empty()) {
        ctx.error = "\"deviceButton\" takes a name, or names mapped to \"press\", \"hold\" or \"release\"";
        return false;
    }
    for (auto it = body.begin(); it != body.end(); ++it) {
        const std::string what = it.value().is_string() ? it.value().get<std::string>() : "";
        // Left unset on purpose of the chain below: each branch that carries on assigns it, and
        // the last one returns.
        ButtonAction a;
        if (what == "press")
            a = ButtonAction::Tap;
        else if (what == "hold")
            a = ButtonAction::Hold;
        else if (what == "release")
            a = ButtonAction::Release;
        else {
            ctx.error = "device button \"" + it.key() + "\": expected \"press\", \"hold\" or \"release\"";
            return false;
        }
        if (!applyButton(deviceTable(ctx), it.key(), a, "device", ctx)) return false;
    }
    return true;
}

// A missing object fails even when the click is expected to be ignored: a mistyped path must not pass.
bool clickStep(const json& step, StepContext& ctx) {
    const json& body = step.at("click");
    if (!body.is_string()) {
        ctx.error = "\"click\" takes an object path";
        return false;
    }
    bool expectIgnored = false;
    // Optional, but a value of the wrong type is an error rather than being taken as false.
    if (auto e = step.find("expectIgnored"); e != step.end()) {
        if (!e->is_boolean()) {
            ctx.error = "\"expectIgnored\" takes true or false";
            return false;
        }
        expectIgnored = e->get<bool>();
    }
    const std::string path = body.get<std::string>();
    engine::GameObject* object = ctx.world.findPath(path);
    if (!object) {
        ctx.error = "no object \"" + path + "\"";
        return false;
    }
    const engine::ClickResult r = ctx.world.system<engine::UiSystem>().click(*object);
    const bool clicked = r == engine::ClickResult::Clicked;
    // The step passes when exactly one of clicked and expectIgnored holds. A click that lands
    // while expectIgnored is true fails here; one that does not land without it fails below, with
    // the UI's own reason in the message.
    if (expectIgnored && clicked) {
        ctx.error = path + " was clicked, but the click was expected to be ignored";
        return false;
    }
    if (!expectIgnored && !clicked) {
        ctx.error = path + " " + std::string(engine::describe(r));
        return false;
    }
    return true;
}

// The size test runs before the elements are read. A failure can leave out half written: [5, "a"]
// stores x = 5 and returns false, so callers must not use the point then.
bool pointOf(const json& j, engine::Vec2& out) {
    return j.is_array() && j.size() == 2 && boundedNumber(j[0], out.x) && boundedNumber(j[1], out.y);
}

enum class TouchPhase { Tap, Down, Move, Up };

// {"touch": [x, y], "screen": [w, h], "pointer": id}: screen pixels, origin bottom-left.
ScenarioRunner::Step touchStep(const char* key, TouchPhase phase) {
    return [key, phase](const json& step, StepContext& ctx) {
        auto& ui = ctx.world.system<engine::UiSystem>();
        engine::Vec2 point;
        if (!pointOf(step.at(key), point)) {
            ctx.error = std::string("\"") + key + "\" takes a screen point [x, y]";
            return false;
        }
        // The UI's own size is the default; a "screen" entry replaces it for this step only.
        engine::Vec2 screen = ui.screenSize();
        // pointOf writes into screen before the sign tests read it, so they check the new size. A
        // width or height of zero is refused as well.
        if (auto s = step.find("screen");
            s != step.end() && (!pointOf(*s, screen) || screen.x <= 0 || screen.y <= 0)) {
            ctx.error = "\"screen\" takes a size [width, height]";
            return false;
        }
        int pointer = 0;
        if (auto p = step.find("pointer"); p != step.end()) {
            // Compared as long long before the conversion to int, so 5000000000 is refused instead
            // of being cut down to some other id. 1.0 is refused too, as it is not stored as an
            // integer.
            if (!p->is_number_integer() || p->get<long long>() < 0 || p->get<long long>() > 63) {
                ctx.error = "\"pointer\" takes a whole number from 0 to 63";
                return false;
            }
            pointer = p->get<int>();
        }
        // Tap takes the first and the last branch, so down and up both happen within one step. A
        // touchDown leaves the up to a later touchUp, which must name the same pointer; both use 0
        // when none is given.
        if (phase == TouchPhase::Tap || phase == TouchPhase::Down) ui.pointerDown(point, screen, pointer);
        if (phase == TouchPhase::Move) ui.pointerMove(point, screen, pointer);
        if (phase == TouchPhase::Tap || phase == TouchPhase::Up) ui.pointerUp(point, screen, pointer);
        return true;
    };
}

}  // namespace

// The name is given twice in most lines: once for the runner and once as the key the step reads
// with at(). The two must agree, or at() throws because the step has no such key. deviceButtonStep
// and clickStep carry their key in their own code.
void addInputSteps(ScenarioRunner& runner) {
    runner.addStep("press", buttonStep("press", ButtonAction::Tap));
    runner.addStep("hold", buttonStep("hold", ButtonAction::Hold));
    runner.addStep("release", buttonStep("release", ButtonAction::Release));
    runner.addStep("axis", axisStep("axis", false, false));
    runner.addStep("axisDelta", axisStep("axisDelta", false, true));
    runner.addStep("deviceAxis", axisStep("deviceAxis", true, false));
    runner.addStep("deviceButton", deviceButtonStep);
    runner.addStep("click", clickStep);
    runner.addStep("touch", touchStep("touch", TouchPhase::Tap));
    runner.addStep("touchDown", touchStep("touchDown", TouchPhase::Down));
    runner.addStep("touchMove", touchStep("touchMove", TouchPhase::Move));
    runner.addStep("touchUp", touchStep("touchUp", TouchPhase::Up));
}

}  // namespace app
