// TDMPlayerSpawnHandler.cpp -- a whole-second count-down read-out that hides itself and restores full speed at 0.
#include "game/tdm/TDMPlayerSpawnHandler.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Text.h"

namespace game {

void TDMPlayerSpawnHandler::reflect(engine::TypeBuilder<TDMPlayerSpawnHandler>& t) {
    using T = TDMPlayerSpawnHandler;
    t.field("timerText", &T::timerText)
        .field("defaultCountDownAmount", &T::defaultCountDownAmount)
        .field("countDown", &T::countDown);
}
FPS_REGISTER(TDMPlayerSpawnHandler)

void TDMPlayerSpawnHandler::onEnable() { startSequence(countDownSequence()); }

engine::Sequence TDMPlayerSpawnHandler::countDownSequence() {
    countDown = defaultCountDownAmount;
    if (timerText) timerText->setText(std::to_string(countDown));
    while (countDown > 0) {
        co_await engine::waitReal(1.0f);
        countDown -= 1;
        if (timerText) timerText->setText(std::to_string(countDown));
        if (countDown == 5) world().clock().setTimeScale(0.001f);
    }
    world().clock().setTimeScale(1);
    // Last: switching the object off ends this sequence.
    gameObject()->setActive(false);
}

}  // namespace game
