// AudioMixer.h -- mixes the voices the audio system reports into stereo float samples. The main thread
// publishes a snapshot each frame; the audio callback keeps its own play positions (so sound stays continuous
// between frames), follows volume, pan and pitch changes smoothly, limits the sum below full scale, and never
// allocates.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <span>

namespace engine {
class AudioClip;
class AudioSystem;
struct Voice;
}  // namespace engine

namespace frontend {

class AudioMixer {
  public:
    static constexpr int kMaxVoices = 64;
    explicit AudioMixer(int outputRate = 48000) : rate_(outputRate) {}

    // ---- main thread -------------------------------------------------------------------------------------
    // What should sound now: the system's voices, or silence when the scene has no listener switched on.
    // Clips must outlive their voices (the world's audio library keeps every clip it made).
    void publish(const engine::AudioSystem& audio);
    void publish(std::span<const engine::Voice> voices, bool listenerOn);

    // ---- audio thread --------------------------------------------------------------------------------------
    // Writes `frames` interleaved left/right samples.
    void mix(float* stereo, int frames);

    int outputRate() const { return rate_; }
    // Voices sounding after the last mix (for the overlay).
    int activeVoices() const { return active_; }

  private:
    struct Wanted {
        const engine::AudioClip* clip;
        double time;
        float pitch;
        float gain;
        float pan;
        bool loop;
    };
    enum class State : std::uint8_t { Free, Playing, Finished };
    struct Playing {
        const engine::AudioClip* clip = nullptr;
        double position = 0;  // seconds into the clip
        double reported = 0;  // where the game last said the sound was
        float pitch = 1;
        float gain = 0, targetGain = 0;
        float pan = 0, targetPan = 0;
        bool loop = false;
        bool matched = false;
        State state = State::Free;
    };
    void adopt();
    // The master bus's limiter over a mixed block, in place.
    void limit(float* stereo, int frames);

    const int rate_;
    std::mutex mutex_;
    std::array<Wanted, kMaxVoices> pending_{};
    int pendingCount_ = 0;
    bool fresh_ = false;
    std::array<Wanted, kMaxVoices> current_{};
    std::array<Playing, kMaxVoices> voices_{};
    int active_ = 0;
    float limiterGain_ = 1;  // audio thread only
};

}  // namespace frontend
