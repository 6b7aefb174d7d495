// AudioOutput.cpp -- opening the SDL audio device with the mixer as its callback.
#include "frontend/AudioOutput.h"

#include <SDL.h>

#include "frontend/AudioMixer.h"

namespace frontend {

namespace {
// Runs on SDL's audio thread. A frame is two 4-byte floats, so 4096 bytes ask for 512 frames.
void callback(void* user, Uint8* stream, int bytes) {
    static_cast<AudioMixer*>(user)->mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}
}  // namespace

// The device keeps the mixer's address, so the mixer must outlive it or close must come first.
bool AudioOutput::open(AudioMixer& mixer, std::string* error) {
    close();
    SDL_AudioSpec want{};
    want.freq = mixer.outputRate();
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = callback;
    want.userdata = &mixer;
    SDL_AudioSpec have{};
    // With no changes allowed, SDL converts to the hardware's format itself, so the callback can
    // rely on stereo floats at the mixer's rate.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        if (error) *error = SDL_GetError();
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioOutput::close() {
    if (!device_) return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
}

}  // namespace frontend
