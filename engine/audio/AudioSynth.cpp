// AudioSynth.cpp -- rendering synthesis recipes into samples, and reading recipes from JSON.
//
// JSON form (content/audio/<Name>.json):
//   {"length": 0.4, "sampleRate": 22050, "volume": 0.9, "normalize": 0.8,
//    "parts": [{"wave": "noise", "frequency": 0, "attack": 0.001, "decay": 0.08, "sustain": 0.2,
//               "release": 0.2, "lowpass": 6000, "lowpassEnd": 400},
//              {"wave": "sine", "frequency": 120, "frequencyEnd": 40, "start": 0, "length": 0.3, "gain":
//              0.7}]}
// A recipe without parts is a silent clip of the given length (enough for headless play).
#include "engine/audio/AudioSynth.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/math/Mathf.h"
#include "engine/math/Random.h"

namespace engine {

namespace {
// Turns a sound recipe into the samples of a clip. fromJson() reads and checks the JSON form, and
// synthesize() then fixes the clip's length, adds each part into one zeroed buffer through
// renderPart(), and scales the sum. Within a part, an oscillator runs through an optional low-pass
// filter and then an envelope, with sweep() moving the frequency and the cutoff. Noise comes from
// a generator seeded per part, so the same recipe gives the same samples.
constexpr std::array<std::string_view, 5> kWaveNames{"Sine", "Square", "Saw", "Triangle", "Noise"};

// Envelope level at time t of a part lasting `len`.
float envelope(const SynthPart& p, float t, float len) {
    float a = std::fmax(p.attack, 0.0f), d = std::fmax(p.decay, 0.0f), r = std::fmax(p.release, 0.0f);
    const float total = a + d + r;
    // Shrinks the three stages in proportion when they do not fit: attack 0.1, decay 0.1 and
    // release 0.2 in a 0.2 s part give k = 0.5, so 0.05, 0.05 and 0.1.
    if (total > len && total > 0) {
        const float k = len / total;
        a *= k;
        d *= k;
        r *= k;
    }
    const float s = clamp01(p.sustain);
    if (t < a) return a > 0 ? t / a : 1.0f;
    // Falls in a straight line from 1 to the sustain level: with sustain 0.5, halfway through the
    // decay gives 0.75.
    if (t < a + d) return d > 0 ? 1.0f + (s - 1.0f) * ((t - a) / d) : s;
    // The release is anchored to the part's end and sustain fills the gap: a 1 s part with attack
    // 0.1, decay 0.1 and release 0.2 holds from 0.2 to 0.8 s.
    const float releaseAt = len - r;
    if (t < releaseAt) return s;
    // Releases from wherever the envelope is, so a part shorter than attack + decay fades without a jump.
    const float level =
        releaseAt < a ? (a > 0 ? releaseAt / a : 1.0f)
                      : (releaseAt < a + d ? (d > 0 ? 1.0f + (s - 1.0f) * ((releaseAt - a) / d) : s) : s);
    return r > 0 ? level * clamp01((len - t) / r) : 0.0f;
}

// Exponential sweep between two positive values.
float sweep(float from, float to, float u) {
    // A negative target means no sweep. A zero at either end has no usable ratio, so the sweep is
    // linear: 100 to 0 at u = 0.5 gives 50.
    if (to < 0 || from <= 0 || to <= 0) return to < 0 || to == from ? from : from + (to - from) * u;
    // Equal steps of u multiply by equal ratios: 400 to 100 at u = 0.5 gives 200, where a linear
    // sweep would give 250.
    return from * std::pow(to / from, u);
}

// Adds the part to what `out` already holds, so the caller must pass a buffer that starts at zero.
void renderPart(const SynthPart& p, int rate, float clipLength, std::vector<float>& out) {
    const float start = std::fmax(p.start, 0.0f);
    // A negative length runs to the clip's end, and a longer part is cut there. A part starting at
    // or past the end leaves nothing to render.
    float len = p.length < 0 ? clipLength - start : std::fmin(p.length, clipLength - start);
    if (len <= 0) return;
    const std::size_t first = static_cast<std::size_t>(std::lround(start * rate));
    const std::size_t count = static_cast<std::size_t>(std::lround(len * rate));
    Random random(p.seed);
    // Position in the wave's cycle, from 0 up to 1. It is accumulated per sample, so a changing
    // frequency bends the wave without jumps.
    double phase = 0;
    float held = 0;
    double holdPhase = 1;  // forces a first draw
    float filtered = 0;
    const double dt = 1.0 / rate;
    // Start and count are rounded separately and can overrun by one: 9.5 and 10.5 samples become
    // 10 and 11 in a clip of 20. The second test stops at the buffer's end.
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const float t = static_cast<float>(i * dt);
        // Reaches exactly 1 on the last sample; a part of one sample stays at 0 instead of
        // dividing by zero.
        const float u = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f;
        const float f = sweep(p.frequency, p.frequencyEnd, u);
        float x = 0;
        switch (p.wave) {
            case Wave::Sine:
                x = static_cast<float>(std::sin(phase * 2.0 * 3.14159265358979323846));
                break;
            case Wave::Square:
                // The clamp keeps both levels in the cycle, since a duty of 0 or 1 would give a
                // constant.
                x = phase < clamp(p.duty, 0.01f, 0.99f) ? 1.0f : -1.0f;
                break;
            case Wave::Saw:
                x = static_cast<float>(2.0 * phase - 1.0);
                break;
            case Wave::Triangle:
                // Rises from -1 to 1 over the first half cycle and falls back over the second,
                // crossing 0 at phases 0.25 and 0.75.
                x = static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
                break;
            case Wave::Noise:
                if (f <= 0 || f >= static_cast<float>(rate)) {
                    x = random.range(-1.0f, 1.0f);
                } else {
                    // Holds each random value until a full period has passed: 2205 Hz at a rate of
                    // 22050 draws about every tenth sample.
                    holdPhase += f * dt;
                    if (holdPhase >= 1) {
                        // Keeping the fraction makes the draws average out to the requested rate.
                        holdPhase -= std::floor(holdPhase);
                        held = random.range(-1.0f, 1.0f);
                    }
                    x = held;
                }
                break;
        }
        phase += f * dt;
        // The square, saw and triangle formulas need a phase below 1.
        phase -= std::floor(phase);
        if (p.lowpass > 0) {
            const float cutoff = sweep(p.lowpass, p.lowpassEnd, u);
            // Share of the gap to the input closed per sample: a 1000 Hz cutoff at 22050 gives
            // about 0.25. A higher cutoff brings it nearer 1, which passes the input through.
            const float alpha = 1.0f - std::exp(-2.0f * kPi * cutoff / static_cast<float>(rate));
            filtered += alpha * (x - filtered);
            x = filtered;
        }
        // Gain and envelope come after the filter, so the fade also covers the filter's lingering
        // output.
        out[first + i] += x * p.gain * envelope(p, t, len);
    }
}

std::string lower(std::string s) {
    // tolower() is undefined for negative values, which a plain char can hold, hence the unsigned
    // cast.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

std::span<const std::string_view> enumNames(Wave) {
    return kWaveNames;
}

float SynthRecipe::resolvedLength() const {
    // An explicit length wins, even when it is 0 or cuts parts off.
    if (length >= 0) return length;
    float end = 0;
    // The clip ends with its latest part: 0.2 + 0.3 beats 0 + 0.4 and gives 0.5. A part with
    // negative length counts only up to its start.
    for (const SynthPart& p : parts)
        end = std::fmax(end, std::fmax(p.start, 0.0f) + std::fmax(p.length, 0.0f));
    return end;
}

AudioClip synthesize(const SynthRecipe& recipe, std::string name) {
    const int rate = recipe.sampleRate > 0 ? recipe.sampleRate : 22050;
    const float length = recipe.resolvedLength();
    if (recipe.parts.empty()) return AudioClip(std::move(name), length, rate);
    std::vector<float> samples(static_cast<std::size_t>(std::lround(length * rate)), 0.0f);
    for (const SynthPart& p : recipe.parts) renderPart(p, rate, length, samples);
    float peak = 0;
    for (float& s : samples) {
        // Volume goes in before the peak is measured, so the scaling below sees the real level: a
        // peak of 0.5 at volume 0.5 measures 0.25, and normalize 0.8 then scales by 3.2.
        s *= recipe.volume;
        peak = std::fmax(peak, std::fabs(s));
    }
    float scale = 1;
    // Silence has no peak to divide by and keeps scale 1. Targets above 1 are capped at full
    // scale.
    if (recipe.normalize > 0 && peak > 0)
        scale = std::fmin(recipe.normalize, 1.0f) / peak;
    else if (peak > 1)
        scale = 1.0f / peak;
    for (float& s : samples) s = clamp(s * scale, -1.0f, 1.0f);
    return AudioClip(std::move(name), std::move(samples), rate);
}

bool SynthRecipe::fromJson(const nlohmann::json& j, SynthRecipe& out, std::string& error) {
    // Starts from the defaults, so absent keys keep them. After a failure `out` may be partly
    // filled.
    out = SynthRecipe{};
    if (!j.is_object()) {
        error = "a sound recipe is an object with \"length\" and \"parts\"";
        return false;
    }
    // An absent key is a success that leaves `v` alone. The chained calls stop at the first
    // failure, so `error` names that key.
    auto number = [&](const nlohmann::json& o, const std::string& where, const char* key, float& v) {
        auto it = o.find(key);
        if (it == o.end()) return true;
        if (!it->is_number()) {
            error = where + key + ": expected a number";
            return false;
        }
        v = it->get<float>();
        return true;
    };
    // Rejects unknown keys so that a misspelt one is not silently replaced by its default. "name"
    // is accepted but not read.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k != "length" && k != "sampleRate" && k != "volume" && k != "normalize" && k != "parts" &&
            k != "name") {
            error = "unknown recipe key \"" + k + "\"";
            return false;
        }
    }
    float rate = static_cast<float>(out.sampleRate);
    if (!number(j, "", "length", out.length) || !number(j, "", "sampleRate", rate) ||
        !number(j, "", "volume", out.volume) || !number(j, "", "normalize", out.normalize))
        return false;
    if (rate < 1000 || rate > 192000) {
        error = "sampleRate: expected 1000 to 192000";
        return false;
    }
    out.sampleRate = static_cast<int>(rate);
    auto parts = j.find("parts");
    if (parts == j.end()) {
        // Without parts there is nothing to derive a length from. An explicit 0 passes here,
        // though the check at the end refuses it once a parts list is present.
        if (out.length < 0) {
            error = "length: a recipe without parts needs a length";
            return false;
        }
        return true;
    }
    if (!parts->is_array()) {
        error = "parts: expected a list";
        return false;
    }
    static const char* const kPartKeys[] = {"wave",    "frequency",  "frequencyEnd", "start",   "length",
                                            "gain",    "attack",     "decay",        "sustain", "release",
                                            "lowpass", "lowpassEnd", "duty",         "seed"};
    for (std::size_t i = 0; i < parts->size(); ++i) {
        const nlohmann::json& pj = (*parts)[i];
        const std::string where = "parts[" + std::to_string(i) + "].";
        if (!pj.is_object()) {
            error = "parts[" + std::to_string(i) + "]: expected an object";
            return false;
        }
        for (auto it = pj.begin(); it != pj.end(); ++it)
            if (std::none_of(std::begin(kPartKeys), std::end(kPartKeys),
                             [&](const char* k) { return it.key() == k; })) {
                error = where + it.key() + ": unknown part key";
                return false;
            }
        SynthPart p;
        if (auto w = pj.find("wave"); w != pj.end()) {
            // A value that is not a string becomes an empty name, which matches no wave and ends
            // in the same error.
            const std::string name = w->is_string() ? lower(w->get<std::string>()) : "";
            std::size_t n = 0;
            while (n < kWaveNames.size() && lower(std::string(kWaveNames[n])) != name) ++n;
            if (n == kWaveNames.size()) {
                error = where + "wave: expected Sine, Square, Saw, Triangle or Noise";
                return false;
            }
            // The index is used as the enum value, so kWaveNames must keep the order of Wave.
            p.wave = static_cast<Wave>(n);
        }
        // Noise defaults to a new value per sample instead of 440 Hz. This must precede the reads
        // below, so that a given frequency still overrides it.
        if (p.wave == Wave::Noise) p.frequency = 0;
        float seed = 1;
        if (!number(pj, where, "frequency", p.frequency) ||
            !number(pj, where, "frequencyEnd", p.frequencyEnd) || !number(pj, where, "start", p.start) ||
            !number(pj, where, "length", p.length) || !number(pj, where, "gain", p.gain) ||
            !number(pj, where, "attack", p.attack) || !number(pj, where, "decay", p.decay) ||
            !number(pj, where, "sustain", p.sustain) || !number(pj, where, "release", p.release) ||
            !number(pj, where, "lowpass", p.lowpass) || !number(pj, where, "lowpassEnd", p.lowpassEnd) ||
            !number(pj, where, "duty", p.duty) || !number(pj, where, "seed", seed))
            return false;
        // The offset gives parts sharing a seed different noise: with seed 1, the first three get
        // 1, 7920 and 15839. Negative seeds count as 0.
        p.seed = static_cast<std::uint64_t>(std::fmax(seed, 0.0f)) + i * 7919u;
        if (p.frequency < 0) {
            error = where + "frequency: expected 0 or more";
            return false;
        }
        out.parts.push_back(p);
    }
    // Catches an empty list, and parts that all start at 0 and run to the end of a clip whose
    // length nobody gave.
    if (out.resolvedLength() <= 0) {
        error = "length: the recipe is empty (give a length or parts with lengths)";
        return false;
    }
    return true;
}

}  // namespace engine
