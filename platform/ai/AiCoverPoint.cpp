// AiCoverPoint.cpp -- cover points sign in with the AI director while enabled.
#include "platform/ai/AiCoverPoint.h"

#include "engine/reflect/Reflect.h"
#include "platform/ai/AiBrain.h"
#include "platform/ai/AiDirector.h"

namespace platform::ai {

// Cover points put themselves on the world's AiDirector list when enabled and take themselves off
// when disabled; a point is free to a brain when its occupant is empty or is that same brain.
void AiCoverPoint::reflect(engine::TypeBuilder<AiCoverPoint>& t) {
    t.field("coverHeight", &AiCoverPoint::coverHeight).field("occupant", &AiCoverPoint::occupant);
}
FPS_REGISTER(AiCoverPoint)

bool AiCoverPoint::isFreeFor(const AiBrain* b) const {
    const AiBrain* o = occupant.get();
    return o == nullptr || o == b;
}

void AiCoverPoint::onEnable() {
    world().system<AiDirector>().addCover(*this);
}
void AiCoverPoint::onDisable() {
    // With no director in the world there is no list to leave.
    if (auto* d = world().findSystem<AiDirector>()) d->removeCover(*this);
}

}  // namespace platform::ai
