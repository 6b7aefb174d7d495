// AnimationSystem.h -- the world's animation service: owns the clip library and steps every clip player and
// animator after the frame's updates, so scripts read last frame's pose and late updates see this frame's.
#pragma once

#include <vector>

#include "engine/anim/AnimationLibrary.h"
#include "engine/core/World.h"

namespace engine {

class Animation;
class Animator;

class AnimationSystem final : public System {
  public:
    static constexpr int kOrder = 200;
    explicit AnimationSystem(World& world);

    AnimationLibrary& library() { return library_; }
    void frameStep(float dt) override;

    // Players take part while enabled and active.
    void add(Animation& a);
    void remove(Animation& a);
    void add(Animator& a);
    void remove(Animator& a);

  private:
    World& world_;
    AnimationLibrary library_;
    std::vector<Ref<Animation>> clipPlayers_;
    std::vector<Ref<Animator>> animators_;
    bool stepping_ = false;
};

}  // namespace engine
