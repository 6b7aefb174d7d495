// AnimationTest.cpp -- clips: sampling keys on children, events once per pass, the clip player's state.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "AnimTestSupport.h"
#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneLoader.h"

using namespace engine;
using animtest::AnimEventSink;

// Plays clips on objects in a bare world and checks the poses, events and playing state that
// result. The usual path is to build a clip in code or from JSON, add it to the library, hand the
// result to an Animation component, call play, and then step the world or set a time and sample.
// Event tests put a recording sink on the same object, since clip events call operations by name
// there. The last tests parse clip JSON alone, without a world.
class AnimationTest : public animtest::AnimWorld {};

namespace {

// One run of a clip with a single event: the run lasts dt times frames seconds, and expected is
// how often the event must fire in it.
struct EventCase {
    const char* label;
    WrapMode wrap;
    float length;
    float eventTime;
    double dt;
    int frames;
    int expected;
};

// Separate from AnimationTest because value-parameterised tests need the parameter interface in
// their fixture.
class ClipEventTest : public animtest::AnimWorld, public ::testing::WithParamInterface<EventCase> {};

TEST_P(ClipEventTest, FiresOncePerPass) {
    const EventCase& c = GetParam();
    AnimationClip clip("Evented", c.length, c.wrap);
    clip.addEvent(c.eventTime, "Hit");
    auto* o = world.createObject("Gun");
    auto* sink = o->addComponent<AnimEventSink>();
    auto* anim = o->addComponent<Animation>();
    anim->clip = library().add(clip);
    anim->play();
    frames(c.frames, c.dt);
    EXPECT_EQ(sink->count("Hit"), c.expected) << c.label;
}

// An event fires when a frame starts at or before it and ends after it. Looping for 20 * 0.125 =
// 2.5 s therefore fires the 0.5 event at 0.5 and 1.5 but not yet at 2.5, while the event at 0
// fires at 0, 1 and 2. The last row runs 1.2 s over a 0.25 s clip and fires at 0.1, 0.35, 0.6,
// 0.85 and 1.1. An event on the very end of a clip that does not loop still fires, and just once.
INSTANTIATE_TEST_SUITE_P(
    Clips, ClipEventTest,
    ::testing::Values(
        EventCase{"once, small steps", WrapMode::Once, 1.0f, 0.5f, 0.1, 20, 1},
        EventCase{"once, a frame jumps over the event", WrapMode::Once, 1.0f, 0.5f, 0.3, 5, 1},
        EventCase{"once, event at the start", WrapMode::Once, 1.0f, 0.0f, 0.1, 20, 1},
        EventCase{"once, event on the end", WrapMode::Once, 1.0f, 1.0f, 0.3, 10, 1},
        EventCase{"clamp forever, event on the end", WrapMode::ClampForever, 1.0f, 1.0f, 0.25, 12, 1},
        EventCase{"loop, each pass", WrapMode::Loop, 1.0f, 0.5f, 0.125, 20, 2},
        EventCase{"loop, event at the start of each pass", WrapMode::Loop, 1.0f, 0.0f, 0.125, 20, 3},
        EventCase{"loop, several passes in one frame", WrapMode::Loop, 0.25f, 0.1f, 0.3, 4, 5}),
    [](const auto& p) { return "Case" + std::to_string(p.index); });

// The JSON type of "arg" has to suit the operation's parameter: whole number, fraction, text, or
// none at all. The sink keeps arrival order, so the comparison also proves the events fire in time
// order.
TEST_F(AnimationTest, EventArgumentsReachTheOperation) {
    std::string error;
    ASSERT_TRUE(library().addClipJson("Args", R"({"length": 1, "events": [
        {"time": 0.1, "function": "Count", "arg": 3},
        {"time": 0.2, "function": "Amount", "arg": 0.5},
        {"time": 0.3, "function": "Say", "arg": "bang"},
        {"time": 0.4, "function": "Hit"}]})",
                                      &error))
        << error;
    auto* o = world.createObject("O");
    auto* sink = o->addComponent<AnimEventSink>();
    auto* anim = o->addComponent<Animation>();
    ASSERT_TRUE(anim->play("Args"));
    frames(10, 0.1);
    EXPECT_EQ(sink->got,
              (std::vector<std::string>{"Count:3", "Amount:" + std::to_string(0.5f), "Say:bang", "Hit"}));
}

TEST_F(AnimationTest, EventWithoutReceiverIsAnError) {
    AnimationClip clip("Orphan", 0.5f);
    clip.addEvent(0.1f, "NobodyListens");
    auto* anim = world.createObject("O")->addComponent<Animation>();
    anim->clip = library().add(clip);
    anim->play();
    // Cleared after play, so the count covers just the stepped frames. They reach 0.3 s and pass
    // the event at 0.1 once.
    log().clear();
    frames(3, 0.1);
    EXPECT_EQ(log().countContaining("NobodyListens"), 1u);
}

// A time to sample at, and the height the hand must have there under the given easing between keys
// at 0 and 2.
struct KeyCase {
    Ease ease;
    float at;
    float expectedY;
};

// Heights are 2 times the eased fraction. InOut at 0.25 gives 3 * 0.0625 - 2 * 0.015625 = 0.15625,
// In at 0.5 gives 0.25, Out at 0.5 gives 0.75, and Step stays on the first key until the next one
// is reached. The last case samples at 2 s, past the final key, and must hold that key's value.
TEST_F(AnimationTest, KeysMoveAChildWithEasing) {
    for (const KeyCase& c : {KeyCase{Ease::Linear, 0.5f, 1.0f}, KeyCase{Ease::Linear, 0.25f, 0.5f},
                             KeyCase{Ease::InOut, 0.25f, 2.0f * 0.15625f}, KeyCase{Ease::In, 0.5f, 0.5f},
                             KeyCase{Ease::Out, 0.5f, 1.5f}, KeyCase{Ease::Step, 0.9f, 0.0f},
                             KeyCase{Ease::Linear, 2.0f, 2.0f}}) {
        AnimationClip clip("Reach", 0, WrapMode::ClampForever);
        // The path is relative to the object that carries the Animation, so the hand is reached
        // through its parent. Easing is given for this track alone; the arm's rotation below stays
        // linear.
        clip.addPosition("Arm/Hand", {{0, {0, 0, 0}}, {1, {0, 2, 0}}}, c.ease);
        clip.addEulerRotation("Arm", {{0, {0, 0, 0}}, {1, {0, 90, 0}}});
        auto* root = world.createObject("Robot");
        auto* arm = world.createObject("Arm", root);
        auto* hand = world.createObject("Hand", arm);
        auto* anim = root->addComponent<Animation>();
        anim->clip = library().add(clip);
        anim->play();
        anim->setTime(c.at);
        // Applies the pose at the set time without stepping the world, so no frame time gets added
        // to it.
        anim->sample();
        EXPECT_NEAR(hand->localPosition().y, c.expectedY, 1e-4f)
            << static_cast<int>(c.ease) << " at " << c.at;
        // The min mirrors the clamp at the last key: the case at 2 s expects 90 degrees, not 180.
        EXPECT_NEAR(angle(arm->localRotation(), Quat::euler(0, 90 * std::min(c.at, 1.0f), 0)), 0.0f, 0.05f);
        EXPECT_EQ(root->localPosition(), Vec3::zero);  // only the named objects move
        world.destroy(root);
        world.step(0.01);
    }
}

TEST_F(AnimationTest, EulerKeysSpinAFullTurnAndQuaternionKeysSlerp) {
    AnimationClip clip("Spin", 1.0f, WrapMode::Loop);
    // Euler keys are blended as angles, so halfway is 180 degrees. As quaternions, 0 and 360 are
    // the same rotation and the fan would stand still. The empty path means the animated object
    // itself.
    clip.addEulerRotation("", {{0, {0, 0, 0}}, {1, {0, 360, 0}}});
    auto* o = world.createObject("Fan");
    auto* anim = o->addComponent<Animation>();
    anim->clip = library().add(clip);
    anim->play();
    anim->setTime(0.5f);
    anim->sample();
    EXPECT_NEAR(angle(o->localRotation(), Quat::euler(0, 180, 0)), 0.0f, 0.05f);

    AnimationClip q("Tilt", 1.0f);
    // Quaternion keys take the shortest arc at even speed, so half of a 90 degree tilt is 45.
    q.addRotation("", {{0, Quat::identity()}, {1, Quat::euler(90, 0, 0)}});
    anim->clip = library().add(q);
    anim->play();
    anim->setTime(0.5f);
    anim->sample();
    EXPECT_NEAR(angle(o->localRotation(), Quat::euler(45, 0, 0)), 0.0f, 0.05f);
}

TEST_F(AnimationTest, ClipPlayerStopsAfterOnceAndKeepsLooping) {
    AnimationClip once("Recoil", 0.5f, WrapMode::Once);
    once.addPosition("", {{0, {0, 0, 0}}, {0.5f, {0, 0, -1}}});
    AnimationClip loop("Bob", 0.4f, WrapMode::Loop);
    loop.addPosition("", {{0, {0, 0, 0}}, {0.4f, {0, 1, 0}}});
    auto* o = world.createObject("Gun");
    auto* anim = o->addComponent<Animation>();
    anim->clips = {library().add(once), library().add(loop)};
    EXPECT_FLOAT_EQ(anim->clipLength("Recoil"), 0.5f);
    EXPECT_FLOAT_EQ(anim->clipLength("Bob"), 0.4f);
    // An unknown clip name has length 0 and is not an error.
    EXPECT_FLOAT_EQ(anim->clipLength("Missing"), 0.0f);
    EXPECT_FALSE(anim->isPlaying());

    ASSERT_TRUE(anim->play("Recoil"));
    EXPECT_TRUE(anim->isPlaying("Recoil"));
    EXPECT_FALSE(anim->isPlaying("Bob"));
    // Four frames reach 0.4 s of the 0.5 s clip; the fifth reaches the end and stops it.
    frames(4, 0.1);
    EXPECT_TRUE(anim->isPlaying());
    frames(1, 0.1);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_NEAR(o->localPosition().z, -1.0f, 1e-5f);  // holds the last pose

    ASSERT_TRUE(anim->play("Bob"));
    // Three seconds is seven and a half passes of the 0.4 s loop, so it has wrapped many times and
    // must still be playing.
    frames(30, 0.1);
    EXPECT_TRUE(anim->isPlaying("Bob"));
    anim->stop();
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FALSE(anim->play("Missing"));
}

// Position x equals clip time here, because the keys run from 0 to 1 over one second. At speed 2 a
// 0.125 s frame moves it by 0.25.
TEST_F(AnimationTest, SpeedScalesAndReversesPlayback) {
    AnimationClip clip("Slide", 1.0f);
    clip.addPosition("", {{0, {0, 0, 0}}, {1, {1, 0, 0}}});
    auto* o = world.createObject("Door");
    auto* anim = o->addComponent<Animation>();
    anim->clip = library().add(clip);
    anim->speed = 2;
    anim->play();
    frames(2, 0.125);
    EXPECT_NEAR(o->localPosition().x, 0.5f, 1e-5f);
    anim->play();  // already playing: keeps its time
    frames(1, 0.125);
    EXPECT_NEAR(o->localPosition().x, 0.75f, 1e-5f);
    // Back to time 0 while still playing, so one frame at speed 2 gives 0.25.
    anim->rewind();
    frames(1, 0.125);
    EXPECT_NEAR(o->localPosition().x, 0.25f, 1e-5f);
    // Play on a running clip keeps its time, so the clip is stopped first to make the reversed
    // play begin at the end.
    anim->stop();
    anim->speed = -1;
    anim->play();  // backwards from the end
    frames(2, 0.125);
    EXPECT_NEAR(o->localPosition().x, 0.75f, 1e-5f);
    // Two frames back from 1 gave 0.75; eight more cover a full second, so playback runs past 0,
    // stops there and leaves the first pose.
    frames(8, 0.125);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_NEAR(o->localPosition().x, 0.0f, 1e-5f);
}

TEST_F(AnimationTest, CrossFadeBlendsThePoses) {
    AnimationClip a("Low", 1.0f, WrapMode::ClampForever);
    a.addPosition("", {{0, {0, 0, 0}}, {1, {0, 0, 0}}});
    AnimationClip b("High", 1.0f, WrapMode::ClampForever);
    b.addPosition("", {{0, {0, 2, 0}}, {1, {0, 2, 0}}});
    auto* o = world.createObject("O");
    auto* anim = o->addComponent<Animation>();
    anim->clips = {library().add(a), library().add(b)};
    anim->play("Low");
    frames(1, 0.1);
    ASSERT_TRUE(anim->crossFade("High", 0.5f));
    frames(2, 0.125);
    EXPECT_NEAR(o->localPosition().y, 1.0f, 1e-4f);
    frames(3, 0.125);
    EXPECT_NEAR(o->localPosition().y, 2.0f, 1e-4f);
    EXPECT_TRUE(anim->isPlaying("High"));
}

TEST_F(AnimationTest, ClipsAndControllersWithANumberNoDoubleHoldsAreRefused) {
    std::string error;
    // The JSON library reports a number too large for a double as out_of_range, a different
    // exception from its parse_error, yet the caller must see the same "malformed JSON" message.
    EXPECT_FALSE(library().addClipJson("Huge", R"({"length": 66666666e666666666})", &error));
    EXPECT_NE(error.find("malformed JSON"), std::string::npos) << error;
    // Emptied so that the first message cannot satisfy the second check.
    error.clear();
    EXPECT_FALSE(library().addControllerJson("Huge", R"({"layers": [1e999]})", &error));
    EXPECT_NE(error.find("malformed JSON"), std::string::npos) << error;
}

TEST_F(AnimationTest, PlaysAutomaticallyFromASceneFile) {
    // No length is declared, so the clip lasts until its last key at 1 s, and half a second of
    // play gives height 0.5.
    ASSERT_TRUE(library().addClipJson("Hover", R"({"wrap": "Loop", "tracks": [
        {"property": "position", "keys": [[0, [0, 0, 0]], [1, [0, 1, 0]]]}]})"));
    SceneLoader loader(world);
    auto r = loader.loadSceneText(
        R"({"objects": [{"name": "Drone", "components": [{"type": "Animation", "clip": "Hover"}]}]})",
        "test");
    ASSERT_TRUE(r.ok) << r.error;
    world.replaceScene(std::move(r.roots));
    auto* drone = world.findPath("Drone");
    ASSERT_NE(drone, nullptr);
    auto* anim = drone->getComponent<Animation>();
    EXPECT_EQ(anim->clip.name(), "Hover");
    // Already playing once the scene is in the world, before a single step and without a call to
    // play.
    EXPECT_TRUE(anim->isPlaying("Hover"));
    frames(4, 0.125);
    EXPECT_NEAR(drone->localPosition().y, 0.5f, 1e-4f);

    auto bad = loader.loadSceneText(
        R"({"objects": [{"name": "D", "components": [{"type": "Animation", "clip": "NoSuchClip"}]}]})",
        "test");
    EXPECT_FALSE(bad.ok);
    EXPECT_NE(bad.error.find("NoSuchClip"), std::string::npos);
}

// Clip JSON that must be refused, and a piece of text the error has to contain so that a content
// author can find the spot.
struct BadClip {
    const char* json;
    const char* mentions;
};

// Errors in lists carry the index, as in "keys[0]". Misspelled fields such as "lenght" are refused
// too, since ignoring them would silently give the clip a different length.
TEST(AnimationClipJson, MalformedClipsNameTheProblem) {
    for (const BadClip& c :
         {BadClip{R"({"tracks": [{"property": "colour", "keys": [[0, [0,0,0]]]}]})", "property"},
          BadClip{R"({"tracks": [{"property": "position", "keys": []}]})", "keys"},
          BadClip{R"({"tracks": [{"property": "position", "keys": [[0, [1, 2]]]}]})", "keys[0]"},
          BadClip{R"({"events": [{"time": 0.1}]})", "events[0]"},
          BadClip{R"({"events": [{"time": 0.1, "function": "F", "arg": [1]}]})", "events[0]"},
          BadClip{R"({"wrap": "Sometimes"})", "wrap"}, BadClip{R"({"lenght": 1})", "lenght"}}) {
        AnimationClip out;
        std::string error;
        EXPECT_FALSE(AnimationClip::fromJson(nlohmann::json::parse(c.json), "Bad", out, error)) << c.json;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

TEST(AnimationClipJson, LengthCoversKeysAndEventsUnlessDeclared) {
    AnimationClip out;
    std::string error;
    ASSERT_TRUE(AnimationClip::fromJson(
        nlohmann::json::parse(R"({"tracks": [{"property": "scale", "keys": [[0, 1], [0.75, 2]]}],
                                  "events": [{"time": 0.9, "function": "F"}]})"),
        "A", out, error))
        << error;
    // The last key is at 0.75 and the event at 0.9; the later of the two sets the length.
    EXPECT_FLOAT_EQ(out.length(), 0.9f);
    // A single number as a scale key stands for all three axes.
    EXPECT_EQ(out.tracks()[0].sampleVector(0.75f), (Vec3{2, 2, 2}));
    // A declared length is taken as it is, and the wrap name is accepted in lower case.
    ASSERT_TRUE(
        AnimationClip::fromJson(nlohmann::json::parse(R"({"length": 2, "wrap": "loop"})"), "B", out, error));
    EXPECT_FLOAT_EQ(out.length(), 2.0f);
    EXPECT_TRUE(out.looping());
}

}  // namespace
