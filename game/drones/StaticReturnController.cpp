// StaticReturnController.cpp -- the turret folds and its head eases back home.
#include "game/drones/StaticReturnController.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "game/drones/AI.h"

namespace game {

// Remembers the head's starting pose in awake, folds the turret through the brain when enabled,
// and then eases the head back every frame. The pose is local, so it stays right if the turret's
// body is turned.
void StaticReturnController::reflect(engine::TypeBuilder<StaticReturnController>& t) {
    t.field("rotationSpeed", &StaticReturnController::rotationSpeed)
        .field("head", &StaticReturnController::head)
        .field("defaultRotation", &StaticReturnController::defaultRotation);
}
FPS_REGISTER(StaticReturnController)

void StaticReturnController::awake() {
    if (head) defaultRotation = head->localRotation();
}

void StaticReturnController::onEnable() {
    if (AI* brain = ai()) brain->Activate(false);
}

void StaticReturnController::update() {
    if (!head) return;
    // Covers a share of the remaining turn: 0.02 s at speed 1 closes 2 percent of it, so the head
    // slows as it nears home.
    head->setLocalRotation(
        engine::slerp(head->localRotation(), defaultRotation, world().clock().deltaTime() * rotationSpeed));
}

}  // namespace game
