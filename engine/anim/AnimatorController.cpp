// AnimatorController.cpp -- building state machines in code and reading them from JSON.
//
// JSON form:
//   {"parameters": [{"name": "Open", "type": "bool", "default": false}, {"name": "Fire", "type": "trigger"}],
//    "states": [{"name": "Closed", "clip": "DoorClosed"}, {"name": "Open", "clip": "DoorOpen", "speed": 1,
//                "loop": false, "speedParameter": "OpenSpeed"}],
//    "defaultState": "Closed",
//    "transitions": [{"from": "Closed", "to": "Open", "duration": 0.25, "exitTime": 0.9, "offset": 0,
//                     "conditions": [{"parameter": "Open", "mode": "If"}]},
//                    {"from": "Any State", "to": "Closed", "conditions": [{"parameter": "Speed",
//                     "mode": "Less", "threshold": 0.1}], "canTransitionToSelf": false}]}
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <initializer_list>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimationLibrary.h"

namespace engine {

namespace {
std::string lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char is required: tolower is undefined for the negative values that a
    // plain char can hold for non-ASCII bytes.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
// The first key of `o` not in `allowed`, or empty.
std::string unknownKey(const nlohmann::json& o, std::initializer_list<std::string_view> allowed) {
    // Works on objects only, since asking another kind of JSON value for a key throws. Callers
    // test is_object() first.
    for (auto it = o.begin(); it != o.end(); ++it)
        if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end()) return it.key();
    return {};
}
// Matches without regard to case. addTransition() asks this before it looks for a state, so a
// state whose short name is one of these words cannot be given as a source by that short name.
bool isAnyState(std::string_view s) {
    const std::string l = lower(s);
    return l == "any state" || l == "anystate" || l == "any" || l == "*";
}
const char* typeText(AnimatorParamType t) {
    switch (t) {
        case AnimatorParamType::Float:
            return "float";
        case AnimatorParamType::Int:
            return "int";
        case AnimatorParamType::Bool:
            return "bool";
        case AnimatorParamType::Trigger:
            return "trigger";
    }
    // Reached only by a value outside the enum.
    return "?";
}
}  // namespace

// The values after the type are the float, int and bool defaults in that order; the ones that do
// not belong to the type stay at zero or false. A parameter's index is its place in the order of
// adding, and the Animator sizes its own values by the same list.
void AnimatorController::addFloat(std::string name, float value) {
    parameters_.push_back({std::move(name), AnimatorParamType::Float, value, 0, false});
}
void AnimatorController::addInt(std::string name, int value) {
    parameters_.push_back({std::move(name), AnimatorParamType::Int, 0, value, false});
}
void AnimatorController::addBool(std::string name, bool value) {
    parameters_.push_back({std::move(name), AnimatorParamType::Bool, 0, 0, value});
}
// Has no default to pass, because a trigger always starts unset.
void AnimatorController::addTrigger(std::string name) {
    parameters_.push_back({std::move(name), AnimatorParamType::Trigger, 0, 0, false});
}

// The returned reference points into a vector, so it is good only until the next state is added.
AnimatorState& AnimatorController::addState(std::string name, std::shared_ptr<const AnimationClip> clip,
                                            float speed, std::optional<bool> loop) {
    AnimatorState s;
    const std::string prefix = std::string(kLayer) + ".";
    // A name given with the layer prefix is cut back to its short form first, so both spellings
    // produce the same state and the prefix is never doubled.
    if (name.rfind(prefix, 0) == 0) name = name.substr(prefix.size());
    s.shortName = name;
    s.name = prefix + name;
    s.clip = std::move(clip);
    s.speed = speed;
    s.loop = loop;
    states_.push_back(std::move(s));
    // The first state added is the default until setDefaultState() or the JSON names another.
    if (defaultState_ < 0) defaultState_ = 0;
    return states_.back();
}

void AnimatorController::setDefaultState(std::string_view name) {
    const int s = findState(name);
    // An unknown name leaves the default as it was.
    if (s >= 0) defaultState_ = s;
}

// Accepts the full or the short name and returns the first match, with -1 for none. The same -1
// means any state in a transition's `from`, so callers must test the result before storing it.
int AnimatorController::findState(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name || states_[i].shortName == name) return static_cast<int>(i);
    return -1;
}

// Returns the first match, so a second parameter of the same name could not be reached by name.
int AnimatorController::findParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

bool AnimatorController::stateLoops(int state) const {
    if (state < 0 || state >= static_cast<int>(states_.size())) return false;
    const AnimatorState& s = states_[static_cast<std::size_t>(state)];
    // Tests whether a setting was given, not what it says: an explicit false still overrides a
    // clip that loops. Without a setting the clip decides, and a state with no clip does not loop.
    if (s.loop) return *s.loop;
    return s.clip && s.clip->looping();
}

// Replaces parameter names by indices and checks each test against the parameter's type, so the
// Animator can evaluate conditions every frame without lookups or checks. Parameters therefore
// have to be added before the transitions that test them. Returns an empty string on success.
std::string AnimatorController::resolve(AnimatorTransition& t) {
    for (AnimatorCondition& c : t.conditions) {
        c.index = findParameter(c.parameter);
        if (c.index < 0) return "no parameter \"" + c.parameter + "\"";
        const AnimatorParamType type = parameters_[static_cast<std::size_t>(c.index)].type;
        const bool flag = type == AnimatorParamType::Bool || type == AnimatorParamType::Trigger;
        bool fits = false;
        switch (c.mode) {
            case ConditionMode::If:
                fits = flag;
                break;
            case ConditionMode::IfNot:
                // A trigger can be tested for being set but not for being unset, so IfNot is left
                // to bools.
                fits = type == AnimatorParamType::Bool;
                break;
            case ConditionMode::Greater:
            case ConditionMode::Less:
                // What is not a flag is a float or an int, and both can be ordered.
                fits = !flag;
                break;
            case ConditionMode::Equals:
            case ConditionMode::NotEqual:
                // Exact comparison is for ints only; the Animator compares the int value in these
                // modes and would never look at a float.
                fits = type == AnimatorParamType::Int;
                break;
        }
        if (!fits)
            return "parameter \"" + c.parameter + "\" is a " + typeText(type) +
                   " and cannot be tested that way";
    }
    return {};
}

std::string AnimatorController::addTransition(std::string_view from, std::string_view to,
                                              std::vector<AnimatorCondition> conditions,
                                              TransitionSettings settings) {
    // Built on the side and stored as the last step, so a refused transition leaves the controller
    // unchanged.
    AnimatorTransition t;
    // Any-state names are handled before the lookup because a failed lookup also gives -1, and a
    // misspelt source must not turn into an any-state transition.
    if (isAnyState(from)) {
        t.from = -1;
    } else {
        t.from = findState(from);
        if (t.from < 0) return "no state \"" + std::string(from) + "\"";
    }
    t.to = findState(to);
    if (t.to < 0) return "no state \"" + std::string(to) + "\"";
    t.conditions = std::move(conditions);
    t.settings = settings;
    // A negative duration is treated as zero, which the Animator plays as an immediate cut.
    if (t.settings.duration < 0) t.settings.duration = 0;
    // With neither an exit time nor a condition nothing would hold the transition back, and it
    // would be taken as soon as its source state was stepped.
    if (!t.settings.exitTime && t.conditions.empty())
        return "a transition without an exit time needs at least one condition";
    if (std::string e = resolve(t); !e.empty()) return e;
    transitions_.push_back(std::move(t));
    return {};
}

std::string AnimatorController::addAnyStateTransition(std::string_view to,
                                                      std::vector<AnimatorCondition> conditions,
                                                      TransitionSettings settings) {
    // Goes through the reserved name so that the same checks apply as for any other transition.
    return addTransition("Any State", to, std::move(conditions), settings);
}

// Reads parameters, then states, then the default state, then transitions. The order matters,
// because states look up their speed parameter and transitions look up both states and parameters.
// `error` has to be empty on entry: further down, a non-empty one is what tells a malformed
// section from an absent one.
bool AnimatorController::fromJson(const nlohmann::json& j, std::string name, AnimationLibrary& library,
                                  AnimatorController& out, std::string& error) {
    using nlohmann::json;
    // The result is replaced at the start, so after a failure it holds whatever had been read up
    // to then and should not be used.
    out = AnimatorController(std::move(name));
    if (!j.is_object()) {
        error = "a controller is an object with \"parameters\", \"states\" and \"transitions\"";
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        // Unknown keys are refused so that a misspelt section is reported and not silently
        // skipped. The key `name` is allowed but not read; the name comes from the argument.
        if (k != "parameters" && k != "states" && k != "transitions" && k != "defaultState" && k != "name") {
            error = "unknown controller key \"" + k + "\"";
            return false;
        }
    }
    // Gives null both for an absent section and for one that is not a list, and sets `error` only
    // in the second case. Callers look at `error` to tell the two apart.
    auto list = [&](const char* key) -> const json* {
        auto it = j.find(key);
        if (it == j.end()) return nullptr;
        if (!it->is_array()) {
            error = std::string(key) + ": expected a list";
            return nullptr;
        }
        return &*it;
    };
    if (const json* params = list("parameters")) {
        for (std::size_t i = 0; i < params->size(); ++i) {
            const json& p = (*params)[i];
            const std::string where = "parameters[" + std::to_string(i) + "]";
            if (!p.is_object() || !p.contains("name") || !p["name"].is_string() || !p.contains("type") ||
                !p["type"].is_string()) {
                error = where + ": expected {\"name\": ..., \"type\": \"float|int|bool|trigger\"}";
                return false;
            }
            if (std::string k = unknownKey(p, {"name", "type", "default"}); !k.empty()) {
                error = where + "." + k + ": unknown parameter key";
                return false;
            }
            const std::string pname = p["name"].get<std::string>();
            const std::string type = lower(p["type"].get<std::string>());
            // A missing default and an explicit null come out the same, and both mean zero or
            // false.
            const json def = p.value("default", json());
            // Type and default are checked together. A float takes any number, such as 1; an int
            // refuses 1.5; a trigger takes no default at all. Whatever fits no branch ends in the
            // shared error below.
            if (type == "float" && (def.is_null() || def.is_number()))
                out.addFloat(pname, def.is_null() ? 0.0f : def.get<float>());
            else if ((type == "int" || type == "integer") && (def.is_null() || def.is_number_integer()))
                out.addInt(pname, def.is_null() ? 0 : def.get<int>());
            else if (type == "bool" && (def.is_null() || def.is_boolean()))
                out.addBool(pname, def.is_null() ? false : def.get<bool>());
            else if (type == "trigger" && def.is_null())
                out.addTrigger(pname);
            else {
                error = where + ": unknown type \"" + type + "\" or a default of the wrong kind";
                return false;
            }
        }
    } else if (!error.empty()) {
        // Reached when the section is present but is not a list; an absent one is fine, as a
        // controller may have no parameters.
        return false;
    }
    const json* states = list("states");
    if (!states || states->empty()) {
        // Keeps the more exact message when the section was there but was not a list.
        if (error.empty()) error = "states: a controller needs at least one state";
        return false;
    }
    for (std::size_t i = 0; i < states->size(); ++i) {
        const json& s = (*states)[i];
        const std::string where = "states[" + std::to_string(i) + "]";
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) {
            error = where + ": expected {\"name\": ..., \"clip\": ...}";
            return false;
        }
        if (std::string k = unknownKey(s, {"name", "clip", "speed", "loop", "speedParameter"}); !k.empty()) {
            error = where + "." + k + ": unknown state key";
            return false;
        }
        std::shared_ptr<const AnimationClip> clip;
        // The clip may be left out or null. Such a state still runs, and the Animator counts it as
        // one second long.
        if (auto c = s.find("clip"); c != s.end() && !c->is_null()) {
            if (!c->is_string()) {
                error = where + ".clip: expected a clip name";
                return false;
            }
            std::string why;
            // May read the clip's file on first use. A clip that cannot be loaded fails the whole
            // controller, with the clip's own message after the state's position.
            clip = library.clip(c->get<std::string>(), &why);
            if (!clip) {
                error = where + ".clip: " + why;
                return false;
            }
        }
        float speed = 1;
        if (auto sp = s.find("speed"); sp != s.end()) {
            if (!sp->is_number()) {
                error = where + ".speed: expected a number";
                return false;
            }
            speed = sp->get<float>();
        }
        // Left empty when the key is absent, so that stateLoops() falls back to the clip's own
        // setting.
        std::optional<bool> loop;
        if (auto l = s.find("loop"); l != s.end()) {
            if (!l->is_boolean()) {
                error = where + ".loop: expected true or false";
                return false;
            }
            loop = l->get<bool>();
        }
        const std::string sname = s["name"].get<std::string>();
        // findState() compares full and short names, so a repeat is found even when one of the two
        // was written with the layer prefix. A second state of the same name could never be
        // reached by name.
        if (out.findState(sname) >= 0) {
            error = where + ": a second state named \"" + sname + "\"";
            return false;
        }
        // The reference is used only within this round of the loop, before another state is added
        // and can move the vector.
        AnimatorState& st = out.addState(sname, clip, speed, loop);
        if (auto sp = s.find("speedParameter"); sp != s.end()) {
            st.speedParameter = sp->is_string() ? sp->get<std::string>() : "";
            st.speedParameterIndex = out.findParameter(st.speedParameter);
            // It has to be a float, because the Animator multiplies by the float value; for any
            // other type that value stays at zero and the state would stand still.
            if (st.speedParameterIndex < 0 ||
                out.parameters_[static_cast<std::size_t>(st.speedParameterIndex)].type !=
                    AnimatorParamType::Float) {
                error = where + ".speedParameter: expected the name of a float parameter";
                return false;
            }
        }
    }
    if (auto d = j.find("defaultState"); d != j.end()) {
        // A value that is not a string is turned into -1 and so shares the error for an unknown
        // state.
        const int s = d->is_string() ? out.findState(d->get<std::string>()) : -1;
        if (s < 0) {
            error = "defaultState: expected the name of a state";
            return false;
        }
        // Overrides the first state, which addState() had made the default.
        out.defaultState_ = s;
    }
    if (const json* transitions = list("transitions")) {
        for (std::size_t i = 0; i < transitions->size(); ++i) {
            const json& t = (*transitions)[i];
            const std::string where = "transitions[" + std::to_string(i) + "]";
            if (!t.is_object() || !t.contains("from") || !t["from"].is_string() || !t.contains("to") ||
                !t["to"].is_string()) {
                error = where + ": expected {\"from\": state or \"Any State\", \"to\": state, ...}";
                return false;
            }
            if (std::string k = unknownKey(t, {"from", "to", "duration", "offset", "exitTime", "hasExitTime",
                                               "canTransitionToSelf", "conditions"});
                !k.empty()) {
                error = where + "." + k + ": unknown transition key";
                return false;
            }
            TransitionSettings settings;
            // Leaves `outValue` alone when the key is missing or null, so the default from
            // TransitionSettings stands. It returns false only for a value that is not a number.
            auto number = [&](const char* key, float& outValue) {
                auto it = t.find(key);
                if (it == t.end() || it->is_null()) return true;
                if (!it->is_number()) {
                    error = where + "." + key + ": expected a number";
                    return false;
                }
                outValue = it->get<float>();
                return true;
            };
            // Starts below zero to mean that no exit time was given, since 0 is a valid one.
            float exit = -1;
            if (!number("duration", settings.duration) || !number("offset", settings.offset) ||
                !number("exitTime", exit))
                return false;
            const bool hasExit =
                !t.contains("hasExitTime") || (t["hasExitTime"].is_boolean() && t["hasExitTime"].get<bool>());
            // Both have to agree: an exitTime of 0.9 together with a hasExitTime of false is
            // dropped, and the transition then needs a condition to be accepted.
            if (exit >= 0 && hasExit) settings.exitTime = exit;
            if (auto self = t.find("canTransitionToSelf"); self != t.end())
                settings.canTransitionToSelf = self->is_boolean() && self->get<bool>();
            std::vector<AnimatorCondition> conditions;
            if (auto cs = t.find("conditions"); cs != t.end()) {
                if (!cs->is_array()) {
                    error = where + ".conditions: expected a list";
                    return false;
                }
                for (std::size_t ci = 0; ci < cs->size(); ++ci) {
                    const json& c = (*cs)[ci];
                    const std::string cwhere = where + ".conditions[" + std::to_string(ci) + "]";
                    // Stays null for an entry that is not an object or names no parameter. When
                    // both spellings are present, `parameter` wins over `param`.
                    const json* param = nullptr;
                    if (c.is_object()) {
                        if (c.contains("parameter"))
                            param = &c["parameter"];
                        else if (c.contains("param"))
                            param = &c["param"];
                    }
                    // The order of the tests matters: a non-null `param` proves that `c` is an
                    // object, which unknownKey() needs.
                    if (!param || !param->is_string() ||
                        !unknownKey(c, {"parameter", "param", "mode", "threshold", "value"}).empty()) {
                        error =
                            cwhere + ": expected {\"parameter\": name, \"mode\": ..., \"threshold\": ...}";
                        return false;
                    }
                    AnimatorCondition cond;
                    cond.parameter = param->get<std::string>();
                    // Without a mode the condition tests that the flag is set, so an entry with
                    // just a parameter name is enough for a bool or a trigger.
                    const std::string mode = lower(c.value("mode", std::string("If")));
                    if (mode == "if" || mode == "true" || mode == "trigger")
                        cond.mode = ConditionMode::If;
                    else if (mode == "ifnot" || mode == "false")
                        cond.mode = ConditionMode::IfNot;
                    else if (mode == "greater")
                        cond.mode = ConditionMode::Greater;
                    else if (mode == "less")
                        cond.mode = ConditionMode::Less;
                    else if (mode == "equals")
                        cond.mode = ConditionMode::Equals;
                    else if (mode == "notequal" || mode == "notequals")
                        cond.mode = ConditionMode::NotEqual;
                    else {
                        error = cwhere + ".mode: expected If, IfNot, Greater, Less, Equals or NotEqual";
                        return false;
                    }
                    // `threshold` wins over `value` when both are given. With neither, the
                    // condition keeps its default threshold.
                    const json* th = c.contains("threshold") ? &c["threshold"]
                                                             : (c.contains("value") ? &c["value"] : nullptr);
                    if (th) {
                        if (!th->is_number()) {
                            error = cwhere + ".threshold: expected a number";
                            return false;
                        }
                        cond.threshold = th->get<float>();
                    }
                    conditions.push_back(std::move(cond));
                }
            }
            // State names, parameter names and the fit of each mode to its type are checked in
            // addTransition(). Its message gets the position in front, as in: transitions[2]: no
            // state "Opened".
            const std::string e = out.addTransition(t["from"].get<std::string>(), t["to"].get<std::string>(),
                                                    std::move(conditions), settings);
            if (!e.empty()) {
                error = where + ": " + e;
                return false;
            }
        }
    } else if (!error.empty()) {
        // As with the parameters, an absent list is accepted and one of the wrong kind is not.
        return false;
    }
    return true;
}

}  // namespace engine
