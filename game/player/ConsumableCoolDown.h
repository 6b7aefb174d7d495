// ConsumableCoolDown.h -- the radial refill the grenade and health-kit buttons share before they unlock again.
#pragma once

#include <functional>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine {
class Image;
}

namespace game {

class ConsumableCoolDown {
public:
    static constexpr float kStep = 0.005f;
    static constexpr float kTick = 0.05f;

    // Adds kStep to the fill every kTick seconds of real time until it is full (about 10 s, untouched by slow
    // motion and pause), then runs `done`. The count is kept here, so a button drawn without a fill still
    // waits the whole time.
    static engine::Sequence run(engine::Ref<engine::Image> filler, std::function<void()> done);
};

}  // namespace game
