// TimeCalculatorScript.h -- the level's elapsed-time clock, which the mission result screens copy.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Text;
class World;
}  // namespace engine

namespace game {

class TimeCalculatorScript : public engine::Component {
    FPS_COMPONENT(TimeCalculatorScript, engine::Component)
public:
    engine::Ref<engine::Text> timerText;
    // Seconds within the current minute.
    float secondsCount = 0;
    int minuteCount = 0;
    // Counted, never shown.
    int hourCount = 0;

    void update() override { UpdateTimerUI(); }
    void UpdateTimerUI();

    // The display of the level's clock; null when the level has none (the result screens then keep their text).
    static engine::Text* levelClockText(engine::World& world);
};

}  // namespace game
