// Animator.cpp -- parameters, transition choice, crossfades and events of the state machine player.
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/Reflect.h"

namespace engine {

namespace {
constexpr int kAnyFlag = -1;
// A request for Bool also accepts a trigger, so setBool and getBool work on triggers. The reverse
// does not hold: setTrigger on a Bool parameter is refused.
bool typeFits(AnimatorParamType actual, int wanted) {
    if (wanted == kAnyFlag) return true;
    const auto w = static_cast<AnimatorParamType>(wanted);
    if (w == AnimatorParamType::Bool)
        return actual == AnimatorParamType::Bool || actual == AnimatorParamType::Trigger;
    return actual == w;
}
}  // namespace

void Animator::reflect(TypeBuilder<Animator>& t) {
    t.field("controller", &Animator::controller)
        .field("speed", &Animator::speed)
        .field("unscaledTime", &Animator::unscaledTime)
        .field("keepStateOnDisable", &Animator::keepStateOnDisable)
        .op("SetBool", &Animator::setBoolOp)
        .op("SetFloat", &Animator::setFloatOp)
        .op("SetInteger", &Animator::setIntegerOp)
        .op("SetTrigger", &Animator::setTriggerOp)
        .op("ResetTrigger", &Animator::resetTriggerOp)
        .op("Play", &Animator::playOp)
        .op("IsInState", &Animator::isInStateOp)
        .readOnly("currentState", &Animator::currentStateName)
        .readOnly("normalizedTime", &Animator::normalizedTime)
        .readOnly("inTransition", &Animator::isInTransition);
}
FPS_REGISTER(Animator)

// ---- setup
// --------------------------------------------------------------------------------------------------------

void Animator::setController(std::shared_ptr<const AnimatorController> c) {
    // The public reference is only rebuilt when it differs; awake() and advance() pass in what it
    // already holds.
    if (controller.shared() != c) controller = AnimControllerRef(c);
    // `active_` is the controller the machine really runs. It is kept apart from the public field
    // so that advance() can notice when the field was changed.
    active_ = std::move(c);
    resetToDefault();
}

void Animator::resetToDefault() {
    // Tells a step() that may be under way, with an event handler as the caller, that the state it
    // was playing is gone.
    ++generation_;
    params_.clear();
    next_ = -1;
    nextPlayer_ = {};
    current_ = {};
    if (!active_) return;
    // params_ is filled in the same order as the controller's parameter list, so one index serves
    // both. Conditions and speed parameters depend on this.
    for (const AnimatorParameter& p : active_->parameters()) {
        Param v;
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        v.b = p.defaultBool;
        params_.push_back(v);
    }
    // A controller without states leaves current_.state at -1, and advance() then does nothing.
    if (active_->defaultState() >= 0) enter(current_, active_->defaultState(), 0);
}

void Animator::awake() {
    if (controller) setController(controller.shared());
}

void Animator::onEnable() {
    world().system<AnimationSystem>().add(*this);
    // The first enable must not reset, or it would undo a play() or parameter set made after
    // awake(). Later ones start over unless keepStateOnDisable is set.
    if (everEnabled_ && !keepStateOnDisable) resetToDefault();
    everEnabled_ = true;
}

void Animator::onDisable() {
    if (auto* s = world().findSystem<AnimationSystem>()) s->remove(*this);
}

void Animator::onDestroy() {
    // Removal is repeated here for an animator destroyed without being disabled first; removing
    // one that is not in the list has no effect.
    if (auto* s = world().findSystem<AnimationSystem>()) s->remove(*this);
}

// ---- parameters
// ---------------------------------------------------------------------------------------------------

int Animator::param(std::string_view name, int type) const {
    if (active_) {
        // The index returned is good for params_ as well as for the controller's own list.
        const int i = active_->findParameter(name);
        if (i >= 0 && typeFits(active_->parameters()[static_cast<std::size_t>(i)].type, type)) return i;
    }
    const std::string key(name);
    // A missing name and a wrong type are handled alike, and the warning is given once per name:
    // after a wrong request for Speed as a bool, a later wrong one for Speed as a trigger stays
    // silent.
    if (std::find(warned_.begin(), warned_.end(), key) == warned_.end()) {
        warned_.push_back(key);
        log().warning("Animator on " + (gameObject() ? gameObject()->path() : std::string("?")) +
                      ": no parameter \"" + key + "\" of that kind");
    }
    return -1;
}

bool Animator::hasParameter(std::string_view name) const {
    return active_ && active_->findParameter(name) >= 0;
}

void Animator::setBool(std::string_view name, bool value) {
    if (int i = param(name, static_cast<int>(AnimatorParamType::Bool)); i >= 0)
        params_[static_cast<std::size_t>(i)].b = value;
}
bool Animator::getBool(std::string_view name) const {
    const int i = param(name, static_cast<int>(AnimatorParamType::Bool));
    return i >= 0 && params_[static_cast<std::size_t>(i)].b;
}
void Animator::setFloat(std::string_view name, float value) {
    if (int i = param(name, static_cast<int>(AnimatorParamType::Float)); i >= 0) {
        params_[static_cast<std::size_t>(i)].f = value;
        // Clears the motion left by damped calls, so the next damped call starts from rest and
        // does not carry on with an old velocity.
        params_[static_cast<std::size_t>(i)].velocity = 0;
    }
}
void Animator::setFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    const int i = param(name, static_cast<int>(AnimatorParamType::Float));
    if (i < 0) return;
    Param& p = params_[static_cast<std::size_t>(i)];
    // A damping time of zero or less means no smoothing, so the value is set at once and the
    // velocity dropped.
    if (dampTime <= 0) {
        p.f = value;
        p.velocity = 0;
        return;
    }
    // The velocity is stored with the parameter because the smoothing runs over many calls, and
    // each one has to go on from where the last ended.
    p.f = smoothDamp(p.f, value, p.velocity, dampTime, std::numeric_limits<float>::infinity(), deltaTime);
}
float Animator::getFloat(std::string_view name) const {
    const int i = param(name, static_cast<int>(AnimatorParamType::Float));
    return i >= 0 ? params_[static_cast<std::size_t>(i)].f : 0.0f;
}
void Animator::setInteger(std::string_view name, int value) {
    if (int i = param(name, static_cast<int>(AnimatorParamType::Int)); i >= 0)
        params_[static_cast<std::size_t>(i)].i = value;
}
int Animator::getInteger(std::string_view name) const {
    const int i = param(name, static_cast<int>(AnimatorParamType::Int));
    return i >= 0 ? params_[static_cast<std::size_t>(i)].i : 0;
}
// A trigger is kept in the same `b` field as a bool; what differs is that consumeTriggers() clears
// it when a transition that tests it is taken.
void Animator::setTrigger(std::string_view name) {
    if (int i = param(name, static_cast<int>(AnimatorParamType::Trigger)); i >= 0)
        params_[static_cast<std::size_t>(i)].b = true;
}
void Animator::resetTrigger(std::string_view name) {
    if (int i = param(name, static_cast<int>(AnimatorParamType::Trigger)); i >= 0)
        params_[static_cast<std::size_t>(i)].b = false;
}

// ---- states
// -------------------------------------------------------------------------------------------------------

float Animator::stateLength(int state) const {
    // The result is always above zero, because normalizedTime() divides by it.
    if (!active_ || state < 0) return 1;
    const auto& s = active_->states()[static_cast<std::size_t>(state)];
    // A state without a clip (or with an empty one) counts as one second long.
    return s.clip && s.clip->length() > 0 ? s.clip->length() : 1.0f;
}

float Animator::stateSpeed(int state) const {
    if (!active_ || state < 0) return 1;
    const auto& s = active_->states()[static_cast<std::size_t>(state)];
    float v = s.speed;
    // The parameter multiplies the authored speed and does not replace it: a state speed of 2 with
    // the parameter at 0.5 plays at 1. An index of -1 means the state has no speed parameter.
    if (s.speedParameterIndex >= 0 && static_cast<std::size_t>(s.speedParameterIndex) < params_.size())
        v *= params_[static_cast<std::size_t>(s.speedParameterIndex)].f;
    return v;
}

// Needs an active controller and a valid state index; callers check both before they get here.
void Animator::enter(Player& p, int state, float normalizedTime) {
    p.state = state;
    // Normalised time becomes seconds: 0.5 in a clip of 4 seconds starts at 2 seconds.
    p.time = static_cast<double>(normalizedTime) * stateLength(state);
    const auto& s = active_->states()[static_cast<std::size_t>(state)];
    if (gameObject()) p.clip.start(s.clip, *gameObject(), p.time, active_->stateLoops(state));
    // Only an entry into current_ counts as fresh, since only the current state's exit times are
    // tested. The flag lets an exit time equal to the starting time count once.
    if (&p == &current_) fresh_ = true;
}

bool Animator::play(std::string_view state, float normalizedTime) {
    const int s = active_ ? active_->findState(state) : -1;
    if (s < 0) {
        log().warning("Animator on " + gameObject()->path() + ": no state \"" + std::string(state) + "\"");
        return false;
    }
    // Without this, a step() whose event handler called play() would carry on as if the old state
    // were still playing.
    ++generation_;
    // Drops a running crossfade; its destination is not entered.
    next_ = -1;
    enter(current_, s, normalizedTime);
    return true;
}

bool Animator::crossFade(std::string_view state, float seconds, float normalizedTime) {
    const int s = active_ ? active_->findState(state) : -1;
    if (s < 0) {
        log().warning("Animator on " + gameObject()->path() + ": no state \"" + std::string(state) + "\"");
        return false;
    }
    ++generation_;
    // A crossfade that interrupts another finishes the first at once. Halfway from A to B, a call
    // for C makes B the state being left, and the blend to C starts from B alone.
    if (next_ >= 0) {
        current_ = nextPlayer_;
        next_ = -1;
    }
    beginTransition(s, seconds, normalizedTime);
    return true;
}

std::string Animator::currentStateName() const {
    if (!active_ || current_.state < 0) return {};
    return active_->states()[static_cast<std::size_t>(current_.state)].name;
}

std::string Animator::nextStateName() const {
    if (!active_ || next_ < 0) return {};
    return active_->states()[static_cast<std::size_t>(next_)].name;
}

bool Animator::isInState(std::string_view name) const {
    if (!active_ || current_.state < 0) return false;
    const auto& s = active_->states()[static_cast<std::size_t>(current_.state)];
    return s.name == name || s.shortName == name;
}

float Animator::normalizedTime() const {
    if (current_.state < 0) return 0;
    // At 5 seconds into a clip of 2 seconds this gives 2.5: two full passes and half of the third.
    return static_cast<float>(current_.time / stateLength(current_.state));
}

float Animator::currentStateLength() const {
    return current_.state < 0 ? 0.0f : stateLength(current_.state);
}

float Animator::transitionProgress() const {
    if (next_ < 0) return 0;
    return transitionDuration_ > 0 ? clamp01(transitionElapsed_ / transitionDuration_) : 1.0f;
}

// ---- stepping
// -----------------------------------------------------------------------------------------------------

bool Animator::conditionsHold(const AnimatorTransition& t) const {
    // Every condition has to hold. An empty list holds too, which is how a transition with just an
    // exit time gets through.
    for (const AnimatorCondition& c : t.conditions) {
        // The index was filled in and checked by the controller when the transition was added, so
        // it is used here without a test.
        const Param& p = params_[static_cast<std::size_t>(c.index)];
        const AnimatorParamType type = active_->parameters()[static_cast<std::size_t>(c.index)].type;
        // Greater and Less work on both number types, so an int is converted to float for the
        // comparison.
        const float value = type == AnimatorParamType::Int ? static_cast<float>(p.i) : p.f;
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If:
                ok = p.b;
                break;
            case ConditionMode::IfNot:
                ok = !p.b;
                break;
            case ConditionMode::Greater:
                ok = value > c.threshold;
                break;
            case ConditionMode::Less:
                ok = value < c.threshold;
                break;
            case ConditionMode::Equals:
                // The threshold loses its fraction before the comparison: 2.9 tests for 2.
                ok = p.i == static_cast<int>(c.threshold);
                break;
            case ConditionMode::NotEqual:
                ok = p.i != static_cast<int>(c.threshold);
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// Called only for the transition that is taken. Testing a trigger does not use it up, and triggers
// the chosen transition does not mention stay set for others.
void Animator::consumeTriggers(const AnimatorTransition& t) {
    for (const AnimatorCondition& c : t.conditions)
        if (active_->parameters()[static_cast<std::size_t>(c.index)].type == AnimatorParamType::Trigger)
            params_[static_cast<std::size_t>(c.index)].b = false;
}

namespace {
// Whether normalised time moving from `from` to `to` reached the exit time: once for exit times of 1 and
// more, in every pass for smaller ones. `inclusive` lets a state just entered exactly at the exit time count.
bool reachedExit(float from, float to, float exit, bool inclusive) {
    // A state running backwards never reaches an exit time.
    if (to < from) return false;
    // From 1 upward the exit time is one fixed point: with 1, a move from 0.95 to 1.05 counts,
    // while one from 1.95 to 2.05 does not.
    if (exit >= 1.0f) return inclusive ? (from <= exit && exit <= to) : (from < exit && exit <= to);
    // Finds the first pass whose exit point is not before `from`. With an exit time of 0.75, a
    // move from 1.5 to 1.8 gives k = 1 and the point 1.75, which was reached.
    const double k = std::ceil(static_cast<double>(from) - exit);
    double t = exit + (k < 0 ? 0 : k);
    // A move that starts exactly on the exit point already counted it last time, so it looks to
    // the next pass: exit 0.5 from 0.5 waits for 1.5.
    if (!inclusive && t <= from) t += 1.0;
    return t <= to;
}
}  // namespace

int Animator::chooseTransition(float fromNorm, float toNorm) const {
    const auto& ts = active_->transitions();
    // Any-state transitions come first, then the current state's own, each in the order authored.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < ts.size(); ++i) {
            const AnimatorTransition& t = ts[i];
            // A `from` of -1 marks an any-state transition.
            if (pass == 0 ? t.from != -1 : t.from != current_.state) continue;
            // Otherwise an any-state transition whose condition stays true would restart its own
            // destination again and again.
            if (t.from == -1 && t.to == current_.state && !t.settings.canTransitionToSelf) continue;
            if (t.settings.exitTime && !reachedExit(fromNorm, toNorm, *t.settings.exitTime, fresh_)) continue;
            if (!conditionsHold(t)) continue;
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Animator::beginTransition(int to, float duration, float offset) {
    // With no duration the state is switched on the spot. next_ stays -1, so no blend is ever seen
    // as running and the next frame can already choose another transition.
    if (duration <= 0) {
        next_ = -1;
        enter(current_, to, offset);
        return;
    }
    next_ = to;
    enter(nextPlayer_, to, offset);
    transitionElapsed_ = 0;
    transitionDuration_ = duration;
}

bool Animator::step(Player& p, double seconds, std::uint64_t generation) {
    if (p.state < 0) return true;
    const double from = p.time;
    p.time += seconds;
    // The clip is moved before its events go out, so handlers meet the player at its new time.
    p.clip.setTime(p.time);
    // Without an active clip, or when no time has passed, there are no events to look for.
    if (!p.clip.active() || seconds == 0) return true;
    // The clip is held here: an event may restart this very player.
    const std::shared_ptr<const AnimationClip> clip = p.clip.clipShared();
    // Copied along with the end time, because a handler that calls play() rewrites `p` while the
    // events are still being walked.
    const bool loop = p.clip.looping();
    const double to = p.time;
    Ref<GameObject> self(gameObject());
    clip->forEachEventPassed(from, to, loop, [&](const AnimationEvent& e) {
        // Checked before each event: once a handler has changed the machine or destroyed the
        // object, the remaining events of this step are dropped.
        if (generation_ != generation || !self) return;
        self->sendMessage(e.function, e.arg, MessageScope::Self, /*requireReceiver=*/true);
    });
    return generation_ == generation;
}

// During a transition both players are sampled and mixed by progress: 0.1 seconds into a blend of
// 0.4 gives the destination a weight of 0.25. The pose is applied once, after mixing.
void Animator::sampleAndApply() {
    pose_.clear();
    current_.clip.sample(pose_);
    if (next_ >= 0) {
        nextPose_.clear();
        nextPlayer_.clip.sample(nextPose_);
        pose_.blendToward(nextPose_, transitionProgress());
    }
    pose_.apply();
}

void Animator::advance(float gameDt, float realDt) {
    // Notices a controller assigned straight to the public field and restarts the machine with it.
    if (controller.shared() != active_) setController(controller.shared());
    if (!active_ || current_.state < 0) return;
    // The animator's own speed is applied here so that it scales the transition as well; a state's
    // speed is applied later and affects only that state's player.
    const double dt = static_cast<double>(unscaledTime ? realDt : gameDt) * speed;
    // Taken once before the first step, so a change made by an event of either player is noticed.
    const std::uint64_t generation = generation_;

    // While a blend runs both states move on and fire events, but no new transition is considered
    // until it ends.
    if (next_ >= 0) {
        if (!step(current_, dt * stateSpeed(current_.state), generation)) return;
        if (!step(nextPlayer_, dt * stateSpeed(nextPlayer_.state), generation)) return;
        // The absolute value lets a blend finish at negative speed too; a signed step would move
        // it away from its end.
        transitionElapsed_ += static_cast<float>(std::fabs(dt));
        if (transitionElapsed_ >= transitionDuration_) {
            current_ = std::move(nextPlayer_);
            nextPlayer_ = {};
            next_ = -1;
            // The destination has been playing since the blend began, so it is not newly entered,
            // and its exit times are tested only from the time it has reached.
            fresh_ = false;
        }
    } else {
        const float fromNorm = normalizedTime();
        // If an event changed the machine, the rest of this frame's work, including the pose, is
        // skipped.
        if (!step(current_, dt * stateSpeed(current_.state), generation)) return;
        const float toNorm = normalizedTime();
        const int t = chooseTransition(fromNorm, toNorm);
        // Must come after the choice, which reads the flag, and before beginTransition(), which
        // sets it again when a cut enters a new state.
        fresh_ = false;
        if (t >= 0) {
            const AnimatorTransition& tr = active_->transitions()[static_cast<std::size_t>(t)];
            consumeTriggers(tr);
            beginTransition(tr.to, tr.settings.duration, tr.settings.offset);
        }
    }
    // Sampled last, so a transition taken in this frame already shows in its pose.
    sampleAndApply();
}

}  // namespace engine
