// AudioSynth.h -- a small recipe synthesiser for the game's sounds: layered oscillators with pitch sweeps,
// envelopes and low-pass filters (gunshots, clicks, explosions, beeps), deterministic for a given recipe.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

enum class Wave { Sine, Square, Saw, Triangle, Noise };
std::span<const std::string_view> enumNames(Wave);

// One layer of a sound.
struct SynthPart {
    Wave wave = Wave::Sine;
    // Hz at the start and end of the part; the sweep is exponential (even in pitch). For noise, the rate at
    // which new random values are drawn (0: every sample, white noise); lower rates rumble.
    float frequency = 440;
    float frequencyEnd = -1;  // negative: no sweep
    float start = 0;          // seconds into the clip
    float length = -1;        // negative: to the end of the clip
    float gain = 1;
    // Envelope in seconds (sustain is a level); squeezed in proportion when longer than the part.
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.7f;
    float release = 0.05f;
    // One-pole low-pass cutoff in Hz at the start and end; 0 leaves the part unfiltered.
    float lowpass = 0;
    float lowpassEnd = -1;
    // Fraction of a square wave's period spent high.
    float duty = 0.5f;
    std::uint64_t seed = 1;
};

struct SynthRecipe {
    // Negative: long enough for every part.
    float length = -1;
    int sampleRate = 22050;
    float volume = 1;
    // When above 0 the result is scaled so its peak is exactly this; otherwise only a peak above 1 is pulled
    // down to 1.
    float normalize = 0;
    std::vector<SynthPart> parts;

    float resolvedLength() const;
    // Reads the JSON form (see AudioSynth.cpp); false with `error` set when malformed.
    static bool fromJson(const nlohmann::json& j, SynthRecipe& out, std::string& error);
};

AudioClip synthesize(const SynthRecipe& recipe, std::string name);

}  // namespace engine
