// SoundContentTest.cpp -- the shipped sound director template and every sound recipe of the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneLoader.h"
#include "game/audio/SoundHandlerScript.h"

namespace {

using game::SoundHandlerScript;

// Loads the shipped SoundDirector template through a one-object scene and synthesises the recipes
// in the content audio folder, then checks both against what the game needs from them. Director
// tests go through loadDirector, which steps one frame before handing the component out. Recipe
// tests leave the director aside and ask AudioLibrary for clips by name, then measure the samples
// with peakOf and ringOut.
constexpr const char* kScene = R"({"objects": [{"template": "SoundDirector"}]})";

// A recipe's name is its file name without the extension, which is what AudioLibrary::clip is
// given. Directory order is unspecified, so the sort keeps runs and their failure messages in the
// same order. Subfolders are not entered.
std::vector<std::string> recipeNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(FPS_CONTENT_DIR) + "/audio"))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Largest absolute sample, so negative swings count as much as positive ones. An empty span gives
// 0.
float peakOf(std::span<const float> s) {
    float peak = 0;
    for (float x : s) peak = std::max(peak, std::fabs(x));
    return peak;
}

class SoundContent : public ::testing::Test {
protected:
    void SetUp() override {
        SoundHandlerScript::Insatnce = nullptr;
        // expectNoErrors reads the whole log, so lines from an earlier test have to go first.
        engine::log().clear();
        world.setContentDir(FPS_CONTENT_DIR);
    }
    void TearDown() override { SoundHandlerScript::Insatnce = nullptr; }

    // Returns null when the scene fails to load or has no director, so callers must assert the
    // result before using it. EXPECT is used here because googletest's ASSERT macros only work in
    // functions that return void.
    SoundHandlerScript* loadDirector() {
        engine::LoadResult r = engine::SceneLoader(world).loadSceneText(kScene, "SoundDirectorScene");
        EXPECT_TRUE(r.ok) << r.error;
        if (!r.ok) return nullptr;
        world.replaceScene(std::move(r.roots));
        // The frame lets the freshly loaded objects wake, so Insatnce is set when a test looks at
        // it.
        world.step(engine::kDefaultFrameTime);
        engine::GameObject* root = world.findPath("SoundDirector");
        return root ? root->getComponent<SoundHandlerScript>() : nullptr;
    }
    void expectNoErrors() {
        for (const engine::LogLine& line : engine::log().lines())
            EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    }

    engine::World world;
};

TEST_F(SoundContent, DirectorTemplateLoadsWithItsTwoSources) {
    SoundHandlerScript* director = loadDirector();
    ASSERT_NE(director, nullptr);
    expectNoErrors();
    EXPECT_EQ(SoundHandlerScript::Insatnce.get(), director);

    ASSERT_TRUE(director->bgSource);
    ASSERT_TRUE(director->otherSource);
    // Comparing the owning objects by path catches the two sources being wired the wrong way
    // round.
    EXPECT_EQ(director->bgSource->gameObject(), world.findPath("SoundDirector/Music"));
    EXPECT_EQ(director->otherSource->gameObject(), world.findPath("SoundDirector/Effects"));
    EXPECT_TRUE(director->bgSource->loop);
    EXPECT_FALSE(director->bgSource->playOnAwake);
    EXPECT_FLOAT_EQ(director->bgSource->spatialBlend, 0.0f);
    EXPECT_FALSE(director->otherSource->playOnAwake);
    // Nothing sounds until a cue asks for it.
    EXPECT_FALSE(director->bgSource->isPlaying());
    EXPECT_FALSE(director->otherSource->isPlaying());
}

// Walks the registered fields so a clip field added to the director later cannot be left unauthored.
TEST_F(SoundContent, EveryClipFieldAndListEntryOfTheDirectorIsFilled) {
    SoundHandlerScript* director = loadDirector();
    ASSERT_NE(director, nullptr);
    const engine::TypeInfo* type = engine::TypeRegistry::instance().find("SoundHandlerScript");
    ASSERT_NE(type, nullptr);
    int clipFields = 0, clipLists = 0;
    for (const engine::FieldInfo* f : type->allFields()) {
        if (!f->type || !f->address) continue;
        // This is the address of the field inside the live director, so the loaded values are
        // inspected and not the declared defaults.
        void* at = f->address(director);
        const std::string typeName = f->type->typeName();
        // The registered type name is what justifies the cast below: the name and AudioClipRef
        // have to stay in step.
        if (typeName == "audioClip") {
            ++clipFields;
            const auto* ref = static_cast<const engine::AudioClipRef*>(at);
            EXPECT_TRUE(*ref) << f->name;
            // EXPECT lets the test run on after an empty reference, so the length is read only
            // behind this guard.
            if (*ref) {
                EXPECT_GT((*ref)->length(), 0.0f) << f->name;
            }
        } else if (typeName == "list<audioClip>") {
            ++clipLists;
            const std::size_t n = f->type->size(at);
            EXPECT_GT(n, 0u) << f->name;
            for (std::size_t i = 0; i < n; ++i) {
                const auto* ref = static_cast<const engine::AudioClipRef*>(f->type->element(at, i));
                EXPECT_TRUE(ref && *ref) << f->name << "[" << i << "]";
            }
        }
    }
    // Exact counts guard the loop itself: if the type names changed, every field would be skipped
    // and nothing above would fail. Adding or removing a clip field means updating these numbers.
    EXPECT_EQ(clipFields, 24);
    EXPECT_EQ(clipLists, 24);
}

TEST_F(SoundContent, ListsTheCuesIndexAreLongEnough) {
    SoundHandlerScript* director = loadDirector();
    ASSERT_NE(director, nullptr);
    struct Case {
        const char* name;
        const SoundHandlerScript::Clips* clips;
        // A minimum and not an exact size: 3 means that indexes 0 to 2 must exist, and a longer
        // list still passes.
        std::size_t atLeast;
    };
    const Case cases[] = {
        {"gameplayBG", &director->gameplayBG, 3},
        {"buttonClicks", &director->buttonClicks, 4},
        {"missionCompleteFailedClips", &director->missionCompleteFailedClips, 2},
        {"weaponFireSfx", &director->weaponFireSfx, 10},
        {"dieSFX", &director->dieSFX, 3},
        {"apperingSFX", &director->apperingSFX, 2},
        {"weaponType", &director->weaponType, 6},
    };
    for (const Case& c : cases) EXPECT_GE(c.clips->size(), c.atLeast) << c.name;

    // Each shop weapon has a shot of its own, and the result jingles are a win and a loss.
    std::set<std::string> shots;
    for (const auto& clip : director->weaponFireSfx) shots.insert(clip.name());
    // The set drops repeated names, so equal sizes mean that no two entries share a clip.
    EXPECT_EQ(shots.size(), director->weaponFireSfx.size());
    // The loop above only records a short list and carries on, so the size is asserted again
    // before entries 0 and 1 are read.
    ASSERT_GE(director->missionCompleteFailedClips.size(), 2u);
    EXPECT_EQ(director->missionCompleteFailedClips[0].name(), "win_sting");
    EXPECT_EQ(director->missionCompleteFailedClips[1].name(), "loss_sting");
    for (const auto& track : director->gameplayBG) EXPECT_EQ(track.name().rfind("music_", 0), 0u) << track.name();
}

TEST_F(SoundContent, EveryRecipeSynthesisesAudiblyWithinFullScale) {
    const std::vector<std::string> names = recipeNames();
    // Without this floor an empty folder would pass, since the loop would have nothing to check.
    ASSERT_GE(names.size(), 60u);
    engine::AudioLibrary& library = engine::AudioLibrary::of(world);
    for (const std::string& name : names) {
        std::string error;
        auto clip = library.clip(name, &error);
        ASSERT_NE(clip, nullptr) << name << ": " << error;
        EXPECT_GT(clip->length(), 0.0f) << name;
        ASSERT_TRUE(clip->hasSamples()) << name;
        const float peak = peakOf(clip->samples());
        // The lower bound rejects a recipe that is practically silent, and the upper one is full
        // scale, beyond which samples would clip.
        EXPECT_GT(peak, 0.05f) << name;
        EXPECT_LE(peak, 1.0f) << name;
        // One-shots stay short so their first use does not stall a frame; music is the only long audio.
        if (name.rfind("music_", 0) != 0) {
            EXPECT_LE(clip->length(), 6.5f) << name;
        }
    }
    expectNoErrors();
}

// Seconds until the sound last rises above a tenth of its peak: how long the shot rings out.
float ringOut(const engine::AudioClip& clip) {
    const std::span<const float> s = clip.samples();
    // The threshold follows the clip's own peak, so loudness does not affect the result: a peak of
    // 0.8 gives 0.08, a peak of 0.4 gives 0.04.
    const float threshold = 0.1f * peakOf(s);
    std::size_t last = 0;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (std::fabs(s[i]) > threshold) last = i;
    // Index divided by rate gives seconds: a last loud sample at 11025 in a 22050 Hz clip is 0.5
    // s. A silent clip leaves `last` at 0 and yields 0.
    return static_cast<float>(last) / static_cast<float>(clip.sampleRate());
}

// Heavier weapons ring out longer, so the kinds tell apart by ear.
TEST_F(SoundContent, HeavierWeaponShotsRingOutLonger) {
    const char* lightToHeavy[] = {"gun_smg", "gun_pistol", "gun_rifle", "gun_shotgun", "gun_sniper"};
    engine::AudioLibrary& library = engine::AudioLibrary::of(world);
    float previous = 0;
    for (const char* name : lightToHeavy) {
        auto clip = library.clip(name);
        ASSERT_NE(clip, nullptr) << name;
        const float ring = ringOut(*clip);
        // The comparison is strict, so two weapons with equal ring-out fail, and the first has to
        // ring longer than 0.
        EXPECT_GT(ring, previous) << name;
        previous = ring;
    }
}

// A loop point either falls in silence or joins two samples close together; anything else clicks every lap.
TEST_F(SoundContent, MusicIsLongAndLoopsWithoutAClick) {
    engine::AudioLibrary& library = engine::AudioLibrary::of(world);
    int tracks = 0;
    for (const std::string& name : recipeNames()) {
        if (name.rfind("music_", 0) != 0) continue;
        ++tracks;
        auto clip = library.clip(name);
        ASSERT_NE(clip, nullptr) << name;
        ASSERT_TRUE(clip->hasSamples()) << name;
        EXPECT_GE(clip->length(), 12.0f) << name;
        EXPECT_EQ(clip->sampleRate(), 22050) << name;
        const std::span<const float> s = clip->samples();
        // A hundredth of a second in samples; integer division turns 22050 into 220.
        const std::size_t edge = static_cast<std::size_t>(clip->sampleRate() / 100);
        // Requires more than 440 samples at that rate, so the first and last edges both exist and
        // do not overlap.
        ASSERT_GT(s.size(), 2 * edge) << name;
        const bool quietEdges = peakOf(s.first(edge)) < 0.05f && peakOf(s.last(edge)) < 0.05f;
        // Looks at the step from the last sample back to the first: 0.40 to 0.43 passes, while
        // -0.2 to 0.2 would be a jump of 0.4.
        const bool continuous = std::fabs(s.front() - s.back()) < 0.05f;
        EXPECT_TRUE(quietEdges || continuous) << name;
        EXPECT_GT(peakOf(s), 0.5f) << name;
    }
    // Guards against a renamed or missing track, which the prefix filter would otherwise skip
    // without a word.
    EXPECT_EQ(tracks, 5);
}

}  // namespace
