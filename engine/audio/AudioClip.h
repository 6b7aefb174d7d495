// AudioClip.h -- a sound: name, length and sample rate, with mono samples in -1..1 when it has any.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
  public:
    static constexpr int kDefaultSampleRate = 44100;

    AudioClip() = default;
    // A clip with a length and no samples: enough to play it headless.
    AudioClip(std::string name, float lengthSeconds, int sampleRate = kDefaultSampleRate);
    AudioClip(std::string name, std::vector<float> samples, int sampleRate);

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    int sampleRate() const { return sampleRate_; }
    bool hasSamples() const { return !samples_.empty(); }
    std::span<const float> samples() const { return samples_; }
    // Largest absolute sample, 0 for a clip without samples.
    float peak() const;

  private:
    std::string name_;
    float length_ = 0;
    int sampleRate_ = kDefaultSampleRate;
    std::vector<float> samples_;
};

}  // namespace engine
