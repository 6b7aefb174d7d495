// DoubleKillTMHandler.cpp -- a streak lasts as long as its banner stays up.
#include "game/tdm/DoubleKillTMHandler.h"

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "game/core/GameManagerScript.h"

namespace game {

void DoubleKillTMHandler::reflect(engine::TypeBuilder<DoubleKillTMHandler>&) {}
FPS_REGISTER(DoubleKillTMHandler)

void DoubleKillTMHandler::onDisable() {
    GameManagerScript* hub = GameManagerScript::Instance.get();
    if (!hub) return;
    hub->killCount_ = 0;
    engine::log().info("ZEROOOOOOOOOOO");
}

}  // namespace game
