// PauseHandler.cpp -- asks the advertising service on every showing of the pause screen.
#include "game/core/PauseHandler.h"

#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "platform/Services.h"
#include "platform/ads/AdsService.h"

namespace game {

void PauseHandler::reflect(engine::TypeBuilder<PauseHandler>& t) {
    t.field("adImg", &PauseHandler::adImg).field("iconImg", &PauseHandler::iconImg);
}
FPS_REGISTER(PauseHandler)

void PauseHandler::onEnable() {
    // The rewarded video of placement 1 is the game's only advert.
    if (!platform::Services::of(world()).ads().isRewardedVideoAvailable("1")) return;
    if (adImg) adImg->setActive(true);
    if (iconImg) iconImg->setActive(true);
}

}  // namespace game
