// DroidHealth.cpp -- folded, waking and sleeping drones shrug off hits.
#include "game/drones/DroidHealth.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "game/drones/AI.h"
#include "game/drones/DroidDestroyer.h"

namespace game {

// Gates damage on the drone's AI and turns death into a wreck. OnDamage passes a hit to the base
// Health only when an AI is found and ready, then alerts the AI if the drone survived. OnDeath
// switches the drone off on every path, through the wreck's SetTarget or directly.
void DroidHealth::reflect(engine::TypeBuilder<DroidHealth>& t) {
    t.field("debris", &DroidHealth::debris).field("_ai", &DroidHealth::_ai).op("OnDamage", &DroidHealth::OnDamageAmount);
}
FPS_REGISTER(DroidHealth)

AI* DroidHealth::ai() {
    if (!_ai) _ai = gameObject()->getComponentInChildren<AI>(true);
    return _ai.get();
}

void DroidHealth::OnDamage(const DamageInfo& damage) {
    AI* brain = ai();
    if (!brain || !brain->IsReady()) return;
    Health::OnDamage(damage);
    if (!dead) brain->OnSpotted();
}

void DroidHealth::OnDeath() {
    engine::GameObject& self = *gameObject();
    if (!debris) {
        self.setActive(false);
        return;
    }
    engine::GameObject* wreck = world().instantiate(*debris, self.position(), self.rotation());
    auto* destroyer = wreck ? wreck->getComponent<DroidDestroyer>() : nullptr;
    // SetTarget needs the drone still in place to copy its pose and motion, and switches it off
    // itself.
    if (destroyer)
        destroyer->SetTarget(&self);
    else
        self.setActive(false);
}

}  // namespace game
