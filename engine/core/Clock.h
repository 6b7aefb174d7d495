// Clock.h -- game time (scaled), real time (unscaled), the fixed physics step and frame counting.
#pragma once

#include <cstdint>

namespace engine {

// The frame time of headless runs, scenarios, replays' defaults and tests: a run is reproducible only when
// every one of them steps the same.
inline constexpr double kDefaultFrameTime = 1.0 / 60.0;

class Clock {
public:
    // Game time: stretched by the time scale, frozen at scale 0.
    double time() const { return time_; }
    // Frame delta in game time; inside a physics step it reads the fixed step, as physics code expects.
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    // Real (unscaled) time and its frame delta.
    double realTime() const { return realTime_; }
    float realDeltaTime() const { return static_cast<float>(realDelta_); }
    // The last frame's real delta exactly as it was given, for recordings that must replay bit for bit.
    double exactRealDeltaTime() const { return realDelta_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void setFixedDeltaTime(float s) { fixedDeltaTime_ = s > 1e-6f ? s : 1e-6f; }
    double fixedTime() const { return fixedTime_; }
    // Frames started so far; the first frame is 1.
    std::uint64_t frameCount() const { return frame_; }
    double timeSinceLevelLoad() const { return time_ - levelLoadTime_; }
    bool inFixedStep() const { return inFixedStep_; }
    // A long hitch advances game time by at most this much in one frame.
    float maximumDeltaTime() const { return maxDelta_; }
    void setMaximumDeltaTime(float s) { maxDelta_ = s; }

    // ---- driven by the world ---------------------------------------------------------------------------------
    void beginFrame(double realDelta);
    void markLevelLoaded() { levelLoadTime_ = time_; }
    // True while another fixed step fits into the game time that has passed.
    bool nextFixedStep();
    void endFixedSteps() { inFixedStep_ = false; }

private:
    double time_ = 0;
    double realTime_ = 0;
    double fixedTime_ = 0;
    double levelLoadTime_ = 0;
    float deltaTime_ = 0;
    double realDelta_ = 0;
    float timeScale_ = 1;
    float fixedDeltaTime_ = 0.02f;
    float maxDelta_ = 1.0f / 3.0f;
    std::uint64_t frame_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace engine
