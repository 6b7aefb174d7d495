// activatestars.cpp -- the star's delayed glow, on real time because result screens pause the game.
#include "game/hud/activatestars.h"

#include "engine/reflect/Reflect.h"

namespace game {

void activatestars::reflect(engine::TypeBuilder<activatestars>& t) { t.field("glow", &activatestars::glow); }
FPS_REGISTER(activatestars)

void activatestars::onEnable() { startSequence(glowLater()); }

engine::Sequence activatestars::glowLater() {
    co_await engine::waitReal(0.4f);
    if (glow) glow->setActive(true);
}

}  // namespace game
