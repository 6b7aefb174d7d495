// SoundHandlerScriptTest.cpp -- the sound director: one director per run, music rotation, voice lines that wait.
#include <gtest/gtest.h>

#include "engine/audio/AudioLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "game/audio/SoundHandlerScript.h"

namespace {

// Calls the cues of a hand-built sound director and reads the effect from its two sources and from
// the audio system's record of started clips. The clips are silent and named, so tests tell them
// apart by name and control how long each keeps a source busy. Fixture set-up clears the static
// Insatnce before building the director, because a later copy gives way to the one already
// registered.
constexpr double kFrame = engine::kDefaultFrameTime;
using game::SoundHandlerScript;

class SoundHandlerScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        SoundHandlerScript::Insatnce = nullptr;
        director = makeDirector("Director");
    }
    engine::AudioClipRef clip(const std::string& name, float seconds = 1.0f) {
        return engine::AudioClipRef(engine::AudioLibrary::of(world).addSilent(name, seconds));
    }
    SoundHandlerScript* makeDirector(const char* name) {
        auto* o = world.createObject(name);
        // Kept inactive until the sources and lists are assigned, so the director wakes fully
        // wired.
        o->setActive(false);
        auto* bg = world.createObject("Music", o)->addComponent<engine::AudioSource>();
        auto* fx = world.createObject("Effects", o)->addComponent<engine::AudioSource>();
        bg->playOnAwake = fx->playOnAwake = false;
        auto* s = o->addComponent<SoundHandlerScript>();
        s->bgSource = bg;
        s->otherSource = fx;
        s->gameplayBG = {clip("track0", 60), clip("track1", 60), clip("track2", 60)};
        s->missionCompleteFailedClips = {clip("win", 3), clip("loss", 3)};
        s->atExplosionVO = {clip("boom-vo", 1.5f)};
        s->btnNormalSFX = clip("click", 0.2f);
        s->playerDeadSound = clip("dead", 1.0f);
        s->coinSFX = clip("coin", 0.1f);
        o->setActive(true);
        return s;
    }
    // Counts starts so far, not clips sounding now, so a cue that was dropped leaves the number
    // unchanged.
    std::size_t started(const char* name) { return world.system<engine::AudioSystem>().countStarted(name); }
    engine::World world;
    SoundHandlerScript* director = nullptr;
};

TEST_F(SoundHandlerScriptTest, FirstDirectorSurvivesLoadsAndLaterCopiesGo) {
    // Replacing the scene with an empty one stands for a level load. The director has to outlive
    // it, and it is the second copy that disappears.
    world.replaceScene({});
    ASSERT_TRUE(SoundHandlerScript::Insatnce);
    EXPECT_EQ(SoundHandlerScript::Insatnce.get(), director);
    makeDirector("Second");
    world.step(kFrame);
    EXPECT_EQ(world.findObjectsOfType<SoundHandlerScript>().size(), 1u);
}

TEST_F(SoundHandlerScriptTest, LevelMusicRotatesOneTwoZeroAcrossLevels) {
    // The rotation moves on before it plays, so the first level gets index 1. The fourth entry
    // shows the wrap: 1, 2, 0, 1.
    for (const char* expected : {"track1", "track2", "track0", "track1"}) {
        director->TriggerGameplay();
        EXPECT_EQ(director->bgSource->clip.name(), expected);
        EXPECT_TRUE(director->bgSource->loop);
        EXPECT_FLOAT_EQ(director->bgSource->volume, 0.1f);
        world.replaceScene({});
    }
}

TEST_F(SoundHandlerScriptTest, QuietVoiceLinesAreDroppedWhileTheEffectsSourceIsBusy) {
    director->TriggerAtExplosionVO();
    director->TriggerAtExplosionVO();
    EXPECT_EQ(started("boom-vo"), 1u);
    // The line lasts 1.5 s, so at 0.5 s it is still speaking. The next advance reaches 2.0 s, past
    // both the line and the 0.2 s click begun at 0.5 s, so the source is free again.
    world.advanceRealSeconds(0.5, kFrame);
    director->TriggerBtnNormalSFX();
    director->TriggerAtExplosionVO();  // still speaking, and a click on top
    EXPECT_EQ(started("boom-vo"), 1u);
    world.advanceRealSeconds(1.5, kFrame);
    director->TriggerAtExplosionVO();
    EXPECT_EQ(started("boom-vo"), 2u);
}

TEST_F(SoundHandlerScriptTest, PlayerDeathSilencesMusicUntilTheResultJingle) {
    director->TriggerGameplay();
    director->TriggerPlayerDeadSFX();
    EXPECT_FALSE(director->bgSource->enabled());
    EXPECT_EQ(started("dead"), 1u);
    director->TriggerGameplay();
    EXPECT_FALSE(director->bgSource->isPlaying()) << "a music cue on a switched-off source plays nothing";
    director->TriggerAtExplosionVO();
    // Index 1 of missionCompleteFailedClips, which makeDirector fills with win first and loss
    // second.
    director->TriggerWinLoss(1);
    EXPECT_TRUE(director->bgSource->enabled());
    EXPECT_EQ(director->bgSource->clip.name(), "loss");
    EXPECT_FALSE(director->bgSource->loop);
    EXPECT_FLOAT_EQ(director->bgSource->volume, 1.0f);
    EXPECT_FALSE(director->otherSource->isPlaying()) << "the jingle cuts the voice line";
}

TEST_F(SoundHandlerScriptTest, CoinTicksVaryTheirVolumeAndShortListsAreReported) {
    for (int i = 0; i < 20; ++i) director->CoinsAdOnSFX();
    // Both start outside the expected range, so the first coin replaces them. If no coin had been
    // recorded, `lo` would stay above `hi` and the last comparison would fail.
    float lo = 2, hi = -1;
    for (const auto& r : world.system<engine::AudioSystem>().record())
        if (r.clip == "coin") {
            lo = std::min(lo, r.volume);
            hi = std::max(hi, r.volume);
        }
    EXPECT_GE(lo, 0.3f - 1e-6f);
    EXPECT_LE(hi, 1.0f + 1e-6f);
    EXPECT_LT(lo, hi);
    director->BtnClickSFX(3);  // no such click authored: an error line, no crash
}

}  // namespace
