// Clock.cpp -- frame and fixed-step time keeping.
#include "engine/core/Clock.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Clock::setTimeScale(float s) {
    timeScale_ = std::isnan(s) || s < 0 ? 0.0f : std::min(s, kMaxTimeScale);
}

void Clock::setFixedDeltaTime(float s) {
    fixedDeltaTime_ = std::isnan(s) ? 0.02f : std::clamp(s, kMinFixedDeltaTime, kMaxFixedDeltaTime);
}

void Clock::setMaximumDeltaTime(float s) {
    if (!std::isnan(s)) maxDelta_ = std::clamp(s, 0.0f, static_cast<float>(kMaxFrameTime));
}

void Clock::beginFrame(double realDelta) {
    // A frame that claims no time, negative time or no number at all advances nothing; a huge one is a hitch.
    if (std::isnan(realDelta) || realDelta < 0) realDelta = 0.0;
    if (std::isinf(realDelta)) realDelta = kMaxFrameTime;
    ++frame_;
    fixedStepsThisFrame_ = 0;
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
    if (fixedStepsThisFrame_ >= kMaxFixedStepsPerFrame) {
        fixedTime_ = time_ - std::fmod(time_ - fixedTime_, step);
        inFixedStep_ = false;
        return false;
    }
    ++fixedStepsThisFrame_;
    fixedTime_ += step;
    inFixedStep_ = true;
    return true;
}

}  // namespace engine
