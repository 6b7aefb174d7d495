// AIBehaviour.cpp -- the behaviours' way to their brain.
#include "game/drones/AIBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "game/drones/AI.h"

namespace game {

// Lets a drone behaviour reach its brain and, through it, the player, the drone root, the motor
// and the weapon, each null when no brain is found.
void AIBehaviour::reflect(engine::TypeBuilder<AIBehaviour>& t) { t.field("_ai", &AIBehaviour::_ai); }
FPS_REGISTER(AIBehaviour)

AI* AIBehaviour::ai() {
    // A brain once found is kept; after a failed search the next call looks again.
    if (!_ai) {
        engine::GameObject* self = gameObject();
        engine::GameObject* parent = self->parent() ? self->parent() : self;
        _ai = parent->getComponentInChildren<AI>(true);
    }
    return _ai.get();
}

engine::GameObject* AIBehaviour::player() {
    AI* a = ai();
    return a ? a->player() : nullptr;
}

engine::GameObject* AIBehaviour::character() {
    AI* a = ai();
    return a ? a->character() : nullptr;
}

IMovementMotor* AIBehaviour::motor() {
    AI* a = ai();
    return a ? a->motor() : nullptr;
}

IWeapon* AIBehaviour::weapon() {
    AI* a = ai();
    return a ? a->weapon() : nullptr;
}

}  // namespace game
