// Clock.h -- game time (scaled), real time (unscaled), the fixed physics step and frame counting.
#pragma once

#include <cstdint>

namespace engine {

class Clock {
public:
    // The sane span of a frame's real time and of the time scale. Values beyond them (or not finite) would
    // make one frame run forever or the fixed-step loop never end, so the clock holds them at these ends;
    // the command line and the scenario runner refuse them outright.
    static constexpr double kMinFrameTime = 1e-4;
    static constexpr double kMaxFrameTime = 1.0;
    static constexpr float kMaxTimeScale = 100.0f;
    static constexpr float kMinFixedDeltaTime = 1e-4f;
    static constexpr float kMaxFixedDeltaTime = 1.0f;
    // A frame runs at most this many physics steps; past that the fixed clock skips ahead rather than
    // owing the steps to later frames (which would then all run long too).
    static constexpr int kMaxFixedStepsPerFrame = 200;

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
    // Negative scales read as 0, NaN as 0, and scales above kMaxTimeScale as kMaxTimeScale.
    void setTimeScale(float s);
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    // Held within kMinFixedDeltaTime..kMaxFixedDeltaTime.
    void setFixedDeltaTime(float s);
    double fixedTime() const { return fixedTime_; }
    // Frames started so far; the first frame is 1.
    std::uint64_t frameCount() const { return frame_; }
    double timeSinceLevelLoad() const { return time_ - levelLoadTime_; }
    bool inFixedStep() const { return inFixedStep_; }
    // A long hitch advances game time by at most this much in one frame.
    float maximumDeltaTime() const { return maxDelta_; }
    void setMaximumDeltaTime(float s);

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
    int fixedStepsThisFrame_ = 0;
};

}  // namespace engine
