// Clock.cpp -- frame and fixed-step time keeping.
#include "engine/core/Clock.h"

#include <algorithm>

namespace engine {

void Clock::beginFrame(double realDelta) {
    ++frame_;
    realDelta_ = realDelta;
    realTime_ += realDelta;
    const double scaled = std::min(realDelta, static_cast<double>(maxDelta_)) * timeScale_;
    deltaTime_ = static_cast<float>(scaled);
    time_ += scaled;
}

bool Clock::nextFixedStep() {
    // Physics follows game time: a step runs once the fixed clock lags a whole step behind. The tolerance keeps
    // a 1/50 s step from slipping a frame through rounding at 60 frames a second.
    const double step = fixedDeltaTime_;
    if (fixedTime_ + step > time_ + 1e-6) {
        inFixedStep_ = false;
        return false;
    }
    fixedTime_ += step;
    inFixedStep_ = true;
    return true;
}

}  // namespace engine
