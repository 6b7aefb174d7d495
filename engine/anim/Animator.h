// Animator.h -- plays an animator controller: parameters drive transitions between states that crossfade
// clips.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimControllerRef.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Component.h"

namespace engine {

class Animator : public Component {
    FPS_COMPONENT(Animator, Component)
  public:
    AnimControllerRef controller;
    // Multiplies the speed of every state and transition.
    float speed = 1;
    // Run on real time (menus and banners that must move while the game is paused or slowed).
    bool unscaledTime = false;
    // Without it, switching the object off and on again starts over from the default state and parameters.
    bool keepStateOnDisable = false;

    // Replaces the controller, starting in its default state with its default parameters.
    void setController(std::shared_ptr<const AnimatorController> c);

    // ---- parameters (an unknown name logs a warning once and reads as 0 / false)
    // --------------------------------
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    // Moves the parameter toward `value`, reaching it in about `dampTime` seconds over repeated calls.
    void setFloat(std::string_view name, float value, float dampTime, float deltaTime);
    float getFloat(std::string_view name) const;
    void setInteger(std::string_view name, int value);
    int getInteger(std::string_view name) const;
    // Stays set until a transition that tests it is taken, or until reset.
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    bool hasParameter(std::string_view name) const;

    // ---- states
    // ---------------------------------------------------------------------------------------------------
    // Jumps to the state at once (no blend), at the given normalised time.
    bool play(std::string_view state, float normalizedTime = 0);
    // Blends into the state over `seconds`.
    bool crossFade(std::string_view state, float seconds, float normalizedTime = 0);
    // The state playing, or the one being left while a transition runs ("Base Layer.Idle").
    std::string currentStateName() const;
    // The destination of the running transition; empty when none.
    std::string nextStateName() const;
    // Tests the current state by full ("Base Layer.Idle") or short ("Idle") name.
    bool isInState(std::string_view name) const;
    // Of the current state: time over clip length; the whole part counts passes (it keeps growing past 1 in a
    // state that does not loop).
    float normalizedTime() const;
    float currentStateLength() const;
    bool isInTransition() const { return next_ >= 0; }
    // How far the running transition has come, 0..1.
    float transitionProgress() const;

    // Stepped by the animation system.
    void advance(float gameDt, float realDt);

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    struct Param {
        float f = 0;
        int i = 0;
        bool b = false;
        float velocity = 0;
    };
    struct Player {
        int state = -1;
        ClipPlayer clip;
        double time = 0;  // seconds into the state
    };

    void resetToDefault();
    int param(std::string_view name, int type) const;
    void enter(Player& p, int state, float normalizedTime);
    float stateSpeed(int state) const;
    float stateLength(int state) const;
    // Advances one player, firing the events its clip passes; false when an event changed the machine.
    bool step(Player& p, double seconds, std::uint64_t generation);
    bool conditionsHold(const AnimatorTransition& t) const;
    void consumeTriggers(const AnimatorTransition& t);
    // The transition to take after the current state moved from `fromNorm` to `toNorm`, or -1.
    int chooseTransition(float fromNorm, float toNorm) const;
    void beginTransition(int to, float duration, float offset);
    void sampleAndApply();

    // Operations for messages and scenarios.
    void setBoolOp(std::string name, bool v) { setBool(name, v); }
    void setFloatOp(std::string name, float v) { setFloat(name, v); }
    void setIntegerOp(std::string name, int v) { setInteger(name, v); }
    void setTriggerOp(std::string name) { setTrigger(name); }
    void resetTriggerOp(std::string name) { resetTrigger(name); }
    bool playOp(std::string state) { return play(state); }
    bool isInStateOp(std::string state) const { return isInState(state); }

    std::shared_ptr<const AnimatorController> active_;
    std::vector<Param> params_;
    mutable std::vector<std::string> warned_;
    Player current_;
    Player nextPlayer_;
    int next_ = -1;
    float transitionElapsed_ = 0;
    float transitionDuration_ = 0;
    bool fresh_ = true;
    bool everEnabled_ = false;
    std::uint64_t generation_ = 0;
    Pose pose_;
    Pose nextPose_;
};

}  // namespace engine
