// AiSquadLeader.cpp -- formation geometry and target sharing.
#include "platform/ai/AiSquadLeader.h"

#include <algorithm>
#include <array>

#include "engine/reflect/Reflect.h"
#include "platform/ai/AiSquadMember.h"

namespace platform::ai {

// Places followers around the leader and passes sightings between them. A member's index in
// members_ is its formation slot, so join() and leave() renumber the whole list, and
// slotPosition() turns that number into a point from the leader's current pose.
std::span<const std::string_view> enumNames(AiFormation) {
    static constexpr std::array<std::string_view, 3> names{"Wedge", "Line", "Column"};
    return names;
}

void AiSquadLeader::reflect(engine::TypeBuilder<AiSquadLeader>& t) {
    t.field("formation", &AiSquadLeader::formation).field("spacing", &AiSquadLeader::spacing);
}
FPS_REGISTER(AiSquadLeader)

engine::Vec3 AiSquadLeader::slotPosition(int slot) const {
    const engine::GameObject* o = gameObject();
    engine::Vec3 fwd = o->forward();
    fwd.y = 0;
    // Looking straight up or down leaves no horizontal part, so world forward stands in.
    fwd = fwd.sqrLength() > 1e-6f ? fwd.normalized() : engine::Vec3::forward;
    const engine::Vec3 right = engine::cross(engine::Vec3::up, fwd);
    // Slots pair up by rank, even on the right and odd on the left. Slot 3 has rank 2, so in a
    // wedge at spacing 2.5 it stands 5 left and 5 back.
    const int rank = slot / 2 + 1;
    const float sideSign = (slot % 2 == 0) ? 1.0f : -1.0f;
    engine::Vec3 offset;
    switch (formation) {
        case AiFormation::Wedge:
            offset = right * (sideSign * rank * spacing) - fwd * (rank * spacing);
            break;
        case AiFormation::Line:
            offset = right * (sideSign * rank * spacing);
            break;
        case AiFormation::Column:
            // Single file uses the slot itself: slot 3 stands 10 behind at spacing 2.5.
            offset = -fwd * ((slot + 1) * spacing);
            break;
    }
    return o->position() + offset;
}

int AiSquadLeader::join(AiSquadMember& m) {
    if (std::find(members_.begin(), members_.end(), &m) == members_.end()) members_.push_back(&m);
    for (std::size_t i = 0; i < members_.size(); ++i) members_[i]->setSlot(static_cast<int>(i));
    return m.slot();
}

void AiSquadLeader::leave(AiSquadMember& m) {
    members_.erase(std::remove(members_.begin(), members_.end(), &m), members_.end());
    // Closes the gap, so later members move up one slot and may change sides.
    for (std::size_t i = 0; i < members_.size(); ++i) members_[i]->setSlot(static_cast<int>(i));
}

void AiSquadLeader::shareTarget(engine::GameObject* target, const engine::Vec3& seenAt,
                                const AiSquadMember* from) {
    // Sharing does not filter by state; each receiver decides whether to take the target.
    for (AiSquadMember* m : members_)
        if (m != from) m->receiveTarget(target, seenAt);
    // The leader's own brain (if it has one) hears it through its own member component or tracker.
    if (auto* own = gameObject()->getComponent<AiSquadMember>(); own && own != from)
        own->receiveTarget(target, seenAt);
}

}  // namespace platform::ai
