// StaticAttackController.cpp -- the turret's head follows the target within its arc.
#include "game/drones/StaticAttackController.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Quat.h"
#include "engine/reflect/Reflect.h"
#include "game/drones/AI.h"
#include "game/drones/AISight.h"
#include "game/drones/IWeapon.h"

namespace game {

// Turns a turret's head toward the player and fires, once the brain is active and ready. The
// brain's sight gives the direction to turn to, while the aiSight field decides whether the target
// is in view, so turning and firing do not depend on each other.
void StaticAttackController::reflect(engine::TypeBuilder<StaticAttackController>& t) {
    t.field("lockVerticalRotation", &StaticAttackController::lockVerticalRotation)
        .field("rotationSpeed", &StaticAttackController::rotationSpeed)
        .field("rotationAngle", &StaticAttackController::rotationAngle)
        .field("head", &StaticAttackController::head)
        .field("aiSight", &StaticAttackController::aiSight);
}
FPS_REGISTER(StaticAttackController)

void StaticAttackController::onEnable() {
    if (AI* brain = ai()) brain->Activate(true);
}

void StaticAttackController::update() {
    AI* brain = ai();
    if (!brain || !brain->IsReady()) return;
    AISight* s = brain->sight();
    if (s && head) {
        engine::Vec3 d = s->playerDirection();
        if (lockVerticalRotation) d.y = 0;
        const engine::Vec3 f = engine::lerp(head->forward(), d, world().clock().deltaTime() * rotationSpeed);
        // Blending two opposed directions can cancel to almost nothing, which has no heading to
        // look along.
        if (f.sqrLength() > 1e-8f) {
            const engine::Quat q = engine::Quat::lookRotation(f, engine::Vec3::up);
            // A rotationAngle of 90 allows 45 degrees either way from the body. Beyond that the
            // head keeps its last rotation instead of moving to the edge.
            if (engine::angle(gameObject()->rotation(), q) < rotationAngle * 0.5f) head->setRotation(q);
        }
    }
    IWeapon* w = weapon();
    if (aiSight && aiSight->isInView && w && w->IsInRange(player())) w->Fire();
}

}  // namespace game
