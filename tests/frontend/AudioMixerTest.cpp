// AudioMixerTest.cpp -- the mixer's output for a known clip, its silence without a listener, and continuity.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <span>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "frontend/AudioMixer.h"

namespace fronttest {
namespace {

constexpr int kRate = 48000;

class AudioMixerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::AudioListener::pause = false;
        engine::AudioListener::volume = 1;
        std::vector<float> samples(kRate);
        for (int i = 0; i < kRate; ++i)
            samples[static_cast<std::size_t>(i)] = 0.5f * std::sin(2 * engine::kPi * 440.0f * static_cast<float>(i) / kRate);
        clip = world.system<engine::AudioSystem>().library().add(engine::AudioClip("tone", std::move(samples), kRate));
        ears = world.createObject("Ears");
        listener = ears->addComponent<engine::AudioListener>();
        auto* o = world.createObject("Speaker");
        source = o->addComponent<engine::AudioSource>();
        source->clip = engine::AudioClipRef(clip);
        source->loop = true;
        source->play();
        world.step(1.0 / 60.0);
    }
    void TearDown() override { engine::AudioListener::pause = false; }
    // Peak of each channel over `frames` mixed after publishing the world's current voices.
    std::pair<float, float> peaks(int frames) {
        mixer.publish(world.system<engine::AudioSystem>());
        std::vector<float> out(static_cast<std::size_t>(frames) * 2);
        mixer.mix(out.data(), frames);
        float l = 0, r = 0;
        for (int i = 0; i < frames; ++i) {
            l = std::max(l, std::fabs(out[static_cast<std::size_t>(2 * i)]));
            r = std::max(r, std::fabs(out[static_cast<std::size_t>(2 * i + 1)]));
        }
        return {l, r};
    }

    engine::World world;
    std::shared_ptr<const engine::AudioClip> clip;
    engine::GameObject* ears = nullptr;
    engine::AudioListener* listener = nullptr;
    engine::AudioSource* source = nullptr;
    frontend::AudioMixer mixer{kRate};
};

TEST_F(AudioMixerTest, KnownClipComesOutAtItsLevelTimesVolume) {
    struct Case {
        float volume;
        float expected;
    };
    for (const Case c : {Case{1.0f, 0.5f}, Case{0.5f, 0.25f}, Case{0.0f, 0.0f}}) {
        source->volume = c.volume;
        world.step(1.0 / 60.0);
        // The first milliseconds glide to the new volume; measure after them.
        peaks(2400);
        const auto [l, r] = peaks(4800);
        EXPECT_NEAR(l, c.expected, 0.01f) << "volume " << c.volume;
        EXPECT_NEAR(r, c.expected, 0.01f) << "volume " << c.volume;
    }
}

TEST_F(AudioMixerTest, SilentWhileTheListenerIsOffOrPaused) {
    ASSERT_GT(peaks(4800).first, 0.4f);
    listener->setEnabled(false);
    world.step(1.0 / 60.0);
    peaks(2400);
    EXPECT_LT(peaks(4800).first, 1e-3f);
    listener->setEnabled(true);
    engine::AudioListener::pause = true;
    world.step(1.0 / 60.0);
    peaks(2400);
    EXPECT_LT(peaks(4800).first, 1e-3f);
}

TEST_F(AudioMixerTest, PositionedSourceFadesWithDistanceAndPansToItsSide) {
    source->spatialBlend = 1;
    source->minDistance = 1;
    source->gameObject()->setPosition({4, 0, 0});
    world.step(1.0 / 60.0);
    peaks(2400);
    const auto [l, r] = peaks(4800);
    // 4 m away with a 1 m minimum distance: a quarter of the level, all of it on the right.
    EXPECT_NEAR(r, 0.125f, 0.01f);
    EXPECT_LT(l, 0.01f);
}

TEST_F(AudioMixerTest, PlaybackContinuesAcrossSnapshotsWithoutRestarting) {
    // Two mixes with the same snapshot must not replay the same stretch: the mixer keeps its own position.
    mixer.publish(world.system<engine::AudioSystem>());
    std::vector<float> a(960), b(960);
    mixer.mix(a.data(), 480);
    mixer.publish(world.system<engine::AudioSystem>());
    mixer.mix(b.data(), 480);
    EXPECT_NE(a, b);
    // The second block starts where the first ended, 480 frames after the reported position.
    const double t0 = world.system<engine::AudioSystem>().voices().at(0).time;
    const float expectedFirst = 0.5f * static_cast<float>(std::sin(2 * 3.14159265358979 * 440.0 * (t0 + 480.0 / kRate)));
    EXPECT_NEAR(b[0], expectedFirst, 0.02f);
}

TEST_F(AudioMixerTest, PitchTwoPlaysTwiceAsFast) {
    source->pitch = 2;
    world.step(1.0 / 60.0);
    mixer.publish(world.system<engine::AudioSystem>());
    std::vector<float> out(9600);
    mixer.mix(out.data(), 4800);
    int crossings = 0;
    for (std::size_t i = 2; i < out.size(); i += 2)
        if ((out[i - 2] < 0) != (out[i] < 0)) ++crossings;
    // 880 Hz over 0.1 s: about 176 sign changes.
    EXPECT_NEAR(crossings, 176, 4);
}


TEST_F(AudioMixerTest, GameStallsDoNotSplitASoundInTwo) {
    // The game reports positions on its own (capped) clock, which falls behind the sound card after a stall.
    engine::Voice v;
    v.clip = clip.get();
    v.loop = true;
    v.gain = 1;
    std::vector<float> out(48000 * 2);
    const double reports[] = {0.0, 0.1, 0.2, 0.3};
    float peak = 0, jump = 0;
    float last = 0;
    bool first = true;
    for (double t : reports) {
        v.time = t;
        mixer.publish(std::span<const engine::Voice>(&v, 1), true);
        // Half a second of sound per report: far more than the game says passed.
        mixer.mix(out.data(), 24000);
        for (int i = 0; i < 24000; ++i) {
            const float s = out[static_cast<std::size_t>(2 * i)];
            peak = std::max(peak, std::fabs(s));
            if (!first) jump = std::max(jump, std::fabs(s - last));
            last = s;
            first = false;
        }
    }
    // One voice (a second would add up above 0.5) and a smooth wave (440 Hz at 0.5 moves < 0.03 per sample).
    EXPECT_NEAR(peak, 0.5f, 0.01f);
    EXPECT_LT(jump, 0.03f);
    EXPECT_EQ(mixer.activeVoices(), 1);
}

TEST_F(AudioMixerTest, ASoundPlayedAgainStartsOver) {
    engine::Voice v;
    v.clip = clip.get();
    v.gain = 1;
    v.time = 0.5;
    mixer.publish(std::span<const engine::Voice>(&v, 1), true);
    std::vector<float> out(9600);
    mixer.mix(out.data(), 480);
    v.time = 0;
    mixer.publish(std::span<const engine::Voice>(&v, 1), true);
    mixer.mix(out.data(), 480);
    // The old one fades out while the new one starts from the clip's first sample.
    EXPECT_EQ(mixer.activeVoices(), 2);
    mixer.publish(std::span<const engine::Voice>(&v, 1), true);
    mixer.mix(out.data(), 4800);
    EXPECT_EQ(mixer.activeVoices(), 1);
}

// A fight on one bus: a dozen shots and blasts near full level on top of each other, a few milliseconds apart.
TEST_F(AudioMixerTest, ALoudFightNeverReachesFullScaleAndTheLevelComesBack) {
    engine::Random random;
    random.seed(7);
    std::vector<std::shared_ptr<const engine::AudioClip>> shots;
    for (int k = 0; k < 12; ++k) {
        std::vector<float> samples(kRate * 3 / 10);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const float t = static_cast<float>(i) / kRate;
            // A low thump under a burst of noise, both dying away.
            const float thump = std::sin(2 * engine::kPi * 70.0f * t) * std::exp(-t / 0.12f);
            const float crack = random.range(-1.0f, 1.0f) * std::exp(-t / 0.04f);
            samples[i] = 0.9f * std::clamp(0.7f * thump + 0.5f * crack, -1.0f, 1.0f);
        }
        shots.push_back(world.system<engine::AudioSystem>().library().add(
            engine::AudioClip("shot" + std::to_string(k), std::move(samples), kRate)));
    }
    source->stop();
    world.step(1.0 / 60.0);
    // One second of the fight in 10 ms reports, every sample handed to `seen`.
    auto fight = [&](frontend::AudioMixer& m, float gain, const std::function<void(float)>& seen) {
        constexpr int kBlock = kRate / 100;
        std::vector<float> out(kBlock * 2);
        std::vector<engine::Voice> voices;
        for (int block = 0; block < 100; ++block) {
            const double t = block / 100.0;
            voices.clear();
            for (std::size_t k = 0; k < shots.size(); ++k) {
                // Every shot starts within the first 30 ms and fires again every 250 ms.
                const double start = 0.0025 * static_cast<double>(k);
                if (t < start) continue;
                engine::Voice v;
                v.clip = shots[k].get();
                v.time = std::fmod(t - start, 0.25);
                v.gain = gain;
                v.pan = k % 2 ? 0.3f : -0.3f;
                voices.push_back(v);
            }
            m.publish(voices, true);
            m.mix(out.data(), kBlock);
            for (float s : out) seen(s);
        }
    };
    // Mixed quietly the sum stays in the limiter's linear range, which shows how far the real fight goes over.
    constexpr float kQuiet = 0.05f;
    frontend::AudioMixer reference(kRate);
    float rawPeak = 0;
    fight(reference, kQuiet, [&](float s) { rawPeak = std::max(rawPeak, std::fabs(s) / kQuiet); });
    ASSERT_GT(rawPeak, 2.0f) << "the fight is not loud enough to show anything";

    int loud = 0, total = 0;
    float peak = 0;
    double energy = 0;
    fight(mixer, 1.0f, [&](float s) {
        ASSERT_TRUE(std::isfinite(s));
        peak = std::max(peak, std::fabs(s));
        loud += std::fabs(s) >= 0.99f;
        energy += static_cast<double>(s) * s;
        ++total;
    });
    EXPECT_EQ(loud, 0) << "samples at full scale";
    EXPECT_LT(peak, 0.99f);
    // Turned down, not silenced: the fight stays loud.
    EXPECT_GT(std::sqrt(energy / total), 0.1);

    // The fight is over: the tone alone is back at its own level within half a second.
    source->play();
    world.step(1.0 / 60.0);
    peaks(kRate / 2);
    EXPECT_NEAR(peaks(4800).first, 0.5f, 0.01f);
}

}  // namespace
}  // namespace fronttest
