// SquadMemberSetter.cpp -- hands an authored list of followers to their squad leader.
#include "game/player/SquadMemberSetter.h"

#include "engine/reflect/Reflect.h"
#include "platform/ai/AiSquadLeader.h"
#include "platform/ai/AiSquadMember.h"

namespace game {

void SquadMemberSetter::reflect(engine::TypeBuilder<SquadMemberSetter>& t) {
    using S = SquadMemberSetter;
    t.field("captain", &S::captain).field("squadMembers", &S::squadMembers);
}
FPS_REGISTER(SquadMemberSetter)

void SquadMemberSetter::start() {
    if (!captain) return;
    for (auto& member : squadMembers) {
        if (!member) continue;
        member->leader = captain.get();
        captain->join(*member);
    }
}

}  // namespace game
