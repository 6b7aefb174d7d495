// ClipPlayer.cpp -- binding clip tracks to objects, sampling them and blending poses.
#include "engine/anim/ClipPlayer.h"

#include "engine/core/Log.h"

namespace engine {

// Plays a clip by sampling its tracks into a pose buffer and writing that buffer to objects in a
// separate step. start() only records the clip, root and time; the first sample() binds tracks to
// objects, and later samples reuse those bindings. No transform changes before apply(), which
// leaves room to blend one pose toward another first.
Pose::Entry* Pose::find(GameObject* target, TrackProperty property) {
    for (auto& e : entries_)
        if (e.target == target && e.property == property) return &e;
    return nullptr;
}

void Pose::set(GameObject* target, TrackProperty property, const Vec3& v, const Quat& q) {
    if (Entry* e = find(target, property)) {
        e->vector = v;
        e->rotation = q;
        return;
    }
    entries_.push_back({target, property, v, q});
}

// Entries missing here are copied at full value whatever the weight, even 0. For shared vectors, w
// = 0.25 moves 2 toward 6 to give 3.
void Pose::blendToward(const Pose& other, float w) {
    w = clamp01(w);
    for (const Entry& o : other.entries_) {
        Entry* e = find(o.target, o.property);
        if (!e) {
            entries_.push_back(o);
            continue;
        }
        if (o.property == TrackProperty::Rotation)
            e->rotation = slerp(e->rotation, o.rotation, w);
        else
            e->vector = lerpUnclamped(e->vector, o.vector, w);
    }
}

void Pose::apply() const {
    // Entries hold plain pointers, so the pose must be applied while its objects still exist.
    for (const Entry& e : entries_) {
        switch (e.property) {
            case TrackProperty::Position:
                e.target->setLocalPosition(e.vector);
                break;
            case TrackProperty::Rotation:
                e.target->setLocalRotation(e.rotation);
                break;
            case TrackProperty::Scale:
                e.target->setLocalScale(e.vector);
                break;
        }
    }
}

void ClipPlayer::start(std::shared_ptr<const AnimationClip> clip, GameObject& root, double time,
                       std::optional<bool> loop) {
    clip_ = std::move(clip);
    time_ = time;
    targets_.clear();
    bound_ = false;
    root_ = &root;
    if (clip_) loop_ = loop.value_or(clip_->looping());
}

void ClipPlayer::bind() {
    // Set before the early return, so a missing clip or root is not looked up again on every
    // sample.
    bound_ = true;
    targets_.clear();
    GameObject* root = root_.get();
    if (!clip_ || !root) return;
    targets_.reserve(clip_->tracks().size());
    for (const AnimationTrack& t : clip_->tracks()) {
        GameObject* target = t.path.empty() ? root : root->find(t.path);
        if (!target)
            log().warning("Animation clip " + clip_->name() + " animates \"" + t.path + "\", which " +
                          root->path() + " does not have");
        // Null results are stored too, which keeps targets_[i] lined up with tracks()[i] in
        // sample().
        targets_.emplace_back(target);
    }
}

float ClipPlayer::normalizedTime() const {
    const float len = length();
    // At 3 s a 2 s clip gives 1.5. A zero-length clip counts as finished at 1.
    return len > 0 ? static_cast<float>(time_ / len) : (clip_ ? 1.0f : 0.0f);
}

void ClipPlayer::sample(Pose& pose) {
    if (!clip_) return;
    if (!bound_) bind();
    const float t = clip_->localTime(time_, loop_);
    const auto& tracks = clip_->tracks();
    for (std::size_t i = 0; i < tracks.size() && i < targets_.size(); ++i) {
        GameObject* target = targets_[i].get();
        if (!target) continue;
        const AnimationTrack& tr = tracks[i];
        if (tr.property == TrackProperty::Rotation)
            pose.set(target, tr.property, Vec3::zero, tr.sampleRotation(t));
        else
            pose.set(target, tr.property, tr.sampleVector(t), Quat::identity());
    }
}

}  // namespace engine
