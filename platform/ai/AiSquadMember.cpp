// AiSquadMember.cpp -- joining and leaving the leader's squad, and passing targets to the brain.
#include "platform/ai/AiSquadMember.h"

#include "engine/reflect/Reflect.h"
#include "platform/ai/AiBrain.h"
#include "platform/ai/AiSquadLeader.h"
#include "platform/ai/AiTargetTracker.h"

namespace platform::ai {

// Links a soldier to its leader: it joins on enable, leaves on disable, asks the leader for its
// place and exchanges targets through it.
void AiSquadMember::reflect(engine::TypeBuilder<AiSquadMember>& t) {
    t.field("leader", &AiSquadMember::leader).field("catchUpDistance", &AiSquadMember::catchUpDistance);
}
FPS_REGISTER(AiSquadMember)

bool AiSquadMember::hasLeader() const {
    const AiSquadLeader* l = leader.get();
    // A leader that names itself does not count, which keeps it out of its own member list.
    return l != nullptr && l->gameObject() != gameObject();
}

void AiSquadMember::onEnable() {
    if (hasLeader()) {
        // Remembers the squad actually joined, so onDisable() leaves that one even if leader has
        // changed since.
        joined_ = leader;
        leader->join(*this);
    }
}

void AiSquadMember::onDisable() {
    if (AiSquadLeader* l = joined_.get()) l->leave(*this);
    joined_ = nullptr;
}

engine::Vec3 AiSquadMember::formationPosition() const {
    // Without a leader the soldier's own position means there is nowhere to go.
    return hasLeader() ? leader->slotPosition(slot_) : gameObject()->position();
}

void AiSquadMember::shareTarget(engine::GameObject* target, const engine::Vec3& seenAt) {
    if (AiSquadLeader* l = leader.get()) l->shareTarget(target, seenAt, this);
}

void AiSquadMember::receiveTarget(engine::GameObject* target, const engine::Vec3& seenAt) {
    auto* brain = getComponent<AiBrain>();
    auto* tracker = getComponent<AiTargetTracker>();
    // A target already held is not replaced by a squadmate's report.
    if (!brain || brain->isDead() || !tracker || tracker->hasTarget()) return;
    tracker->reportTarget(target, seenAt);
}

}  // namespace platform::ai
