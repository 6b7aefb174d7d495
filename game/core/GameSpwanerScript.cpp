// GameSpwanerScript.cpp -- environment on, one copy of the gameplay holder.
#include "game/core/GameSpwanerScript.h"

#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"

namespace game {

void GameSpwanerScript::reflect(engine::TypeBuilder<GameSpwanerScript>& t) {
    t.field("gameHolder", &GameSpwanerScript::gameHolder).field("Env", &GameSpwanerScript::Env);
}
FPS_REGISTER(GameSpwanerScript)

void GameSpwanerScript::onEnable() {
    if (Env) Env->setActive(true);
    if (gameHolder) world().instantiate(*gameHolder);
}

}  // namespace game
