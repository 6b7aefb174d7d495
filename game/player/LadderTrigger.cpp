// LadderTrigger.cpp -- a trigger volume along a ladder that puts the player controller into climbing.
#include "game/player/LadderTrigger.h"

#include "engine/physics/Collider.h"
#include "engine/reflect/Reflect.h"
#include "game/player/playercontroller.h"

namespace game {

void LadderTrigger::reflect(engine::TypeBuilder<LadderTrigger>& t) {
    using L = LadderTrigger;
    t.field("snapPoint", &L::snapPoint).field("climbDirection", &L::climbDirection).field("faceLadder", &L::faceLadder);
}
FPS_REGISTER(LadderTrigger)

void LadderTrigger::onTriggerEnter(engine::Collider& other) {
    engine::GameObject* o = other.gameObject();
    auto* pc = o ? o->getComponentInParent<playercontroller>() : nullptr;
    if (!pc) return;
    climber_ = pc;
    pc->climbladder = true;
    pc->climbdirection = gameObject()->transformDirection(climbDirection).normalized();
    pc->ladderforward = faceLadder ? gameObject()->forward() : pc->gameObject()->forward();
    update();
}

void LadderTrigger::onTriggerExit(engine::Collider& other) {
    engine::GameObject* o = other.gameObject();
    auto* pc = o ? o->getComponentInParent<playercontroller>() : nullptr;
    if (!pc || pc != climber_.get()) return;
    pc->climbladder = false;
    climber_ = nullptr;
}

void LadderTrigger::update() {
    playercontroller* pc = climber_.get();
    if (!pc) return;
    // The pull toward the ladder is horizontal only: at the climber's own height, or it would fight the climb.
    const engine::Vec3 anchor = snapPoint ? snapPoint->position() : gameObject()->position();
    const engine::Vec3 at = pc->gameObject()->position();
    pc->ladderposition = engine::Vec3{anchor.x, at.y, anchor.z};
}

}  // namespace game
