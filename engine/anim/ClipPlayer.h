// ClipPlayer.h -- one clip being played on an object tree, and the pose buffer used to crossfade two of them.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"

namespace engine {

// Sampled transform values, one entry per animated (object, property). Reused frame to frame.
class Pose {
  public:
    struct Entry {
        GameObject* target = nullptr;
        TrackProperty property = TrackProperty::Position;
        Vec3 vector;
        Quat rotation;
    };
    void clear() { entries_.clear(); }
    void set(GameObject* target, TrackProperty property, const Vec3& v, const Quat& q);
    // Moves this pose toward `other` by weight w (0 keeps this, 1 gives other); properties animated by only
    // one side keep that side's value.
    void blendToward(const Pose& other, float w);
    void apply() const;
    const std::vector<Entry>& entries() const { return entries_; }

  private:
    Entry* find(GameObject* target, TrackProperty property);
    std::vector<Entry> entries_;
};

class ClipPlayer {
  public:
    // Plays the clip on `root`'s tree (tracks find their objects on the first sample, so children added in
    // the same frame are found); `loop` overrides the clip's own wrapping when given.
    void start(std::shared_ptr<const AnimationClip> clip, GameObject& root, double time = 0,
               std::optional<bool> loop = std::nullopt);
    void reset() {
        clip_.reset();
        targets_.clear();
        bound_ = false;
    }
    bool active() const { return clip_ != nullptr; }
    const AnimationClip* clip() const { return clip_.get(); }
    const std::shared_ptr<const AnimationClip>& clipShared() const { return clip_; }
    double time() const { return time_; }
    void setTime(double t) { time_ = t; }
    float length() const { return clip_ ? clip_->length() : 0.0f; }
    bool looping() const { return loop_; }
    // Calls f(event) for the events passed since `from` (see AnimationClip::forEachEventPassed).
    template <class F>
    void forEachEventSince(double from, F&& f) const {
        if (clip_) clip_->forEachEventPassed(from, time_, loop_, f);
    }
    // Time since start divided by the length: its whole part counts the passes made.
    float normalizedTime() const;
    // Samples the clip at its current time into `pose`.
    void sample(Pose& pose);

  private:
    void bind();
    std::shared_ptr<const AnimationClip> clip_;
    // Per track, the object it moves; found once when the clip starts.
    std::vector<Ref<GameObject>> targets_;
    Ref<GameObject> root_;
    bool bound_ = false;
    double time_ = 0;
    bool loop_ = false;
};

}  // namespace engine
