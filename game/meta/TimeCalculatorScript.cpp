// TimeCalculatorScript.cpp -- counts in game time, so the clock stops while a screen holds the game.
#include "game/meta/TimeCalculatorScript.h"

#include <string>

#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Text.h"

namespace game {

void TimeCalculatorScript::reflect(engine::TypeBuilder<TimeCalculatorScript>& t) {
    using T = TimeCalculatorScript;
    t.field("timerText", &T::timerText)
        .field("secondsCount", &T::secondsCount)
        .field("minuteCount", &T::minuteCount)
        .field("hourCount", &T::hourCount)
        .op("UpdateTimerUI", &T::UpdateTimerUI);
}
FPS_REGISTER(TimeCalculatorScript)

void TimeCalculatorScript::UpdateTimerUI() {
    secondsCount += world().clock().deltaTime();
    // Written before the roll-over: a frame that crosses a full minute shows 60 seconds once.
    if (timerText)
        timerText->setText(std::to_string(minuteCount) + " : " + std::to_string(static_cast<int>(secondsCount)));
    if (secondsCount >= 60) {
        secondsCount = 0;
        ++minuteCount;
    } else if (minuteCount >= 60) {
        minuteCount = 0;
        ++hourCount;
    }
}

engine::Text* TimeCalculatorScript::levelClockText(engine::World& world) {
    auto* clock = world.findObjectOfType<TimeCalculatorScript>();
    return clock ? clock->timerText.get() : nullptr;
}

}  // namespace game
