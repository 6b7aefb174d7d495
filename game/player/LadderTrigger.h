// LadderTrigger.h -- a trigger volume along a ladder that puts the player controller into climbing.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace game {

class playercontroller;

// Sits on an object with a trigger collider covering the climbable part of the ladder. The object's forward
// axis points from the climbing side toward the rungs; the player is pulled toward `snapPoint` (or the
// trigger's own position).
class LadderTrigger : public engine::Component {
    FPS_COMPONENT(LadderTrigger, engine::Component)
public:
    // Where the player is drawn to while climbing; the trigger's own object when unset.
    engine::Ref<engine::GameObject> snapPoint;
    // Climbing direction for a full "Vertical" push, in the ladder's own frame.
    engine::Vec3 climbDirection{0, 1, 0};
    // The player keeps facing the rungs: the ladder's forward axis.
    bool faceLadder = true;

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
    void update() override;

private:
    engine::Ref<playercontroller> climber_;
};

}  // namespace game
