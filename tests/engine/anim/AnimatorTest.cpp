// AnimatorTest.cpp -- the state machine: transitions on each kind of condition, exit times, any-state,
// crossfades, damped parameters, events and real-time running.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/anim/AnimTestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"

using namespace engine;
using animtest::AnimEventSink;

namespace {

// Drives an Animator through a five-state controller and checks its state, pose, parameters and
// events. The fixture builds the controller and its clips, adds them to the library and attaches
// the result to one object. Most transitions are exercised by scripts: lists of small actions that
// one parameterised test carries out in order on a fresh fixture. The remaining tests cover
// progress, damping, clocks, disabling, messages and controllers read from JSON. Clips hold a
// constant height per state, so the object's y shows which states are being blended.
constexpr double kDt = 0.0625;  // exact in binary, so sums of frames land on the times the cases name

// A clip holding the object at height y, so the pose tells which state is showing.
AnimationClip heightClip(std::string name, float y, float length, WrapMode wrap) {
    AnimationClip c(std::move(name), length, wrap);
    // Two equal keys keep the height constant for the whole length, so time within the clip never
    // affects y.
    c.addPosition("", {{0, {0, y, 0}}, {length, {0, y, 0}}});
    return c;
}

class AnimatorTest : public animtest::AnimWorld {
  protected:
    void SetUp() override {
        AnimatorController c("Soldier");
        c.addBool("Walk");
        c.addFloat("Speed");
        c.addTrigger("Jump");
        c.addInt("Level");
        c.addBool("Stop");
        AnimationClip idle = heightClip("Idle", 0, 1, WrapMode::Loop);
        // Placed in the middle of the pass, away from the loop boundary, for the test that counts
        // events.
        idle.addEvent(0.5f, "Hit");
        // The first state added is the one the machine starts in.
        c.addState("Idle", library().add(idle));
        c.addState("Walk", library().add(heightClip("Walk", 1, 1, WrapMode::Loop)));
        c.addState("Run", library().add(heightClip("Run", 2, 1, WrapMode::Loop)));
        c.addState("Jump", library().add(heightClip("Jump", 3, 0.5f, WrapMode::Once)));
        c.addState("Patrol", library().add(heightClip("Patrol", 4, 1, WrapMode::Loop)));
        // Adding a transition returns an error text, empty on success, so a mistake in this setup
        // is reported here and not as a puzzling failure in a later script.
        auto ok = [](const std::string& e) { EXPECT_EQ(e, ""); };
        // A fade of 0.25 s is four frames of kDt; the frame that starts it adds no progress, so a
        // script needs five frames to arrive.
        ok(c.addTransition("Idle", "Walk", {AnimatorCondition::isTrue("Walk")}, {.duration = 0.25f}));
        ok(c.addTransition("Walk", "Idle", {AnimatorCondition::isFalse("Walk")}, {.duration = 0.25f}));
        ok(c.addTransition("Walk", "Run", {AnimatorCondition::greater("Speed", 0.5f)}, {.duration = 0}));
        ok(c.addTransition("Run", "Walk", {AnimatorCondition::less("Speed", 0.5f)}, {.duration = 0}));
        ok(c.addTransition("Idle", "Run", {AnimatorCondition::equals("Level", 3)}, {.duration = 0}));
        // Applies from whichever state is current, and its trigger is reset when the transition is
        // taken.
        ok(c.addAnyStateTransition("Jump", {AnimatorCondition::trigger("Jump")}, {.duration = 0.125f}));
        // Without conditions the exit time alone decides: 1.0 means the end of the 0.5 s clip,
        // eight frames in.
        ok(c.addTransition("Jump", "Idle", {}, {.duration = 0, .exitTime = 1.0f}));
        // Both must hold: Stop is set and the clip passes the middle of a pass.
        ok(c.addTransition("Patrol", "Idle", {AnimatorCondition::isTrue("Stop")},
                           {.duration = 0, .exitTime = 0.5f}));
        // The controller is finished before it is moved into the library; from here on the fixture
        // holds it as const.
        controller = library().add(std::move(c));
        object = world.createObject("Soldier");
        sink = object->addComponent<AnimEventSink>();
        animator = object->addComponent<Animator>();
        animator->setController(controller);
    }
    std::shared_ptr<const AnimatorController> controller;
    GameObject* object = nullptr;
    AnimEventSink* sink = nullptr;
    Animator* animator = nullptr;
};

// One step of a scripted case.
struct Act {
    // Value carries whatever the kind needs: a bool as 0 or 1, an int, a frame count or an
    // expected number. It is a float, so the integers used here must be small enough to be held
    // exactly.
    enum Kind { Bool, Float, Int, Trigger, Play, Frames, Expect, ExpectNorm, ExpectHeight, ExpectParam } kind;
    const char* name = "";
    float value = 0;
    bool inTransition = false;
};
Act setBool(const char* n, bool v) {
    return {Act::Bool, n, v ? 1.0f : 0.0f};
}
Act setFloat(const char* n, float v) {
    return {Act::Float, n, v};
}
Act setInt(const char* n, int v) {
    return {Act::Int, n, static_cast<float>(v)};
}
Act trigger(const char* n) {
    return {Act::Trigger, n};
}
Act play(const char* n) {
    return {Act::Play, n};
}
Act frames(int n) {
    return {Act::Frames, "", static_cast<float>(n)};
}
// Unless told otherwise this also demands that no transition is running, so a plain expect proves
// that a fade has finished.
Act expect(const char* state, bool inTransition = false) {
    return {Act::Expect, state, 0, inTransition};
}
Act expectNorm(float v) {
    return {Act::ExpectNorm, "", v};
}
Act expectHeight(float y) {
    return {Act::ExpectHeight, "", y};
}
// A trigger is read back through getBool: true while it waits, false once a transition has used
// it.
Act expectTrigger(const char* n, bool set) {
    return {Act::ExpectParam, n, set ? 1.0f : 0.0f};
}

// The acts run in order on one animator, so each expectation depends on all the steps before it.
struct Script {
    const char* label;
    std::vector<Act> acts;
};

class AnimatorScriptTest : public AnimatorTest, public ::testing::WithParamInterface<Script> {};

TEST_P(AnimatorScriptTest, Runs) {
    const Script& s = GetParam();
    int step = 0;
    for (const Act& a : s.acts) {
        // Adds the script's label and step number to a failure, because all the scripts share the
        // same few check lines.
        SCOPED_TRACE(std::string(s.label) + ", step " + std::to_string(step++));
        switch (a.kind) {
            case Act::Bool:
                animator->setBool(a.name, a.value != 0);
                break;
            case Act::Float:
                animator->setFloat(a.name, a.value);
                break;
            case Act::Int:
                animator->setInteger(a.name, static_cast<int>(a.value));
                break;
            case Act::Trigger:
                animator->setTrigger(a.name);
                break;
            case Act::Play:
                ASSERT_TRUE(animator->play(a.name));
                break;
            case Act::Frames:
                // Calls the fixture's stepper, which takes a frame length, and not the free
                // function of the same name that builds an Act.
                this->frames(static_cast<int>(a.value), kDt);
                break;
            case Act::Expect:
                // During a transition the current state is still the one being left. Names come
                // back with the layer in front, while isInState accepts them with or without it.
                EXPECT_EQ(animator->currentStateName(), std::string("Base Layer.") + a.name);
                EXPECT_TRUE(animator->isInState(std::string("Base Layer.") + a.name));
                EXPECT_TRUE(animator->isInState(a.name));
                EXPECT_EQ(animator->isInTransition(), a.inTransition);
                break;
            case Act::ExpectNorm:
                EXPECT_NEAR(animator->normalizedTime(), a.value, 1e-4f);
                break;
            case Act::ExpectHeight:
                EXPECT_NEAR(object->localPosition().y, a.value, 1e-4f);
                break;
            case Act::ExpectParam:
                EXPECT_EQ(animator->getBool(a.name), a.value != 0);
                break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Transitions, AnimatorScriptTest,
    ::testing::Values(
        Script{"starts in the default state",
               {expect("Idle"), frames(2), expect("Idle"), expectNorm(0.125f)}},
        Script{
            "a bool starts a timed crossfade",
            {setBool("Walk", true), frames(1), expect("Idle", true), frames(1), expectHeight(0.25f),
             frames(2), expect("Idle", true), frames(1), expect("Walk"), expectHeight(1), expectNorm(0.25f)}},
        Script{"a false bool goes back",
               {setBool("Walk", true), frames(5), expect("Walk"), setBool("Walk", false), frames(1),
                expect("Walk", true), frames(4), expect("Idle")}},
        Script{"float above and below a threshold",
               {setBool("Walk", true), frames(5), setFloat("Speed", 0.4f), frames(1), expect("Walk"),
                setFloat("Speed", 1), frames(1), expect("Run"), expectHeight(2), setFloat("Speed", 0.2f),
                frames(1), expect("Walk")}},
        Script{"an int equal to a value",
               {setInt("Level", 2), frames(1), expect("Idle"), setInt("Level", 3), frames(1), expect("Run")}},
        Script{"a trigger goes through any state, is used up, and the exit time returns",
               {trigger("Jump"), frames(1), expect("Idle", true), expectTrigger("Jump", false), frames(2),
                expect("Jump"), frames(5), expect("Jump"), expectNorm(0.875f), frames(1), expect("Idle"),
                expectHeight(0)}},
        Script{"any state does not restart the state it leads to",
               {trigger("Jump"), frames(3), expect("Jump"), trigger("Jump"), frames(1), expect("Jump"),
                expectTrigger("Jump", true)}},
        Script{
            "an exit time below one is tested in every pass",
            {play("Patrol"), frames(10), expect("Patrol"), setBool("Stop", true), frames(4), expect("Patrol"),
             frames(9), expect("Patrol"), expectNorm(1.4375f), frames(1), expect("Idle")}},
        Script{"play jumps at once", {play("Patrol"), expect("Patrol"), frames(1), expectHeight(4)}}),
    [](const auto& p) { return "Script" + std::to_string(p.index); });

// The first frame starts the fade at progress 0. Two more add 0.125 s of 0.25, so progress and
// height are both a half. Two more finish it, after which the next state is empty and progress
// reads 0 again.
TEST_F(AnimatorTest, TransitionReportsItsDestinationAndProgress) {
    EXPECT_EQ(animator->nextStateName(), "");
    animator->setBool("Walk", true);
    frames(1, kDt);
    EXPECT_EQ(animator->nextStateName(), "Base Layer.Walk");
    EXPECT_FLOAT_EQ(animator->transitionProgress(), 0.0f);
    frames(2, kDt);
    EXPECT_FLOAT_EQ(animator->transitionProgress(), 0.5f);
    EXPECT_NEAR(object->localPosition().y, 0.5f, 1e-5f);
    frames(2, kDt);
    EXPECT_EQ(animator->nextStateName(), "");
    EXPECT_FLOAT_EQ(animator->transitionProgress(), 0.0f);
}

TEST_F(AnimatorTest, DampedFloatConvergesWithoutOvershoot) {
    for (float damp : {0.05f, 0.2f, 0.5f}) {
        // Without damping arguments the value is set at once, which gives the next damping time a
        // fresh start.
        animator->setFloat("Speed", 0);
        float previous = 0;
        for (int i = 0; i < 120; ++i) {
            // The damping moves on by the time passed in this call; the world is not stepped in
            // this test.
            animator->setFloat("Speed", 1, damp, 1.0f / 60.0f);
            const float v = animator->getFloat("Speed");
            EXPECT_GE(v, previous);
            EXPECT_LE(v, 1.0f);
            if (i == 0) {
                // The first call must not jump most of the way, or the damping would have no
                // visible effect.
                EXPECT_LT(v, 0.5f) << damp;
            }
            previous = v;
        }
        // 120 calls make 2 s. With 0.5 damping, a plain exponential with that time constant would
        // still be about 0.018 short, outside this tolerance, so the value has to settle faster
        // than that.
        EXPECT_NEAR(previous, 1.0f, 0.01f) << damp;
    }
}

TEST_F(AnimatorTest, StateClipEventsFireOncePerPass) {
    // The events at 0.5 and 1.5 have fired. The one at 2.5 lies exactly on the end of the last
    // frame and waits for the next.
    frames(40, kDt);  // 2.5 s of a 1 s loop with an event at 0.5
    EXPECT_EQ(sink->count("Hit"), 2);
    frames(1, 0.3);  // 2.8: no pass boundary crossed
    EXPECT_EQ(sink->count("Hit"), 3);
}

TEST_F(AnimatorTest, UnscaledTimeRunsWhilePaused) {
    // With time scale 0 the frames still run but bring no game time, so the state stays at 0 until
    // the animator is switched to unscaled time.
    world.clock().setTimeScale(0);
    frames(4, kDt);
    EXPECT_NEAR(animator->normalizedTime(), 0.0f, 1e-6f);
    animator->unscaledTime = true;
    frames(4, kDt);
    EXPECT_NEAR(animator->normalizedTime(), 0.25f, 1e-5f);
}

TEST_F(AnimatorTest, SpeedMultipliesTime) {
    animator->speed = 2;
    frames(4, kDt);
    EXPECT_NEAR(animator->normalizedTime(), 0.5f, 1e-5f);
}

// Switching the object off resets both the state and the parameters unless keepStateOnDisable is
// set, so one flag decides both checks.
TEST_F(AnimatorTest, SwitchingOffAndOnStartsOverUnlessKept) {
    for (bool keep : {false, true}) {
        animator->keepStateOnDisable = keep;
        animator->setBool("Walk", true);
        // Five frames complete the fade to Walk; the sixth is a spare.
        frames(6, kDt);
        ASSERT_TRUE(animator->isInState("Walk"));
        object->setActive(false);
        object->setActive(true);
        EXPECT_EQ(animator->isInState("Walk"), keep);
        EXPECT_EQ(animator->getBool("Walk"), keep);
        // Puts the animator back in Idle with Walk off, so that the second pass starts like the
        // first.
        animator->play("Idle");
        animator->setBool("Walk", false);
    }
}

TEST_F(AnimatorTest, UnknownParameterWarnsOnceAndReadsZero) {
    log().clear();
    // Set twice on purpose: the warning is given once per name, so a call made in each frame does
    // not flood the log.
    animator->setBool("Crouch", true);
    animator->setBool("Crouch", true);
    EXPECT_FALSE(animator->getBool("Crouch"));
    EXPECT_EQ(animator->getFloat("Walk"), 0.0f);  // a bool is not a float
    EXPECT_EQ(log().countContaining("\"Crouch\""), 1u);
}

TEST_F(AnimatorTest, MessagesDriveTheMachine) {
    // The message name picks the Animator's operation and the value becomes its argument. One
    // frame starts the transition and two cover its 0.125 s fade.
    object->sendMessage("SetTrigger", Value("Jump"));
    frames(3, kDt);
    EXPECT_TRUE(animator->isInState("Jump"));
}

TEST_F(AnimatorTest, ControllerFromJson) {
    std::string error;
    // The clips named here, Idle and Walk, are the ones SetUp put in the library. Rate starts at 2
    // and serves as the speed of Opened.
    ASSERT_TRUE(library().addControllerJson("Door", R"({
        "parameters": [{"name": "Open", "type": "bool"}, {"name": "Rate", "type": "float", "default": 2}],
        "states": [{"name": "Closed", "clip": "Idle"}, {"name": "Opened", "clip": "Walk", "speedParameter": "Rate"}],
        "defaultState": "Closed",
        "transitions": [{"from": "Closed", "to": "Opened", "duration": 0,
                         "conditions": [{"parameter": "Open", "mode": "If"}]},
                        {"from": "Any State", "to": "Closed", "duration": 0,
                         "conditions": [{"parameter": "Open", "mode": "IfNot"}]}]})",
                                            &error))
        << error;
    auto* door = world.createObject("Door")->addComponent<Animator>();
    door->setController(library().controller("Door"));
    door->setBool("Open", true);
    frames(1, kDt);
    EXPECT_TRUE(door->isInState("Base Layer.Opened"));
    // The frame before this switched the state at time 0, so two frames at double rate give 2 *
    // 0.0625 * 2 = 0.25.
    frames(2, kDt);
    EXPECT_NEAR(door->normalizedTime(), 0.25f, 1e-5f);  // speed parameter doubles the rate
    door->setBool("Open", false);
    frames(1, kDt);
    EXPECT_TRUE(door->isInState("Closed"));

    // Controller JSON that must be refused, with the text the error has to contain.
    struct Bad {
        const char* json;
        const char* mentions;
    };
    // A transition needs a condition or an exit time: with neither it is refused, and
    // "hasExitTime": false cancels the given 0.5, so that case counts as having neither. "If" asks
    // for a truth value and cannot test a float. Unknown clips, states and parameters are named in
    // the error, and so are misspelled fields.
    for (const Bad& b :
         {Bad{R"({"states": []})", "states"},
          Bad{R"({"states": [{"name": "A", "clip": "NoClip"}]})", "NoClip"},
          Bad{R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "conditions": []}]})",
              "\"B\""},
          Bad{R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A",
                  "conditions": [{"parameter": "X"}]}]})",
              "\"X\""},
          Bad{R"({"parameters": [{"name": "F", "type": "float"}], "states": [{"name": "A"}],
                  "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "F", "mode": "If"}]}]})",
              "float"},
          Bad{R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})", "condition"},
          Bad{R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "exitTime": 0.5,
                  "hasExitTime": false}]})",
              "condition"},
          Bad{R"({"states": [{"name": "A", "clipp": "Idle"}]})", "clipp"},
          Bad{R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "exitime": 1}]})",
              "exitime"}}) {
        std::string why;
        EXPECT_FALSE(library().addControllerJson("Bad", b.json, &why)) << b.json;
        EXPECT_NE(why.find(b.mentions), std::string::npos) << why;
    }
}

}  // namespace
