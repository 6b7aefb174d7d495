// AudioTest.cpp -- sources on real time (length, pitch, loop, pause), the record of started sounds, voices
// for the mixer, and the recipe synthesiser.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSynth.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneLoader.h"

using namespace engine;

namespace {

// Plays its source once, from inside a frame's update, as game code does.
class AudioPlaysInUpdate : public Component {
    // This macro must declare reflect, since the class shows no declaration of its own and the
    // definition below the class needs one.
    FPS_COMPONENT(AudioPlaysInUpdate, Component)
  public:
    // Set before playing, so that only the first update starts the sound. Without it every frame
    // would start the clip again and its position would never move on.
    bool done = false;
    void update() override {
        if (done) return;
        done = true;
        // Needs an AudioSource on the same object, as the result is used without a null check. The
        // test adds this component to an object that already has one.
        getComponent<AudioSource>()->play();
    }
};
void AudioPlaysInUpdate::reflect(TypeBuilder<AudioPlaysInUpdate>&) {}
FPS_REGISTER(AudioPlaysInUpdate)

class AudioTest : public ::testing::Test {
  protected:
    // Pause and volume are static on AudioListener, so they belong to the whole process and not to
    // the fixture's world. They are reset on both sides of a test so that a test which pauses the
    // listener can't silence the next one.
    void SetUp() override {
        AudioListener::pause = false;
        AudioListener::volume = 1;
    }
    void TearDown() override {
        AudioListener::pause = false;
        AudioListener::volume = 1;
    }
    AudioSystem& audio() { return world.system<AudioSystem>(); }
    // The clip is set after addComponent, so a source made on an active object has nothing to play
    // when it wakes and the record of started sounds stays empty until a test plays something. The
    // clip takes the object's name with "Clip" added: "Gun" plays "GunClip".
    AudioSource* source(const char* name, float length, bool loop = false) {
        auto* o = world.createObject(name);
        auto* s = o->addComponent<AudioSource>();
        s->clip = audio().library().addSilent(std::string(name) + "Clip", length);
        s->loop = loop;
        return s;
    }
    // Steps the world in slices of dt until about s seconds have passed. The quotient is rounded,
    // not cut off, because a division such as 0.3 / 0.05 can land just below 6 and would lose a
    // step.
    void seconds(double s, double dt = 0.05) {
        const int n = static_cast<int>(std::lround(s / dt));
        for (int i = 0; i < n; ++i) world.step(dt);
    }
    World world;
};

// Starts are recorded in call order with the time at which they happened: one shot after the first
// 0.1 s step, then a shot and the main clip after the second. One-shots and the main clip sound
// side by side on one source and end on their own.
TEST_F(AudioTest, RecordsPlaysAndOneShots) {
    auto* gun = source("Gun", 0.3f);
    auto shot = audio().library().addSilent("Shot", 0.2f);
    gun->volume = 0.8f;
    world.step(0.1);
    gun->playOneShot(shot, 0.5f);
    world.step(0.1);
    gun->playOneShot(shot);
    gun->play();
    const auto& r = audio().record();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].clip, "Shot");
    EXPECT_EQ(r[0].source, "Gun");
    EXPECT_TRUE(r[0].oneShot);
    // A one-shot's own volume multiplies the source's: 0.8 * 0.5 = 0.4. The main clip further down
    // is recorded with the plain 0.8.
    EXPECT_FLOAT_EQ(r[0].volume, 0.4f);
    EXPECT_NEAR(r[0].time, 0.1, 1e-9);
    EXPECT_NEAR(r[1].time, 0.2, 1e-9);
    EXPECT_FALSE(r[2].oneShot);
    EXPECT_EQ(r[2].clip, "GunClip");
    EXPECT_FLOAT_EQ(r[2].volume, 0.8f);
    EXPECT_EQ(audio().countStarted("Shot"), 2u);
    EXPECT_TRUE(gun->isPlaying());
    // The main clip and the second shot both began at 0.2 s. After 0.25 s more the 0.2 s shot is
    // over while the 0.3 s clip has 0.05 s left, and the next 0.1 s ends that too.
    seconds(0.25);
    EXPECT_TRUE(gun->isPlaying());  // the main clip still sounds
    EXPECT_TRUE(gun->oneShots().empty());
    seconds(0.1);
    EXPECT_FALSE(gun->isPlaying());
}

struct PlayCase {
    const char* label;
    float length;
    float pitch;
    bool loop;
    // Scale of game time only. At 0.25 a run of 1.1 real seconds is 0.275 game seconds, yet a clip
    // of one second must have ended.
    float timeScale;
    // Real seconds to step through after play, chosen a little before or after the expected end,
    // which is length / pitch. It should be a multiple of the 0.05 s step.
    double seconds;
    bool playing;
};

TEST_F(AudioTest, PlaybackFollowsLengthPitchAndLoopOnRealTime) {
    for (const PlayCase& c : {PlayCase{"before the end", 1, 1, false, 1, 0.9, true},
                              PlayCase{"after the end", 1, 1, false, 1, 1.1, false},
                              PlayCase{"double pitch halves the time", 1, 2, false, 1, 0.45, true},
                              PlayCase{"double pitch, after", 1, 2, false, 1, 0.55, false},
                              PlayCase{"half pitch doubles it", 1, 0.5f, false, 1, 1.9, true},
                              PlayCase{"slow motion does not stretch sound", 1, 1, false, 0.25f, 1.1, false},
                              PlayCase{"a paused game does not stop sound", 1, 1, false, 0, 1.1, false},
                              PlayCase{"a loop keeps playing", 1, 1, true, 1, 5.3, true}}) {
        // Each case has a world of its own, so the time scale, the "Tone" clip and the source of
        // one case can't affect the next.
        World w;
        auto* o = w.createObject("Speaker");
        auto* s = o->addComponent<AudioSource>();
        s->clip = w.system<AudioSystem>().library().addSilent("Tone", c.length);
        s->pitch = c.pitch;
        s->loop = c.loop;
        w.clock().setTimeScale(c.timeScale);
        s->play();
        // With pitch 2 the case of 0.45 s makes 9 steps and reaches 0.9 s into the clip, still
        // playing. The case of 0.55 s makes 11 steps and would reach 1.1 s, past the end.
        const int n = static_cast<int>(std::lround(c.seconds / 0.05));
        for (int i = 0; i < n; ++i) w.step(0.05);
        EXPECT_EQ(s->isPlaying(), c.playing) << c.label;
        if (c.loop) {
            // The position wraps at the clip's length: 5.3 s into a looping clip of 1 s is 0.3 s
            // into its sixth pass.
            EXPECT_NEAR(s->time(), 0.3f, 1e-3f) << c.label;
        }
    }
}

// The frame in which a sound is started must not also advance it, or every sound begun by game
// code would lose its first frame. After the first step of 0.1 s the position is still 0, and only
// the second step moves it to 0.1.
TEST_F(AudioTest, SoundStartedDuringAFrameBeginsAtItsStart) {
    auto* s = source("Door", 1.0f);
    s->gameObject()->addComponent<AudioPlaysInUpdate>();
    world.step(0.1);
    ASSERT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    // The mixer's voice is there in the very frame of the start, and at position 0, so the
    // beginning of the clip is not skipped.
    ASSERT_EQ(audio().voices().size(), 1u);
    EXPECT_EQ(audio().voices()[0].time, 0.0);
    world.step(0.1);
    EXPECT_NEAR(s->time(), 0.1f, 1e-6f);
}

// A pause keeps the position, and unPause goes on from it. The clip of 1 s plays 0.5 s, rests,
// plays to 0.9 s and is still on, then passes its end at 1.1 s.
TEST_F(AudioTest, PauseFreezesAndUnPauseResumes) {
    auto* s = source("Radio", 1.0f);
    s->play();
    seconds(0.5);
    s->pause();
    EXPECT_FALSE(s->isPlaying());
    // The wait is longer than the whole clip, so a pause that let time run on would show as a
    // wrong position or an ended sound.
    seconds(2);
    EXPECT_NEAR(s->time(), 0.5f, 1e-4f);
    s->unPause();
    EXPECT_TRUE(s->isPlaying());
    seconds(0.4);
    EXPECT_TRUE(s->isPlaying());
    seconds(0.2);
    EXPECT_FALSE(s->isPlaying());
}

// The listener's pause stops the clock of each source that doesn't opt out. After 0.5 s the game
// sound is still at 0 and the menu sound at 0.5. Once the pause is lifted, 0.6 s more puts them at
// 0.6 and 1.1 of a 1 s clip, so only the menu sound has ended.
TEST_F(AudioTest, ListenerPauseHoldsAllButPauseMenuSounds) {
    auto* game = source("Game", 1.0f);
    auto* menu = source("Menu", 1.0f);
    menu->ignoreListenerPause = true;
    game->play();
    menu->play();
    AudioListener::pause = true;
    seconds(0.5);
    EXPECT_NEAR(game->time(), 0.0f, 1e-6f);
    EXPECT_NEAR(menu->time(), 0.5f, 1e-4f);
    // A held source gives the mixer no voice at all, not a voice with zero gain, so just the menu
    // sound is listed.
    ASSERT_EQ(audio().voices().size(), 1u);
    AudioListener::pause = false;
    seconds(0.6);
    EXPECT_TRUE(game->isPlaying());
    EXPECT_FALSE(menu->isPlaying());
}

// A session plays level after level in one world: the record of started sounds keeps only the recent ones,
// while the count per clip still covers the whole session.
TEST_F(AudioTest, TheRecordStaysBoundedOverALongSessionAndCountsStayExact) {
    auto* gun = source("Gun", 0.3f);
    auto shot = audio().library().addSilent("Shot", 0.01f);
    // Three times the capacity makes the record drop old entries repeatedly, and the extra 7 keep
    // the total from being a round multiple of it.
    const std::size_t starts = 3 * engine::AudioSystem::kDefaultRecordCapacity + 7;
    for (std::size_t i = 0; i < starts; ++i) gun->playOneShot(shot);
    EXPECT_LE(audio().record().size(), engine::AudioSystem::kDefaultRecordCapacity);
    // Trimming may drop entries in bulk but must leave more than half the capacity, so that recent
    // starts can still be looked up.
    EXPECT_GT(audio().record().size(), engine::AudioSystem::kDefaultRecordCapacity / 2);
    EXPECT_EQ(audio().record().back().clip, "Shot");
    // The count can't come from scanning the record, which by now holds at most a third of the
    // starts. It has to be kept apart from it.
    EXPECT_EQ(audio().countStarted("Shot"), starts);
    EXPECT_EQ(audio().countStarted("Never"), 0u);
    // Clearing resets the counts per clip together with the entries.
    audio().clearRecord();
    EXPECT_EQ(audio().countStarted("Shot"), 0u);
}

// 1e999 is valid JSON grammar but beyond the largest double, about 1.8e308. The library must turn
// the parser's refusal into a null clip and an error text, not let an exception through.
TEST_F(AudioTest, ARecipeWithANumberNoDoubleHoldsIsRefused) {
    std::string error;
    EXPECT_EQ(audio().library().addRecipeJson("Huge", R"({"length": 1e999, "parts": []})", &error), nullptr);
    EXPECT_NE(error.find("malformed JSON"), std::string::npos) << error;
}

// Covers both ways to silence a source: stop, and switching its object off. The clip loops, so
// silence can't come from it having run out.
TEST_F(AudioTest, StopAndSwitchingOffSilenceTheSource) {
    auto* s = source("Alarm", 5.0f, true);
    s->play();
    s->playOneShot(audio().library().addSilent("Ping", 1));
    s->stop();
    EXPECT_FALSE(s->isPlaying());
    s->play();
    s->gameObject()->setActive(false);
    EXPECT_FALSE(s->isPlaying());
    // Taken after the source is switched off, so the one added entry can only come from switching
    // the object on again.
    const std::size_t before = audio().record().size();
    s->gameObject()->setActive(true);  // plays on awake again
    EXPECT_EQ(audio().record().size(), before + 1);
    EXPECT_TRUE(s->isPlaying());
    // Without playOnAwake the source stays silent when switched on, even though it was sounding
    // when it was switched off: switching on starts a sound afresh or not at all, and never
    // resumes one.
    s->playOnAwake = false;
    s->gameObject()->setActive(false);
    s->gameObject()->setActive(true);
    EXPECT_FALSE(s->isPlaying());
}

// Gain and pan are worked out by the system and read from the voice after a step, so each change
// to the source is followed by one before the next check.
TEST_F(AudioTest, VoicesCarryDistanceAndSide) {
    auto* ears = world.createObject("Camera");
    ears->addComponent<AudioListener>();
    auto* s = source("Engine", 10, true);
    s->gameObject()->setPosition({10, 0, 0});
    s->spatialBlend = 1;
    s->minDistance = 1;
    s->maxDistance = 50;
    s->volume = 0.5f;
    s->play();
    world.step(0.05);
    ASSERT_EQ(audio().voices().size(), 1u);
    // At distance 10 with a minimum distance of 1 the sound falls to 1 / 10, times the volume 0.5,
    // which gives 0.05. The source lies along +x of the listener, hence a pan of 1.
    EXPECT_NEAR(audio().voices()[0].gain, 0.05f, 1e-5f);
    EXPECT_NEAR(audio().voices()[0].pan, 1.0f, 1e-5f);
    // 80 is beyond maxDistance 50, so the gain is 0. The voice itself stays in the list, which is
    // why voices()[0] can still be read.
    s->gameObject()->setPosition({0, 0, 80});
    world.step(0.05);
    EXPECT_NEAR(audio().voices()[0].gain, 0.0f, 1e-6f);
    // With no spatial blend distance no longer counts, so mute alone explains the zero here.
    // Lifting it brings back the plain volume of 0.5 although the source is still 80 away.
    s->spatialBlend = 0;
    s->mute = true;
    world.step(0.05);
    EXPECT_NEAR(audio().voices()[0].gain, 0.0f, 1e-6f);
    s->mute = false;
    world.step(0.05);
    EXPECT_NEAR(audio().voices()[0].gain, 0.5f, 1e-6f);
}

TEST_F(AudioTest, ClipAtPointOutlivesItsCause) {
    auto boom = audio().library().addSilent("Boom", 0.5f);
    audio().playClipAtPoint(boom, {1, 2, 3}, 0.7f);
    ASSERT_EQ(audio().record().size(), 1u);
    EXPECT_EQ(audio().record()[0].source, "");
    EXPECT_EQ(audio().record()[0].position, (Vec3{1, 2, 3}));
    seconds(0.25);
    EXPECT_EQ(audio().voices().size(), 1u);
    seconds(0.3);
    EXPECT_TRUE(audio().voices().empty());
}

TEST_F(AudioTest, SceneFileSourcePlaysOnAwake) {
    // Must come before the load: the scene names its clip, and a name that can't be found makes
    // the load fail, as the second scene shows.
    audio().library().addSilent("Hum", 2);
    SceneLoader loader(world);
    auto r = loader.loadSceneText(
        R"({"objects": [{"name": "Generator", "components": [{"type": "AudioSource", "clip": "Hum", "loop": true,
            "volume": 0.3}]}]})",
        "test");
    ASSERT_TRUE(r.ok) << r.error;
    // Putting the loaded objects into the world wakes them, so the sound is already recorded
    // before any step.
    world.replaceScene(std::move(r.roots));
    ASSERT_EQ(audio().record().size(), 1u);
    EXPECT_EQ(audio().record()[0].clip, "Hum");
    EXPECT_EQ(audio().record()[0].source, "Generator");
    EXPECT_TRUE(audio().record()[0].loop);
    auto bad = loader.loadSceneText(
        R"({"objects": [{"name": "G", "components": [{"type": "AudioSource", "clip": "NoSuchSound"}]}]})",
        "test");
    EXPECT_FALSE(bad.ok);
    EXPECT_NE(bad.error.find("NoSuchSound"), std::string::npos);
}

TEST_F(AudioTest, RecipesLoadFromTheContentFolderOnFirstUse) {
    // The process id keeps test runs at the same time from sharing, and removing, one folder.
    const auto dir =
        std::filesystem::temp_directory_path() / ("fps-audio-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "audio");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the library reads it.
    std::ofstream(dir / "audio" / "Click.json")
        << R"({"length": 0.05, "parts": [{"wave": "square", "frequency": 2000, "attack": 0, "decay": 0.01,
             "sustain": 0, "release": 0.01}]})";
    world.setContentDir(dir.string());
    auto clip = audio().library().clip("Click");
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->length(), 0.05f, 1e-4f);
    EXPECT_EQ(audio().library().clip("Click"), clip);  // cached
    // Empties the log so that the count below covers just the two lookups of the missing clip.
    log().clear();
    EXPECT_EQ(audio().library().clip("Missing"), nullptr);
    EXPECT_EQ(audio().library().clip("Missing"), nullptr);
    EXPECT_EQ(log().countContaining("Sound Missing"), 1u);  // reported once
    std::filesystem::remove_all(dir);
}

// ---- synthesis
// ------------------------------------------------------------------------------------------------------

struct RecipeCase {
    const char* label;
    const char* json;
    // Expected length in seconds. The explosion gives none of its own and takes that of its
    // longest part: 1.2 out of 1.2 and 0.8.
    float length;
};

TEST(AudioSynth, RecipesGiveTheirLengthAndAudibleBoundedSamples) {
    for (const RecipeCase& c :
         {RecipeCase{"gunshot", R"({"length": 0.35, "parts": [
                 {"wave": "noise", "attack": 0.001, "decay": 0.05, "sustain": 0.3, "release": 0.25,
                  "lowpass": 9000, "lowpassEnd": 600, "gain": 1.5},
                 {"wave": "sine", "frequency": 150, "frequencyEnd": 45, "length": 0.2, "gain": 1.2}]})",
                     0.35f},
          RecipeCase{"click", R"({"length": 0.03, "sampleRate": 44100, "parts": [
                 {"wave": "square", "frequency": 3000, "attack": 0, "decay": 0.01, "sustain": 0, "release": 0.005}]})",
                     0.03f},
          RecipeCase{"explosion", R"({"parts": [
                 {"wave": "noise", "frequency": 400, "length": 1.2, "attack": 0.01, "decay": 0.3, "sustain": 0.5,
                  "release": 0.8, "lowpass": 2000, "lowpassEnd": 150, "gain": 3},
                 {"wave": "saw", "frequency": 60, "frequencyEnd": 25, "length": 0.8, "gain": 2}]})",
                     1.2f},
          RecipeCase{"beep",
                     R"({"length": 0.2, "volume": 0.5, "parts": [{"wave": "triangle", "frequency": 880}]})",
                     0.2f}}) {
        SynthRecipe recipe;
        std::string error;
        ASSERT_TRUE(SynthRecipe::fromJson(nlohmann::json::parse(c.json), recipe, error))
            << c.label << ": " << error;
        const AudioClip clip = synthesize(recipe, c.label);
        EXPECT_NEAR(clip.length(), c.length, 1.0f / static_cast<float>(recipe.sampleRate)) << c.label;
        // Length times rate, rounded: the click has 0.03 * 44100 = 1323 samples.
        EXPECT_EQ(clip.samples().size(), static_cast<std::size_t>(std::lround(c.length * recipe.sampleRate)));
        EXPECT_GT(clip.peak(), 0.05f) << c.label;
        // Holds even for the explosion, whose parts have gains of 3 and 2 and would add up to well
        // over 1 if nothing limited the mix.
        EXPECT_LE(clip.peak(), 1.0f) << c.label;
        // The same recipe must give the same samples each time, noise included, so the noise can't
        // draw on a seed that changes between calls.
        const AudioClip again = synthesize(recipe, c.label);
        EXPECT_TRUE(std::equal(clip.samples().begin(), clip.samples().end(), again.samples().begin()))
            << c.label;
    }
}

TEST(AudioSynth, NormaliseSetsThePeakAndEnvelopeEndsSilent) {
    SynthRecipe r;
    r.length = 0.5f;
    // The part's gain of 0.1 would leave a quiet clip. Normalising scales it up to a peak of 0.6.
    r.normalize = 0.6f;
    r.parts.push_back(SynthPart{.wave = Wave::Sine, .frequency = 220, .gain = 0.1f});
    const AudioClip clip = synthesize(r, "Soft");
    EXPECT_NEAR(clip.peak(), 0.6f, 1e-4f);
    // The clip must begin and end near zero, as a jump at either edge is heard as a click.
    EXPECT_NEAR(clip.samples().back(), 0.0f, 1e-3f);
    EXPECT_NEAR(clip.samples().front(), 0.0f, 1e-3f);
}

// Parts are optional as long as a length is given. The clip then has its duration but no sample
// data, so code that reads samples has to check hasSamples first.
TEST(AudioSynth, PartsWithoutSamplesGiveASilentClipOfTheLength) {
    SynthRecipe r;
    std::string error;
    ASSERT_TRUE(SynthRecipe::fromJson(nlohmann::json::parse(R"({"length": 1.5})"), r, error)) << error;
    const AudioClip clip = synthesize(r, "Placeholder");
    EXPECT_FLOAT_EQ(clip.length(), 1.5f);
    EXPECT_FALSE(clip.hasSamples());
}

// Unknown keys are errors, not ignored, so a misspelt setting can't silently fall back to its
// default. A length is required from the recipe or from a part; the first and last cases have
// neither.
TEST(AudioSynth, MalformedRecipesNameTheProblem) {
    struct Bad {
        const char* json;
        const char* mentions;
    };
    for (const Bad& b : {Bad{R"({"parts": [{"wave": "sine"}]})", "length"},
                         Bad{R"({"length": 1, "parts": [{"wave": "organ"}]})", "wave"},
                         Bad{R"({"length": 1, "parts": [{"wave": "sine", "freq": 3}]})", "freq"},
                         Bad{R"({"length": 1, "parts": [{"frequency": "high"}]})", "frequency"},
                         Bad{R"({"length": 1, "sampleRate": 10})", "sampleRate"},
                         Bad{R"({"lenght": 1})", "lenght"}, Bad{R"({})", "length"}}) {
        SynthRecipe r;
        std::string error;
        EXPECT_FALSE(SynthRecipe::fromJson(nlohmann::json::parse(b.json), r, error)) << b.json;
        // For "lenght" the error has to quote the wrong key itself: a message about a missing
        // "length" would not contain that spelling.
        EXPECT_NE(error.find(b.mentions), std::string::npos) << error;
    }
}

}  // namespace
