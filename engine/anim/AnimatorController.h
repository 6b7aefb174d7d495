// AnimatorController.h -- the data of an animation state machine: parameters, states, transitions.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

class AnimationLibrary;

enum class AnimatorParamType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParamType type = AnimatorParamType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

// If / IfNot test bools and triggers; Greater / Less floats and ints; Equals / NotEqual ints.
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
    int index = -1;  // into the controller's parameters, set when the transition is added

    static AnimatorCondition isTrue(std::string p) { return {std::move(p), ConditionMode::If, 0}; }
    static AnimatorCondition isFalse(std::string p) { return {std::move(p), ConditionMode::IfNot, 0}; }
    static AnimatorCondition trigger(std::string p) { return {std::move(p), ConditionMode::If, 0}; }
    static AnimatorCondition greater(std::string p, float v) {
        return {std::move(p), ConditionMode::Greater, v};
    }
    static AnimatorCondition less(std::string p, float v) { return {std::move(p), ConditionMode::Less, v}; }
    static AnimatorCondition equals(std::string p, int v) {
        return {std::move(p), ConditionMode::Equals, static_cast<float>(v)};
    }
    static AnimatorCondition notEqual(std::string p, int v) {
        return {std::move(p), ConditionMode::NotEqual, static_cast<float>(v)};
    }
};

struct TransitionSettings {
    // Crossfade length in seconds of animator time; 0 switches at once.
    float duration = 0.25f;
    // Normalised time of the source state at which the transition may happen (below 1: in every pass).
    std::optional<float> exitTime;
    // Normalised time the destination starts at.
    float offset = 0;
    // Any-state transitions only: whether they may restart the state that is already playing.
    bool canTransitionToSelf = false;
};

struct AnimatorTransition {
    int from = -1;  // -1: from any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    TransitionSettings settings;
};

struct AnimatorState {
    std::string name;       // "Base Layer.Idle"
    std::string shortName;  // "Idle"
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1;
    // Empty: loop when the clip does.
    std::optional<bool> loop;
    // Name of a float parameter multiplying the speed; empty for none.
    std::string speedParameter;
    int speedParameterIndex = -1;
};

class AnimatorController {
  public:
    static constexpr std::string_view kLayer = "Base Layer";

    AnimatorController() = default;
    explicit AnimatorController(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

    void addFloat(std::string name, float value = 0);
    void addInt(std::string name, int value = 0);
    void addBool(std::string name, bool value = false);
    void addTrigger(std::string name);
    // Adds a state named "Idle" (stored as "Base Layer.Idle"); the first state added is the default. The
    // returned reference is valid until the next state is added.
    AnimatorState& addState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed = 1,
                            std::optional<bool> loop = std::nullopt);
    void setDefaultState(std::string_view name);
    // States and parameters named must exist already; returns an error text, empty on success.
    std::string addTransition(std::string_view from, std::string_view to,
                              std::vector<AnimatorCondition> conditions, TransitionSettings settings = {});
    std::string addAnyStateTransition(std::string_view to, std::vector<AnimatorCondition> conditions,
                                      TransitionSettings settings = {});

    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
    int defaultState() const { return defaultState_; }
    // By full ("Base Layer.Idle") or short ("Idle") name; -1 when absent.
    int findState(std::string_view name) const;
    int findParameter(std::string_view name) const;
    // Whether the state plays in a loop.
    bool stateLoops(int state) const;

    // Reads the JSON form (see AnimatorController.cpp), taking clips from `library`.
    static bool fromJson(const nlohmann::json& j, std::string name, AnimationLibrary& library,
                         AnimatorController& out, std::string& error);

  private:
    std::string resolve(AnimatorTransition& t);
    std::string name_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    int defaultState_ = -1;
};

}  // namespace engine
