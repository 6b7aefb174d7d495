// WheelerAttackMoveController.cpp -- chase, engage inside 2 m, back off from a charging target, lose track.
#include "game/drones/WheelerAttackMoveController.h"

#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "game/drones/AI.h"
#include "game/drones/AISight.h"
#include "game/drones/IMovementMotor.h"
#include "game/drones/IWeapon.h"

namespace game {

// Chooses each frame between engaging, chasing a visible player and counting the time out of
// sight. inRange and lostTime carry the choice from one frame to the next. Whichever branch runs,
// the drone ends up facing the player; weapon use belongs to the engaging branch alone.
void WheelerAttackMoveController::reflect(engine::TypeBuilder<WheelerAttackMoveController>& t) {
    t.field("targetDistanceFront", &WheelerAttackMoveController::targetDistanceFront)
        .field("targetDistanceBack", &WheelerAttackMoveController::targetDistanceBack)
        .field("targetDistanceMin", &WheelerAttackMoveController::targetDistanceMin)
        .field("targetDistanceMax", &WheelerAttackMoveController::targetDistanceMax)
        .field("inRange", &WheelerAttackMoveController::inRange)
        .field("noticeTime", &WheelerAttackMoveController::noticeTime)
        .field("lostTime", &WheelerAttackMoveController::lostTime);
}
FPS_REGISTER(WheelerAttackMoveController)

void WheelerAttackMoveController::update() {
    AI* brain = ai();
    if (!brain) return;
    if (!brain->IsActive()) brain->Activate(true);
    if (!brain->IsReady()) return;
    IMovementMotor* m = motor();
    AISight* s = brain->sight();
    if (!m || !s) return;
    const float now = static_cast<float>(world().clock().time());
    // The early return skips facing and firing as well as driving.
    if (now < noticeTime + 0.8f) {
        m->setMovementDirection(engine::Vec3{});
        return;
    }
    engine::Vec3 h = s->playerDirection();
    h.y = 0;
    const float dist = h.length();
    // Standing on the player leaves no direction to normalize, and dividing by zero would spoil
    // it.
    if (dist > 1e-6f) h = h / dist;
    const engine::Vec3 v = s->playerVelocity();
    // Separate limits stop the drone flickering between modes. With 2 and 3 it engages at 1.9 m,
    // stays engaged at 2.5, lets go at 3.1 and must get below 2 again.
    if (inRange && dist > targetDistanceMax) inRange = false;
    if (inRange || dist < targetDistanceMin) {
        inRange = true;
        // Over 160 degrees between the direction to the player and the player's velocity means the
        // player is coming almost straight on; the drone then backs away along that velocity at
        // 0.6.
        m->setMovementDirection(engine::angle(h, v) > 160.0f ? v.normalized() * 0.6f : engine::Vec3{});
        if (IWeapon* w = weapon()) {
            w->Seek(player());
            if (w->IsInRange(player())) w->Fire();
        }
    } else if (s->playerVisible()) {
        m->setMovementDirection(h);
        lostTime = -1;
    } else {
        // The first unseen frame starts the count, and seeing the player while chasing cancels it.
        // Lost at 10 s, OnLostTrack is called on the first frame past 13 s.
        if (lostTime < 0) lostTime = now;
        if (now > lostTime + kLostTrackSeconds) {
            lostTime = -1;
            brain->OnLostTrack();
        }
    }
    m->setFacingDirection(h);
}

}  // namespace game
