// AudioClip.cpp -- clip construction and measurements.
#include "engine/audio/AudioClip.h"

#include <cmath>

namespace engine {

// Builds a clip from a stated length or from samples, whose count then sets the length;
// non-positive rates become the default.
AudioClip::AudioClip(std::string name, float lengthSeconds, int sampleRate)
    : name_(std::move(name)),
      length_(lengthSeconds > 0 ? lengthSeconds : 0),
      sampleRate_(sampleRate > 0 ? sampleRate : kDefaultSampleRate) {}

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)),
      sampleRate_(sampleRate > 0 ? sampleRate : kDefaultSampleRate),
      samples_(std::move(samples)) {
    // sampleRate_ is already positive here; 22050 samples at 44100 give 0.5 s.
    length_ = static_cast<float>(static_cast<double>(samples_.size()) / sampleRate_);
}

float AudioClip::peak() const {
    float p = 0;
    // fmax skips NaN samples, so they cannot become the peak.
    for (float s : samples_) p = std::fmax(p, std::fabs(s));
    return p;
}

}  // namespace engine
