// HoverAttackMoveController.cpp -- a flying drone never gives up the chase once it has spotted its target.
#include "game/drones/HoverAttackMoveController.h"

#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "game/drones/AI.h"
#include "game/drones/AISight.h"
#include "game/drones/IMovementMotor.h"
#include "game/drones/IWeapon.h"

namespace game {

// Wakes the drone's AI if it is inactive and, once that is ready, steers and fires every frame.
// The direction comes from the AI's sight and goes to the motor as a wish; firing is decided
// separately, so it does not depend on having a sight or a motor.
void HoverAttackMoveController::reflect(engine::TypeBuilder<HoverAttackMoveController>& t) {
    t.field("targetDistanceMin", &HoverAttackMoveController::targetDistanceMin)
        .field("isRandom", &HoverAttackMoveController::isRandom)
        .field("aiSight", &HoverAttackMoveController::aiSight);
}
FPS_REGISTER(HoverAttackMoveController)

void HoverAttackMoveController::onEnable() {
    if (isRandom) targetDistanceMin = static_cast<float>(world().random().range(10, 15));
}

void HoverAttackMoveController::update() {
    AI* brain = ai();
    if (!brain) return;
    if (!brain->IsActive()) brain->Activate(true);
    if (!brain->IsReady()) return;
    AISight* s = brain->sight();
    IMovementMotor* m = motor();
    if (s && m) {
        const engine::Vec3 d = s->GetPlayerNearestDirection(0.5f);
        // Stopping short needs aiSight to report the target in view; otherwise the drone keeps
        // closing in at full wish. Each frame inside the distance cuts the wish to a tenth: 1,
        // 0.1, 0.01.
        if (d.length() < targetDistanceMin && aiSight && aiSight->isInView)
            m->setMovementDirection(m->movementDirection() * 0.1f);
        else
            m->setMovementDirection(d.normalized());
    }
    IWeapon* w = weapon();
    if (w && w->IsInRange(player())) w->Fire();
}

}  // namespace game
