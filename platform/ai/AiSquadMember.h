// AiSquadMember.h -- a follower: holds its formation slot while idle and shares what it sees with the squad.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace platform::ai {

class AiSquadLeader;

class AiSquadMember : public engine::Component {
    FPS_COMPONENT(AiSquadMember, engine::Component)
  public:
    engine::Ref<AiSquadLeader> leader;
    // Beyond this distance from its slot the member runs instead of walking.
    float catchUpDistance = 6.0f;

    bool hasLeader() const;
    int slot() const { return slot_; }
    engine::Vec3 formationPosition() const;
    // Passes a found target to the rest of the squad.
    void shareTarget(engine::GameObject* target, const engine::Vec3& seenAt);
    // From the leader: a squad mate found `target`.
    void receiveTarget(engine::GameObject* target, const engine::Vec3& seenAt);

    void onEnable() override;
    void onDisable() override;
    void setSlot(int s) { slot_ = s; }

  private:
    engine::Ref<AiSquadLeader> joined_;
    int slot_ = 0;
};

}  // namespace platform::ai
