// AudioMixer.cpp -- voice matching between snapshots, resampling and panning.
#include "frontend/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"

namespace frontend {

namespace {
// Most game seconds a sound can advance between two reports (a capped frame at a raised pitch).
constexpr double kMatchWindow = 0.5;

// The master bus: a single sound at its authored level passes untouched, a fight's pile of shots and blasts is
// turned down smoothly once its peaks pass kLimitFrom, and whatever the gain is too slow to catch (the first
// millisecond of a blast) is bent softly from kKneeFrom towards kCeiling, so the output never reaches full
// scale and never clips hard.
constexpr float kLimitFrom = 0.75f;
constexpr float kKneeFrom = 0.85f;
constexpr float kCeiling = 0.98f;
constexpr float kAttackSeconds = 0.001f;
constexpr float kReleaseSeconds = 0.15f;

float softKnee(float x) {
    const float a = std::fabs(x);
    if (a <= kKneeFrom) return x;
    constexpr float room = kCeiling - kKneeFrom;
    return std::copysign(kKneeFrom + room * std::tanh((a - kKneeFrom) / room), x);
}
}  // namespace

void AudioMixer::publish(const engine::AudioSystem& audio) {
    publish(audio.voices(), audio.listener() != nullptr);
}

void AudioMixer::publish(std::span<const engine::Voice> voices, bool listenerOn) {
    std::lock_guard lock(mutex_);
    pendingCount_ = 0;
    if (listenerOn)
        for (const engine::Voice& v : voices) {
            if (!v.clip || pendingCount_ >= kMaxVoices) continue;
            pending_[static_cast<std::size_t>(pendingCount_++)] = {v.clip, v.time, v.pitch, v.gain, v.pan, v.loop};
        }
    fresh_ = true;
}

void AudioMixer::adopt() {
    int count = 0;
    {
        std::unique_lock lock(mutex_, std::try_to_lock);
        if (!lock.owns_lock() || !fresh_) return;
        count = pendingCount_;
        std::copy_n(pending_.begin(), count, current_.begin());
        fresh_ = false;
    }
    for (Playing& p : voices_) p.matched = false;
    for (int i = 0; i < count; ++i) {
        const Wanted& w = current_[static_cast<std::size_t>(i)];
        const double length = w.clip->length();
        // Same sound when the game's own clock moved it forward by no more than a frame or so since the last
        // report. Comparing with the mixer's position instead would split a sound in two after every stall,
        // as the game's capped frame time falls behind the sound card's clock.
        Playing* best = nullptr;
        double bestGap = kMatchWindow;
        for (Playing& p : voices_) {
            if (p.state == State::Free || p.matched || p.clip != w.clip) continue;
            double gap = w.time - p.reported;
            if (w.loop && length > 0 && gap < 0) gap += length;
            if (gap < -1e-3 || gap > bestGap) continue;
            bestGap = gap;
            best = &p;
        }
        if (!best) {
            for (Playing& p : voices_)
                if (p.state == State::Free) {
                    best = &p;
                    break;
                }
            if (!best) continue;
            best->state = State::Playing;
            best->clip = w.clip;
            best->position = std::max(0.0, w.time);
            best->gain = w.gain;
            best->pan = w.pan;
        }
        best->reported = w.time;
        best->matched = true;
        best->targetGain = w.gain;
        best->targetPan = w.pan;
        best->pitch = w.pitch;
        best->loop = w.loop;
    }
    for (Playing& p : voices_)
        if (!p.matched) {
            if (p.state == State::Finished) p.state = State::Free;
            // Gone from the report: fade out over a few milliseconds instead of clicking off.
            p.targetGain = 0;
        }
}

void AudioMixer::mix(float* out, int frames) {
    adopt();
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * 2, 0.0f);
    // About 5 ms to follow a change of gain or pan.
    const float smooth = 1.0f - std::exp(-1.0f / (0.005f * static_cast<float>(rate_)));
    int active = 0;
    for (Playing& p : voices_) {
        if (p.state != State::Playing) continue;
        const engine::AudioClip& clip = *p.clip;
        const auto samples = clip.samples();
        const double length = clip.length();
        const double step = static_cast<double>(p.pitch) / rate_;
        const double srcRate = clip.sampleRate();
        const std::size_t n = samples.size();
        for (int f = 0; f < frames; ++f) {
            if (p.position >= length || p.position < 0) {
                if (p.loop && length > 0) p.position = std::fmod(std::fmax(p.position, 0.0), length);
                else {
                    p.state = State::Finished;
                    break;
                }
            }
            p.gain += (p.targetGain - p.gain) * smooth;
            p.pan += (p.targetPan - p.pan) * smooth;
            float s = 0;
            if (n > 0) {
                const double at = p.position * srcRate;
                const auto i0 = static_cast<std::size_t>(at);
                const float frac = static_cast<float>(at - static_cast<double>(i0));
                const float a = samples[std::min(i0, n - 1)];
                const std::size_t i1 = i0 + 1 < n ? i0 + 1 : (p.loop ? 0 : n - 1);
                s = a + (samples[i1] - a) * frac;
            }
            const float left = p.pan > 0 ? 1 - p.pan : 1.0f, right = p.pan < 0 ? 1 + p.pan : 1.0f;
            out[2 * f] += s * p.gain * left;
            out[2 * f + 1] += s * p.gain * right;
            p.position += step;
        }
        if (!p.matched && p.gain < 1e-4f) p.state = State::Free;
        if (p.state == State::Playing) ++active;
    }
    limit(out, frames);
    active_ = active;
}

void AudioMixer::limit(float* out, int frames) {
    const float rate = static_cast<float>(rate_);
    const float attack = 1.0f - std::exp(-1.0f / (kAttackSeconds * rate));
    const float release = 1.0f - std::exp(-1.0f / (kReleaseSeconds * rate));
    for (int f = 0; f < frames; ++f) {
        float& l = out[2 * f];
        float& r = out[2 * f + 1];
        // A broken clip must not poison the gain for good.
        if (!std::isfinite(l)) l = 0;
        if (!std::isfinite(r)) r = 0;
        // One gain for both channels keeps the stereo image where it was.
        const float peak = std::max(std::fabs(l), std::fabs(r));
        const float wanted = peak > kLimitFrom ? kLimitFrom / peak : 1.0f;
        limiterGain_ += (wanted - limiterGain_) * (wanted < limiterGain_ ? attack : release);
        l = softKnee(l * limiterGain_);
        r = softKnee(r * limiterGain_);
    }
}

}  // namespace frontend
