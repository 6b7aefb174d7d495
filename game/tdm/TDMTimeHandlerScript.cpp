// TDMTimeHandlerScript.cpp -- the match clock of a team match.
#include "game/tdm/TDMTimeHandlerScript.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundHandlerScript.h"

namespace game {

// Counts a team match down and opens the result screen when time runs out. Each update() takes the
// frame's game time off the clock, gives at most one warning beep and redraws the read-out. The
// five beep flags and timesUp are latches that this code sets and never clears, so each event
// happens once per component.
void TDMTimeHandlerScript::reflect(engine::TypeBuilder<TDMTimeHandlerScript>& t) {
    using T = TDMTimeHandlerScript;
    t.field("timerText", &T::timerText)
        .field("time", &T::time)
        .field("isfive", &T::isfive)
        .field("isFour", &T::isFour)
        .field("isThree", &T::isThree)
        .field("isTwo", &T::isTwo)
        .field("isOne", &T::isOne)
        .field("timesUp", &T::timesUp)
        .field("TDMCompletaionScreen", &T::TDMCompletaionScreen);
}
FPS_REGISTER(TDMTimeHandlerScript)

std::string TDMTimeHandlerScript::format(float seconds) {
    // Whole minutes are rounded down and the remainder is rounded to the nearest second: 65.4
    // gives 1 and 5.4, shown as 01:05.
    const double minutes = std::floor(seconds / 60.0);
    const double rest = std::fmod(static_cast<double>(seconds), 60.0);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02ld:%02ld", std::lround(minutes), std::lround(rest));
    return buf;
}

void TDMTimeHandlerScript::awake() {
    if (timerText) timerText->setText("Time Left: 20:00:000");
}

void TDMTimeHandlerScript::update() {
    // The clock itself depends on the read-out: without timerText no time is taken off.
    if (!timerText || timesUp) return;
    time -= world().clock().deltaTime();
    if (time <= 0) {
        engine::log().info("timesUp ");
        // Latched so that later frames return at the top and the screen is opened once.
        timesUp = true;
        if (TDMCompletaionScreen) TDMCompletaionScreen->setActive(true);
        return;
    }
    // One beep per threshold, and never two in one frame.
    bool* beep = nullptr;
    // Thresholds are tried from the highest down, so a skipped one is caught up on the next frame:
    // a drop from 5.2 to 3.8 beeps for five now and for four a frame later.
    if (time < 5 && !isfive) beep = &isfive;
    else if (time < 4 && !isFour) beep = &isFour;
    else if (time < 3 && !isThree) beep = &isThree;
    else if (time < 2 && !isTwo) beep = &isTwo;
    else if (time < 1 && !isOne) beep = &isOne;
    if (beep) {
        *beep = true;
        if (SoundHandlerScript::Insatnce) SoundHandlerScript::Insatnce->TriggerTimerSFX();
    }
    timerText->setText(format(time));
}

}  // namespace game
