// PlayarWaterDeathScript.cpp -- kills through the level hub and re-arms after 2 s of game time.
#include "game/core/PlayarWaterDeathScript.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Reflect.h"
#include "game/core/GameManagerScript.h"

namespace game {

// Kills the player on contact through the hub, then ignores further contacts until a delayed call
// clears isOnce.
void PlayarWaterDeathScript::reflect(engine::TypeBuilder<PlayarWaterDeathScript>& t) {
    t.field("isOnce", &PlayarWaterDeathScript::isOnce)
        .op("toSetIsOnceEnable", &PlayarWaterDeathScript::toSetIsOnceEnable);
}
FPS_REGISTER(PlayarWaterDeathScript)

void PlayarWaterDeathScript::onTriggerEnter(engine::Collider& other) {
    // Objects without the Player tag neither kill nor use up the lock.
    if (isOnce || !other.gameObject()->compareTag("Player")) return;
    if (auto* hub = world().findObjectOfType<GameManagerScript>()) hub->DoPlayerDie();
    // Set even when no hub was found, so the next attempt also waits the two seconds.
    isOnce = true;
    invoke("toSetIsOnceEnable", 2.0f);
}

void PlayarWaterDeathScript::toSetIsOnceEnable() { isOnce = false; }

}  // namespace game
