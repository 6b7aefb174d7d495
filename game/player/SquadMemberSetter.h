// SquadMemberSetter.h -- hands an authored list of followers to their squad leader.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace platform::ai {
class AiSquadLeader;
class AiSquadMember;
}  // namespace platform::ai

namespace game {

class SquadMemberSetter : public engine::Component {
    FPS_COMPONENT(SquadMemberSetter, engine::Component)
public:
    engine::Ref<platform::ai::AiSquadLeader> captain;
    std::vector<engine::Ref<platform::ai::AiSquadMember>> squadMembers;

    void start() override;
};

}  // namespace game
