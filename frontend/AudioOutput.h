// AudioOutput.h -- the SDL audio device (48 kHz stereo float) that pulls samples from an AudioMixer.
#pragma once

#include <cstdint>
#include <string>

namespace frontend {

class AudioMixer;

class AudioOutput {
  public:
    AudioOutput() = default;
    ~AudioOutput() { close(); }
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Needs SDL's audio subsystem; false with `error` when there is no device (the game then runs silent).
    bool open(AudioMixer& mixer, std::string* error = nullptr);
    void close();
    bool isOpen() const { return device_ != 0; }

  private:
    std::uint32_t device_ = 0;
};

}  // namespace frontend
