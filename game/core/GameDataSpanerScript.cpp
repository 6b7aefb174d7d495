// GameDataSpanerScript.cpp -- the "GamePlayData" template comes from the content's templates.
#include "game/core/GameDataSpanerScript.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/TemplateLibrary.h"

namespace game {

// Enabling the component activates env if one is set, then copies the template named
// "GamePlayData" into the world.
void GameDataSpanerScript::reflect(engine::TypeBuilder<GameDataSpanerScript>& t) {
    t.field("env", &GameDataSpanerScript::env);
}
FPS_REGISTER(GameDataSpanerScript)

void GameDataSpanerScript::onEnable() {
    if (env) env->setActive(true);
    std::string error;
    engine::GameObject* data = world().templates().get("GamePlayData", &error);
    if (!data) {
        engine::log().error("GameDataSpanerScript: " + error);
        // env is already on by this point and stays on.
        return;
    }
    // Nothing checks for an earlier copy, so each enable adds another.
    world().instantiate(*data);
}

}  // namespace game
