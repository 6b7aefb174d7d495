// AiSquadLeader.h -- the head of a squad: formation slots around itself and a shared picture of the enemy.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace platform::ai {

class AiSquadMember;

enum class AiFormation { Wedge, Line, Column };
std::span<const std::string_view> enumNames(AiFormation);

// May sit on an AI soldier or on the player (companions follow the player this way).
class AiSquadLeader : public engine::Component {
    FPS_COMPONENT(AiSquadLeader, engine::Component)
  public:
    AiFormation formation = AiFormation::Wedge;
    float spacing = 2.5f;

    // World position of formation slot `slot` (0 is the first follower), from the leader's pose.
    engine::Vec3 slotPosition(int slot) const;
    // Tells every member (not `from`) about a target one of them (or the leader) has found.
    void shareTarget(engine::GameObject* target, const engine::Vec3& seenAt, const AiSquadMember* from);

    int join(AiSquadMember& m);
    void leave(AiSquadMember& m);
    std::size_t memberCount() const { return members_.size(); }

  private:
    std::vector<AiSquadMember*> members_;
};

}  // namespace platform::ai
