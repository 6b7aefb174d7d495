// AnimationClip.h -- a keyframed clip: transform tracks of an object and its children, timed events,
// wrapping.
#pragma once

#include <cmath>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/math/Vec.h"
#include "engine/reflect/Value.h"

namespace engine {

// Once stops at the end, ClampForever holds the last pose while still counting as playing, Loop repeats.
enum class WrapMode { Once, Loop, ClampForever };
std::span<const std::string_view> enumNames(WrapMode);

// Shapes the time between two keys; Step holds the earlier key until the next one.
enum class Ease { Linear, In, Out, InOut, Step };
std::span<const std::string_view> enumNames(Ease);

enum class TrackProperty { Position, Rotation, Scale };

struct VecKey {
    float time = 0;
    Vec3 value;
};
struct QuatKey {
    float time = 0;
    Quat value;
};

// One animated transform property of the animated object ("" path) or of a descendant ("Arm/Hand").
struct AnimationTrack {
    std::string path;
    TrackProperty property = TrackProperty::Position;
    Ease ease = Ease::Linear;
    // Rotations keyed as Euler degrees interpolate per angle, so a 0 -> 360 key pair spins a full turn.
    bool euler = true;
    std::vector<VecKey> vectors;
    std::vector<QuatKey> rotations;

    float lastKeyTime() const;
    Vec3 sampleVector(float t) const;
    Quat sampleRotation(float t) const;
};

// A call of a named operation on the animated object when playback passes `time`.
struct AnimationEvent {
    float time = 0;
    std::string function;
    Value arg;  // none, int, float or string
};

class AnimationClip {
  public:
    AnimationClip() = default;
    AnimationClip(std::string name, float length, WrapMode wrap = WrapMode::Once)
        : name_(std::move(name)), length_(length), wrap_(wrap) {}

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    float length() const { return length_; }
    void setLength(float length) { length_ = length < 0 ? 0 : length; }
    WrapMode wrapMode() const { return wrap_; }
    void setWrapMode(WrapMode w) { wrap_ = w; }
    bool looping() const { return wrap_ == WrapMode::Loop; }

    const std::vector<AnimationTrack>& tracks() const { return tracks_; }
    const std::vector<AnimationEvent>& events() const { return events_; }

    // ---- building in code (the length grows to cover the keys)
    // ----------------------------------------------
    AnimationTrack& addPosition(std::string path, std::vector<VecKey> keys, Ease ease = Ease::Linear);
    AnimationTrack& addScale(std::string path, std::vector<VecKey> keys, Ease ease = Ease::Linear);
    AnimationTrack& addEulerRotation(std::string path, std::vector<VecKey> keys, Ease ease = Ease::Linear);
    AnimationTrack& addRotation(std::string path, std::vector<QuatKey> keys, Ease ease = Ease::Linear);
    void addEvent(float time, std::string function, Value arg = {});

    // Reads the JSON form (see AnimationClip.cpp); false with `error` naming the problem.
    static bool fromJson(const nlohmann::json& j, std::string name, AnimationClip& out, std::string& error);

    // Time inside the clip for an unwrapped playback time: repeated for loops, clamped otherwise.
    float localTime(double t) const { return localTime(t, looping()); }
    float localTime(double t, bool loop) const;

    // Calls f(event) for every event playback passes while moving from `from` to `to` (unwrapped times,
    // either direction). The start is included and the end excluded, so consecutive frames never fire an
    // event twice; a clip that does not loop also fires the events sitting exactly on the end it stops at.
    // Every pass of a loop fires its events again, even when one frame spans several passes. `loop` says
    // whether playback repeats (a state machine may loop a clip authored to play once).
    template <class F>
    void forEachEventPassed(double from, double to, bool loop, F&& f) const;

  private:
    void sortEvents();
    void coverKeys(const AnimationTrack& t);

    std::string name_;
    float length_ = 0;
    WrapMode wrap_ = WrapMode::Once;
    std::vector<AnimationTrack> tracks_;
    std::vector<AnimationEvent> events_;
};

template <class F>
void AnimationClip::forEachEventPassed(double from, double to, bool loop, F&& f) const {
    if (events_.empty() || from == to) return;
    const bool forward = to > from;
    const double len = length_;
    if (!loop || len <= 0) {
        const double a = from < 0 ? 0 : (from > len ? len : from);
        const double b = to < 0 ? 0 : (to > len ? len : to);
        if (a == b) return;
        const double end = forward ? len : 0.0;
        const std::size_t n = events_.size();
        for (std::size_t i = 0; i < n; ++i) {
            const AnimationEvent& e = events_[forward ? i : n - 1 - i];
            const double t = e.time;
            const bool inside = forward ? (a <= t && t < b) : (b < t && t <= a);
            if (inside || (t == end && b == end)) f(e);
        }
        return;
    }
    // Loops: each pass k places the events at k * len + time. Very long jumps fire only the last passes.
    constexpr double kMaxPasses = 64;
    const double lo = forward ? from : to;
    const double hi = forward ? to : from;
    double kFirst = std::floor(lo / len);
    const double kLast = std::floor(hi / len);
    if (kLast - kFirst > kMaxPasses) kFirst = kLast - kMaxPasses;
    if (forward) {
        for (double k = kFirst; k <= kLast; ++k)
            for (const AnimationEvent& e : events_) {
                const double t = k * len + e.time;
                if (from <= t && t < to) f(e);
            }
    } else {
        for (double k = kLast; k >= kFirst; --k)
            for (auto it = events_.rbegin(); it != events_.rend(); ++it) {
                const double t = k * len + it->time;
                if (to < t && t <= from) f(*it);
            }
    }
}

}  // namespace engine
