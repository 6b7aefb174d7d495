// AnimationSystem.cpp -- stepping the registered players in registration order.
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"

namespace engine {

namespace {
template <class T>
void addTo(std::vector<Ref<T>>& list, T& a) {
    for (auto& r : list)
        if (r.get() == &a) return;
    list.emplace_back(&a);
}
template <class T>
void removeFrom(std::vector<Ref<T>>& list, T& a, bool stepping) {
    for (auto& r : list)
        if (r.get() == &a) {
            // While stepping, a slot is only blanked so the loop's indices stay valid.
            r = nullptr;
        }
    if (!stepping) std::erase_if(list, [](const Ref<T>& r) { return !r; });
}
}  // namespace

AnimationSystem::AnimationSystem(World& world)
    : world_(world), library_([&w = world]() { return w.contentDir(); }) {}

void AnimationSystem::add(Animation& a) {
    addTo(clipPlayers_, a);
}
void AnimationSystem::remove(Animation& a) {
    removeFrom(clipPlayers_, a, stepping_);
}
void AnimationSystem::add(Animator& a) {
    addTo(animators_, a);
}
void AnimationSystem::remove(Animator& a) {
    removeFrom(animators_, a, stepping_);
}

void AnimationSystem::frameStep(float dt) {
    const float real = world_.clock().realDeltaTime();
    stepping_ = true;
    // Players added by events during the loop wait for the next frame.
    const std::size_t nClips = clipPlayers_.size();
    for (std::size_t i = 0; i < nClips && i < clipPlayers_.size(); ++i)
        if (Animation* a = clipPlayers_[i].get()) a->advance(dt, real);
    const std::size_t nAnimators = animators_.size();
    for (std::size_t i = 0; i < nAnimators && i < animators_.size(); ++i)
        if (Animator* a = animators_[i].get()) a->advance(dt, real);
    stepping_ = false;
    // Also drops players whose components went away without switching off first.
    std::erase_if(clipPlayers_, [](const Ref<Animation>& r) { return !r; });
    std::erase_if(animators_, [](const Ref<Animator>& r) { return !r; });
}

}  // namespace engine
