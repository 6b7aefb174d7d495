// TDMTimeHandlerScript.h -- the match clock: counts the match down in game time, beeps the last five seconds
// and opens the result screen at 0.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Text;
}

namespace game {

class TDMTimeHandlerScript : public engine::Component {
    FPS_COMPONENT(TDMTimeHandlerScript, engine::Component)
public:
    engine::Ref<engine::Text> timerText;
    // Seconds left.
    float time = 600;
    bool isfive = false;
    bool isFour = false;
    bool isThree = false;
    bool isTwo = false;
    bool isOne = false;
    bool timesUp = false;
    engine::Ref<engine::GameObject> TDMCompletaionScreen;

    // Shows the placeholder read-out until the first frame counts.
    void awake() override;
    void update() override;

    // "mm:ss" of `seconds` left, each part rounded to the nearest whole number and at least two digits.
    static std::string format(float seconds);
};

}  // namespace game
