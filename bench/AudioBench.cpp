// AudioBench.cpp -- the audio callback's cost: a fight's worth of voices mixed and limited per 10 ms block.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/math/Mathf.h"
#include "frontend/AudioMixer.h"

namespace {

// Times handing a set of looping voices to the mixer and mixing one block of 480 frames, for 0, 8,
// 32 and 64 voices. The clips are made before the timed loop, each a one-second sine with its own
// pitch.
constexpr int kRate = 48000;
constexpr int kBlock = kRate / 100;

void BM_MixFightBlock(benchmark::State& state) {
    const int voiceCount = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<engine::AudioClip>> clips;
    std::vector<engine::Voice> voices;
    for (int k = 0; k < voiceCount; ++k) {
        std::vector<float> samples(kRate);
        for (int i = 0; i < kRate; ++i)
            samples[static_cast<std::size_t>(i)] =
                0.9f * std::sin(2 * engine::kPi * (60.0f + 13.0f * static_cast<float>(k)) * static_cast<float>(i) / kRate);
        clips.push_back(std::make_unique<engine::AudioClip>("v" + std::to_string(k), std::move(samples), kRate));
        engine::Voice v;
        // A plain pointer into clips, which owns the clip; it stays valid when that vector grows,
        // since only the unique_ptrs move.
        v.clip = clips.back().get();
        v.loop = true;
        v.pan = k % 2 ? 0.4f : -0.4f;
        voices.push_back(v);
    }
    frontend::AudioMixer mixer(kRate);
    std::vector<float> out(kBlock * 2);
    double t = 0;
    for (auto _ : state) {
        for (engine::Voice& v : voices) v.time = std::fmod(t, 1.0);
        mixer.publish(voices, true);
        mixer.mix(out.data(), kBlock);
        benchmark::DoNotOptimize(out.data());
        // One block is 480 / 48000 = 0.01 s, so each voice resumes where the last block ended.
        t += 0.01;
    }
}
BENCHMARK(BM_MixFightBlock)->Arg(0)->Arg(8)->Arg(32)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace
