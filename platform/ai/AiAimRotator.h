// AiAimRotator.h -- turns the body toward the target and settles an aim point that lags the target's motion.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace platform::ai {

class AiBrain;

// The game switches it off at death (setEnabled(false)); while off the gun gets no aim and holds fire.
class AiAimRotator : public engine::Component {
    FPS_COMPONENT(AiAimRotator, engine::Component)
  public:
    // Within this many degrees (flat) of the aim point the gun may shoot.
    float fireTolerance = 12.0f;
    // Optional part pitched up and down toward the aim point (arms, gun holder).
    engine::Ref<engine::GameObject> pitchPivot;

    const engine::Vec3& aimPoint() const { return aim_; }
    bool isAiming() const { return aiming_ && isActiveAndEnabled(); }
    bool onTarget() const;
    // Seconds the aim has been settled on the current target; scatter shrinks with it.
    float settledFor() const;

    void awake() override;
    void update() override;
    void onDisable() override;

  private:
    AiBrain* brain_ = nullptr;
    engine::Vec3 aim_;
    engine::GameObject* aimingAt_ = nullptr;
    double settledSince_ = 0;
    bool aiming_ = false;
};

}  // namespace platform::ai
