// TDMPlayerSpawnHandler.h -- a whole-second count-down read-out that hides itself and restores full speed at 0.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace engine {
class Text;
}

namespace game {

class TDMPlayerSpawnHandler : public engine::Component {
    FPS_COMPONENT(TDMPlayerSpawnHandler, engine::Component)
public:
    engine::Ref<engine::Text> timerText;
    int defaultCountDownAmount = 5;
    int countDown = 6;

    void onEnable() override;

private:
    // Counts in real time: the slowed game must not stretch the read-out.
    engine::Sequence countDownSequence();
};

}  // namespace game
