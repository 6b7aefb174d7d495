// DroneRePos.cpp -- one reposition per 20 s, however many drones bump in.
#include "game/drones/DroneRePos.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Reflect.h"
#include "game/drones/HoverMovementMotor.h"

namespace game {

// Fires the follow animator's "repos" trigger when a hovering drone enters, then ignores further
// entries until the delayed ToSetRepos clears isOnce. Because the latch is tested first, later
// bumps do not extend the wait.
void DroneRePos::reflect(engine::TypeBuilder<DroneRePos>& t) {
    t.field("droneFollow", &DroneRePos::droneFollow).field("isOnce", &DroneRePos::isOnce).op("ToSetRepos", &DroneRePos::ToSetRepos);
}
FPS_REGISTER(DroneRePos)

void DroneRePos::onTriggerEnter(engine::Collider& other) {
    if (isOnce) return;
    engine::GameObject* o = other.gameObject();
    // The collider may sit on a child of the drone, so the object that owns its rigidbody is tried
    // as well.
    if (!o->getComponent<HoverMovementMotor>()) {
        engine::Rigidbody* body = other.attachedRigidbody();
        if (!body || !body->gameObject()->getComponent<HoverMovementMotor>()) return;
    }
    engine::log().info("COLISION OCCURSSSSSSSSSSSSSSSSSSSSSSSSS");
    if (droneFollow && droneFollow->hasParameter("repos")) droneFollow->setTrigger("repos");
    isOnce = true;
    invoke("ToSetRepos", kResetSeconds);
}

}  // namespace game
