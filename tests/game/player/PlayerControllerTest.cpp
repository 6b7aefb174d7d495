// PlayerControllerTest.cpp -- walking, running, crouching, jumping, falls, hit points and death of the player.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "tests/game/player/PlayerTestSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/hud/UIManagerScript.h"

namespace {

using engine::Vec3;
using player_test::kFrame;
using player_test::PlayerFixture;

// Runs the player controller and its look scripts frame by frame, feeding scripted input and
// reading back position, velocity, flags, sounds and log lines. Most tests lay a floor, make a
// player, settle it on the ground and only then press anything, so the landing does not mix with
// what is measured. Frames last 1/64 second, so 64 of them are one second, and distances can be
// read as speeds. Tables of named cases cover the variants of one behaviour, and regeneration is
// switched off where exact hit points matter.
engine::Vec3 flat(engine::Vec3 v) { return {v.x, 0, v.z}; }

// Supplies the suffix of each parameterized test. GoogleTest accepts only letters, digits and
// underscores there and requires the names within a suite to be unique.
template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& p) {
    return p.param.name;
}

// ---- walking ------------------------------------------------------------------------------------------------

struct WalkCase {
    const char* name;
    // The view's turn about the vertical axis. With 180 the player's right is world -x, which is
    // why strafing right in that case expects {-1, 0, 0}.
    float yawDegrees;
    float h;
    float v;
    Vec3 direction;  // expected world direction of travel
};

class WalkTest : public PlayerFixture, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(WalkTest, StickMovesAtNormalSpeedRelativeToTheView) {
    const WalkCase c = GetParam();
    floor();
    auto* pc = makePlayer();
    // Turned before settling, so the stick is already read relative to the new view when input
    // starts.
    player->setRotation(engine::Quat::euler(0, c.yawDegrees, 0));
    settle();
    const Vec3 before = player->position();
    input().setAxis("Horizontal", c.h);
    input().setAxis("Vertical", c.v);
    frames(64);
    const Vec3 moved = flat(player->position() - before);
    // One second at speed 4. For the diagonal case an unnormalized stick would give about 5.7.
    EXPECT_NEAR(moved.length(), 4.0f, 0.1f);
    EXPECT_NEAR(dot(moved.normalized(), c.direction), 1.0f, 1e-3f);
    EXPECT_FLOAT_EQ(pc->speed, 4.0f);
    EXPECT_FALSE(pc->running);
}

INSTANTIATE_TEST_SUITE_P(Directions, WalkTest,
                         ::testing::Values(WalkCase{"Forward", 0, 0, 1, {0, 0, 1}},
                                           WalkCase{"Back", 0, 0, -1, {0, 0, -1}},
                                           WalkCase{"Right", 0, 1, 0, {1, 0, 0}},
                                           WalkCase{"Left", 0, -1, 0, {-1, 0, 0}},
                                           WalkCase{"DiagonalIsNotFaster", 0, 1, 1, Vec3{1, 0, 1}.normalized()},
                                           WalkCase{"TurnedRight", 90, 0, 1, {1, 0, 0}},
                                           WalkCase{"TurnedAroundStrafing", 180, 1, 0, {-1, 0, 0}}),
                         caseName<WalkCase>);

TEST_F(PlayerFixture, WithoutInputResponseThePlayerStandsStill) {
    floor();
    auto* pc = makePlayer();
    settle();
    // Switched off only after landing, so the player is at rest and any movement would come from
    // the stick.
    pc->respondstoInput = false;
    const Vec3 before = player->position();
    input().setAxis("Vertical", 1);
    frames(32);
    EXPECT_NEAR(flat(player->position() - before).length(), 0, 1e-4f);
}

// ---- running --------------------------------------------------------------------------------------------

TEST_F(PlayerFixture, RunningFromStandstillStartsAtWalkingSpeedThenRunsForward) {
    floor();
    auto* pc = makePlayer();
    settle();
    auto* cc = player->getComponent<engine::CharacterController>();
    // The stick pulled back does not matter: running always goes forward.
    input().setAxis("Vertical", -1);
    input().press("Run1");
    // The first frame still moves at walking speed, and `running` becomes true on the second, so
    // the two frames are checked separately.
    frames(1);
    EXPECT_FALSE(pc->running);
    // Positive although the stick is at -1, which shows the run direction overriding the stick
    // from the first frame.
    EXPECT_NEAR(cc->velocity().z, 4.0f, 0.05f);
    frames(1);
    EXPECT_TRUE(pc->running);
    EXPECT_FLOAT_EQ(pc->speed, 8.0f);
    EXPECT_NEAR(cc->velocity().z, 8.0f, 0.05f);
    const Vec3 before = player->position();
    frames(64);
    EXPECT_NEAR(player->position().z - before.z, 8.0f, 0.1f);
    input().release("Run1");
    frames(2);
    EXPECT_FALSE(pc->running);
}

struct SpeedCase {
    const char* name;
    bool crouched;
    bool run;
    float speed;
};

class GroundSpeedTest : public PlayerFixture, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(GroundSpeedTest, SpeedFollowsRunAndCrouch) {
    const SpeedCase c = GetParam();
    floor();
    auto* pc = makePlayer();
    pc->crouching = c.crouched;
    settle();
    input().setAxis("Vertical", 1);
    if (c.run) input().press("Run1");
    frames(16);
    EXPECT_FLOAT_EQ(pc->speed, c.speed);
    EXPECT_NEAR(player->getComponent<engine::CharacterController>()->velocity().z, c.speed, 0.05f);
    // Crouching blocks both running and climbing, so both flags must be the opposite of the
    // posture.
    EXPECT_EQ(pc->canrun, !c.crouched);
    EXPECT_EQ(pc->canclimb, !c.crouched);
}

INSTANTIATE_TEST_SUITE_P(Gaits, GroundSpeedTest,
                         ::testing::Values(SpeedCase{"Walk", false, false, 4}, SpeedCase{"Run", false, true, 8},
                                           SpeedCase{"Crouch", true, false, 1},
                                           SpeedCase{"CrouchedCannotRun", true, true, 1}),
                         caseName<SpeedCase>);

// ---- crouching ------------------------------------------------------------------------------------------

enum class Action { Crouch, Jump };

struct CrouchCase {
    const char* name;
    // The posture before the tap; when it equals crouchedAfter, the toggle is expected to be
    // refused.
    bool startCrouched;
    float ceiling;  // height of the ceiling's underside above the floor; 0 for open sky
    Action action;
    bool crouchedAfter;
};

class CrouchTest : public PlayerFixture, public ::testing::WithParamInterface<CrouchCase> {};

// The room check applies in both directions. Under a ceiling at 2.15 a standing player of height 2
// fits, yet crouching is still refused, and at 1.5 a crouched player may not stand up. A jump
// while crouched asks to stand, so it passes through the same check.
TEST_P(CrouchTest, TogglesOnlyWithHeadRoom) {
    const CrouchCase c = GetParam();
    floor();
    // The box is 0.5 thick and centred 0.25 above the wanted height, so its underside lies exactly
    // at c.ceiling.
    if (c.ceiling > 0) box("Ceiling", {0, c.ceiling + 0.25f, 0}, {10, 0.5f, 10});
    auto* pc = makePlayer();
    pc->crouching = c.startCrouched;
    settle();
    // Opens the jump timer, so the jump cases are decided by head room and not by the delay.
    pc->nextjump = 0;
    engine::log().clear();
    input().tap(c.action == Action::Crouch ? "Crouch" : "Jump");
    frames(2);
    EXPECT_EQ(pc->crouching, c.crouchedAfter);
    const bool toggled = c.startCrouched != c.crouchedAfter;
    // One log line per change of posture and none for a refused one, which also catches a double
    // toggle within the two frames.
    EXPECT_EQ(engine::log().countContaining("Crouching : ----------- "), toggled ? 1u : 0u);
    // Once back on the ground the capsule and the camera follow the posture.
    frames(64);
    auto* cc = player->getComponent<engine::CharacterController>();
    // The capsule's centre is half its height in both postures, so its base stays at the player's
    // feet when the height changes.
    const float height = c.crouchedAfter ? 1.0f : 2.0f;
    EXPECT_FLOAT_EQ(cc->height, height);
    EXPECT_FLOAT_EQ(cc->center.y, height / 2);
    // The camera moves towards its new height over several frames, hence the wait above and the
    // small tolerance.
    EXPECT_NEAR(camera->localPosition().y, c.crouchedAfter ? 0.9f : 1.75f, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CrouchTest,
    ::testing::Values(CrouchCase{"CrouchInTheOpen", false, 0, Action::Crouch, true},
                      CrouchCase{"StandInTheOpen", true, 0, Action::Crouch, false},
                      CrouchCase{"LowCeilingBlocksCrouching", false, 2.15f, Action::Crouch, false},
                      CrouchCase{"LowCeilingKeepsCrouched", true, 1.5f, Action::Crouch, true},
                      CrouchCase{"JumpStandsUpWithRoom", true, 0, Action::Jump, false},
                      CrouchCase{"JumpUnderLowCeilingStaysCrouched", true, 1.5f, Action::Jump, true}),
    caseName<CrouchCase>);

TEST_F(PlayerFixture, CrouchLogNamesTheNewPosture) {
    floor();
    auto* pc = makePlayer();
    settle();
    engine::log().clear();
    // Two calls under open sky: the first crouches and logs True, the second stands up again and
    // logs False.
    pc->crouchcheck();
    pc->crouchcheck();
    EXPECT_EQ(engine::log().countExact("Crouching : ----------- True"), 1u);
    EXPECT_EQ(engine::log().countExact("Crouching : ----------- False"), 1u);
}

// ---- jumping --------------------------------------------------------------------------------------------

class JumpTimingTest : public PlayerFixture {
protected:
    // Holds "Jump" and records the game time of every takeoff, and when each jump became allowed: a full
    // interval after the last airborne frame before it.
    void holdJump(game::playercontroller* pc, int wanted, double seconds) {
        auto* cc = player->getComponent<engine::CharacterController>();
        input().press("Jump");
        // Negative means that no airborne frame has been seen yet.
        double lastAirborneFrame = -1;
        bool groundedBefore = cc->isGrounded();
        // Stops at whichever comes first, the wanted number of takeoffs or the time limit, so a
        // missing jump shows up as a short list.
        for (int i = 0; i < static_cast<int>(seconds * 64) && static_cast<int>(takeoffs.size()) < wanted; ++i) {
            world.step(kFrame);
            const double now = world.clock().time();
            // A frame that began off the ground counts as airborne even if it ends in a landing,
            // so the landing frame itself restarts the wait.
            if (!groundedBefore) lastAirborneFrame = now;
            // Only the jump frame itself gives exactly the jump speed; gravity changes it every airborne frame.
            if (pc->moveDirection.y == pc->jumpHeight) {
                takeoffs.push_back(now);
                // Without any earlier airborne frame the jump is bound only by the start delay of
                // 1.2 seconds; otherwise by the interval counted from the last airborne frame.
                allowedFrom.push_back(lastAirborneFrame < 0 ? 1.2 : lastAirborneFrame + pc->jumpinterval);
            }
            // Updated last, because the test above needs the state in which the frame began.
            groundedBefore = cc->isGrounded();
        }
    }
    std::vector<double> takeoffs;
    // Runs parallel to `takeoffs`: entry i is the earliest time at which takeoff i was allowed.
    std::vector<double> allowedFrom;
};

TEST_F(JumpTimingTest, NoJumpBeforeTheStartDelayOnAPlayerStandingFromTheStart) {
    floor();
    // Placed slightly above the floor, so that the downward move of 0.1 below makes contact.
    auto* pc = makePlayer({0, 0.02f, 0});
    // Already standing when the first frame runs, so no airborne frame restarts the jump timer.
    player->getComponent<engine::CharacterController>()->move({0, -0.1f, 0});
    // Keeps a downward push for the first frame, so the player remains on the ground.
    pc->moveDirection.y = -1;
    holdJump(pc, 1, 2);
    ASSERT_EQ(takeoffs.size(), 1u);
    EXPECT_GT(takeoffs[0], 1.2);
    // The jump can only happen on a frame, so it may come up to one frame after the delay ends;
    // the tiny extra absorbs rounding.
    EXPECT_LE(takeoffs[0], 1.2 + kFrame + 1e-9);
}

TEST_F(JumpTimingTest, EachJumpWaitsAFullIntervalAfterLanding) {
    floor();
    auto* pc = makePlayer();
    holdJump(pc, 3, 8);
    ASSERT_EQ(takeoffs.size(), 3u);
    for (std::size_t i = 0; i < takeoffs.size(); ++i) {
        EXPECT_GT(takeoffs[i], allowedFrom[i] - 1e-6) << i;
        // The same one-frame window: later than this would mean that a held button missed its
        // first chance.
        EXPECT_LE(takeoffs[i], allowedFrom[i] + kFrame + 1e-6) << i;
        if (i > 0) {
            // From takeoff to takeoff there is the flight as well as the wait after landing.
            EXPECT_GT(takeoffs[i] - takeoffs[i - 1], 1.5) << i;
        }
    }
}

TEST_F(PlayerFixture, JumpRisesAndComesBackDown) {
    floor();
    auto* pc = makePlayer();
    settle();
    pc->nextjump = 0;
    const float ground = player->position().y;
    input().tap("Jump");
    float highest = ground;
    for (int i = 0; i < 64; ++i) {
        world.step(kFrame);
        // Sampled every frame, since the top of so short a jump falls between the start and the
        // end of the second.
        highest = std::max(highest, player->position().y);
    }
    // v^2 / 2g with 2 m/s and 20 m/s^2: ten centimetres.
    EXPECT_NEAR(highest - ground, 0.1f, 0.03f);
    auto* cc = player->getComponent<engine::CharacterController>();
    EXPECT_TRUE(cc->isGrounded());
    // The capsule may rest up to its skin width above the floor, so the resting height can differ
    // a little from before the jump.
    EXPECT_NEAR(player->position().y, ground, cc->skinWidth + 0.01f);
}

// ---- falls ------------------------------------------------------------------------------------------------

struct FallCase {
    const char* name;
    float airTime;  // seconds in the air when the player lands
    float falldamage;
    float damage;
};

class FallDamageTest : public PlayerFixture, public ::testing::WithParamInterface<FallCase> {};

// Above two seconds the loss is air time times falldamage times two: 2.5 * 10 * 2 = 50, and 3 * 4
// * 2 = 24. At exactly 2.0 nothing is lost, while one frame more gives 2.015625 * 20 = 40.3125.
TEST_P(FallDamageTest, LandingHurtsOnlyAboveTheThreshold) {
    const FallCase c = GetParam();
    floor();
    auto* pc = makePlayer({0, 0.05f, 0});
    // With regeneration on, the landing frame could win back part of the loss and spoil the exact
    // comparison.
    pc->regen = 0;
    pc->falldamage = c.falldamage;
    // The landing frame is an airborne frame: it adds its own frame time before touching down.
    pc->airTime = c.airTime - static_cast<float>(kFrame);
    // At this speed one frame covers about 0.16, more than the 0.05 gap, so the single step below
    // is the landing.
    pc->moveDirection.y = -10;
    frames(1);
    ASSERT_TRUE(player->getComponent<engine::CharacterController>()->isGrounded());
    EXPECT_FLOAT_EQ(pc->hitpoints, 1000 - c.damage);
}

INSTANTIATE_TEST_SUITE_P(Thresholds, FallDamageTest,
                         ::testing::Values(FallCase{"TwoAndAHalfSeconds", 2.5f, 10, 50},
                                           FallCase{"ExactlyTwoSecondsIsFree", 2.0f, 10, 0},
                                           FallCase{"JustOverTwoSeconds", 2.0f + 1.0f / 64, 10, 40.3125f},
                                           FallCase{"ShortDrop", 0.5f, 10, 0},
                                           FallCase{"OtherFactor", 3.0f, 4, 24}),
                         caseName<FallCase>);

TEST_F(PlayerFixture, ALongRealFallCostsAirTimeTimesFactorTwice) {
    floor();
    auto* pc = makePlayer({0, 60, 0});
    // Off as before; the comparison at the end allows only a thousandth of a point.
    pc->regen = 0;
    pc->falldamage = 10;
    auto* cc = player->getComponent<engine::CharacterController>();
    // Ten seconds at most, in case the floor is missed.
    int guard = 0;
    while (!cc->isGrounded() && guard++ < 64 * 10) frames(1);
    ASSERT_TRUE(cc->isGrounded());
    // Falling 60 at 20 per second squared takes sqrt(2 * 60 / 20), about 2.45 seconds. The loop
    // stops on the landing frame, when airTime still holds the length of the fall.
    EXPECT_GT(pc->airTime, 2.3f);
    EXPECT_LT(pc->airTime, 2.6f);
    EXPECT_NEAR(pc->hitpoints, 1000 - pc->airTime * 10 * 2, 1e-3f);
}

// ---- hit points ---------------------------------------------------------------------------------------------

struct HealthCase {
    float hitpoints;
    const char* shown;
};

class HealthDisplayTest : public PlayerFixture, public ::testing::WithParamInterface<HealthCase> {};

// The ties show the rule: 985 is 98.5 and goes down to 98, 995 is 99.5 and goes up to 100, 25
// gives 2 and 15 gives 2 as well. A live player with 5 points is therefore shown as 0.
TEST_P(HealthDisplayTest, ShowsTenthsRoundedHalfToEven) {
    const HealthCase c = GetParam();
    floor();
    auto* pc = makePlayer();
    // Regeneration would raise any value below the maximum before it is displayed.
    pc->regen = 0;
    auto* text = world.createObject("HealthText")->addComponent<engine::Text>();
    auto* bar = world.createObject("HealthBar")->addComponent<engine::Image>();
    pc->healthtext = text;
    pc->healthBar = bar;
    settle();
    pc->hitpoints = c.hitpoints;
    frames(1);
    EXPECT_EQ(text->text(), c.shown);
    // The bar uses the unrounded value, so at 995 it stands at 0.995 while the text already reads
    // 100.
    EXPECT_FLOAT_EQ(bar->fillAmount(), c.hitpoints / 1000);
}

INSTANTIATE_TEST_SUITE_P(Values, HealthDisplayTest,
                         ::testing::Values(HealthCase{1000, "100"}, HealthCase{995, "100"}, HealthCase{985, "98"},
                                           HealthCase{994, "99"}, HealthCase{996, "100"}, HealthCase{25, "2"},
                                           HealthCase{15, "2"}, HealthCase{5, "0"}, HealthCase{0.5f, "0"}));

TEST_F(PlayerFixture, RegenerationIsNotCappedAtTheMaximum) {
    floor();
    auto* pc = makePlayer();
    settle();
    pc->hitpoints = 999.5f;
    frames(1);
    // One frame adds 100 / 64 = 1.5625 in full, taking 999.5 to 1001.0625 instead of stopping at
    // 1000.
    EXPECT_FLOAT_EQ(pc->hitpoints, 999.5f + 100.0f / 64);
    frames(1);
    EXPECT_FLOAT_EQ(pc->hitpoints, 999.5f + 100.0f / 64) << "no regeneration at or above the maximum";
}

TEST_F(PlayerFixture, DamageMessageFromAHitZoneLowersHitPoints) {
    floor();
    auto* pc = makePlayer();
    pc->regen = 0;
    // A child of the player without a handler of its own, so the message has to travel up to the
    // controller.
    auto* zone = world.createObject("Chest", player);
    settle();
    zone->sendMessage("Damage", 30.0f, engine::MessageScope::Upwards, true);
    EXPECT_FLOAT_EQ(pc->hitpoints, 970);
}

class HurtSoundTest : public PlayerFixture {
protected:
    // Clips are told apart by name or by pointer, so each call returns a new object.
    std::shared_ptr<const engine::AudioClip> clip(const char* name) {
        return std::make_shared<engine::AudioClip>(name, 0.2f);
    }
};

TEST_F(HurtSoundTest, NeverPlaysTheSameClipTwiceInARow) {
    floor();
    auto* pc = makePlayer();
    pc->regen = 0;
    pc->hurtsounds = {clip("Ouch1"), clip("Ouch2"), clip("Ouch3")};
    // This source exists but stays idle, since a playing step source would silence the hurt sound.
    pc->myAudioSource = player->addComponent<engine::AudioSource>();
    pc->myAudioSource->playOnAwake = false;
    pc->myAudioSource2 = player->addComponent<engine::AudioSource>();
    pc->myAudioSource2->playOnAwake = false;
    settle();
    const engine::AudioClip* previous = nullptr;
    for (int i = 0; i < 30; ++i) {
        pc->Damage(1);
        const auto& shots = pc->myAudioSource2->oneShots();
        // Asserted because back() on an empty list is undefined.
        ASSERT_FALSE(shots.empty());
        const engine::AudioClip* played = shots.back().clip.get();
        EXPECT_NE(played, previous);
        // The clip just played is moved to the front, and the next draw does not take the front
        // entry, so a repeat is impossible as long as there are other clips.
        EXPECT_EQ(pc->hurtsounds[0].get(), played) << "the clip just played waits out the next draw";
        EXPECT_GE(pc->myAudioSource2->pitch, 0.9f);
        EXPECT_LE(pc->myAudioSource2->pitch, 1.0f);
        previous = played;
    }
    // Thirty hits of one point each, so every call cost hit points whichever clip it chose.
    EXPECT_FLOAT_EQ(pc->hitpoints, 970);
}

TEST_F(HurtSoundTest, DamageWhileTheStepLoopPlaysIsSilent) {
    floor();
    auto* pc = makePlayer();
    pc->regen = 0;
    pc->hurtsounds = {clip("Ouch1"), clip("Ouch2")};
    pc->myAudioSource = player->addComponent<engine::AudioSource>();
    pc->myAudioSource2 = player->addComponent<engine::AudioSource>();
    pc->myAudioSource2->playOnAwake = false;
    settle();
    pc->myAudioSource->clip = clip("Steps");
    pc->myAudioSource->loop = true;
    // Started by hand after settling, because frames in which the player stands still pause the
    // step loop.
    pc->myAudioSource->play();
    const std::size_t before = pc->myAudioSource2->oneShots().size();
    pc->Damage(100);
    EXPECT_EQ(pc->myAudioSource2->oneShots().size(), before);
    // Only the sound is suppressed; the damage of 100 still counts.
    EXPECT_FLOAT_EQ(pc->hitpoints, 900);
}

struct StepCase {
    const char* name;
    bool crouched;
    bool run;
    // The run case leaves this at 0, since running goes forward without the stick.
    float stick;
    const char* loop;  // nullptr: the step source stays quiet
};

class StepSoundTest : public HurtSoundTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(StepSoundTest, LoopFollowsTheGait) {
    const StepCase c = GetParam();
    floor();
    auto* pc = makePlayer();
    pc->walkloop = clip("Walk");
    pc->runloop = clip("Run");
    pc->crouchloop = clip("Crouch");
    pc->myAudioSource = player->addComponent<engine::AudioSource>();
    pc->myAudioSource->playOnAwake = false;
    // Posture is set before settling, so the loop is chosen from a steady gait once the stick
    // moves.
    pc->crouching = c.crouched;
    settle();
    input().setAxis("Vertical", c.stick);
    if (c.run) input().press("Run1");
    frames(16);
    if (c.loop) {
        // Checked before the clip's name is read, because no loop may have been assigned.
        ASSERT_NE(pc->myAudioSource->clip.get(), nullptr);
        EXPECT_EQ(pc->myAudioSource->clip->name(), c.loop);
        EXPECT_TRUE(pc->myAudioSource->isPlaying());
        EXPECT_TRUE(pc->myAudioSource->loop);
    } else {
        EXPECT_FALSE(pc->myAudioSource->isPlaying());
    }
    // Stopping pauses the loop.
    input().setAxis("Vertical", 0);
    input().release("Run1");
    // The loop stops within these frames rather than on the very frame the input is let go.
    frames(32);
    EXPECT_FALSE(pc->myAudioSource->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Gaits, StepSoundTest,
                         ::testing::Values(StepCase{"Walk", false, false, 1, "Walk"},
                                           StepCase{"Run", false, true, 0, "Run"},
                                           StepCase{"Crouch", true, false, 1, "Crouch"},
                                           StepCase{"Still", false, false, 0, nullptr}),
                         caseName<StepCase>);

TEST_F(HurtSoundTest, LeavingTheGroundAndLandingPlayTheirClips) {
    floor();
    auto* pc = makePlayer();
    pc->jumpclip = clip("Jump");
    pc->landclip = clip("Land");
    pc->myAudioSource = player->addComponent<engine::AudioSource>();
    pc->myAudioSource->playOnAwake = false;
    pc->myAudioSource2 = player->addComponent<engine::AudioSource>();
    pc->myAudioSource2->playOnAwake = false;
    settle();
    world.advanceGameSeconds(1.0, kFrame);
    pc->nextjump = 0;
    // Counts the one-shots of `name` a source has started so far.
    auto played = [](const engine::AudioSource* a, const std::string& name) {
        return std::count_if(a->oneShots().begin(), a->oneShots().end(),
                             [&](const auto& shot) { return shot.clip->name() == name; });
    };
    // Settling from the spawn point may already have played these clips, so the test compares with
    // counts taken now instead of expecting exactly one.
    const auto jumpsOnSteps = played(pc->myAudioSource, "Jump");
    const auto jumpsOnOneShot = played(pc->myAudioSource2, "Jump");
    const auto landings = played(pc->myAudioSource, "Land");
    input().tap("Jump");
    // Two frames cover both sounds: the jump itself, and then the controller noticing that the
    // ground is gone.
    frames(2);
    EXPECT_EQ(played(pc->myAudioSource, "Jump"), jumpsOnSteps + 1) << "the jump itself, on the step source";
    EXPECT_EQ(played(pc->myAudioSource2, "Jump"), jumpsOnOneShot + 1) << "leaving the ground";
    // At 2 up and a gravity of 20 the flight lasts about 0.2 seconds, some 13 frames, so the
    // landing falls well inside this wait.
    frames(32);
    EXPECT_EQ(played(pc->myAudioSource, "Land"), landings + 1);
}

// ---- death ------------------------------------------------------------------------------------------------

struct DeathCase {
    const char* name;
    int mode;  // -1: no stats holder in the level
    // Selects the expected outcome; only mode 1 takes the team death match path, and a level
    // without a holder behaves like a mission.
    bool tdm;
};

class DeathTest : public PlayerFixture, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(DeathTest, EachModeEndsThePlayerItsOwnWay) {
    const DeathCase c = GetParam();
    floor();
    if (c.mode >= 0) world.createObject("Holder")->addComponent<game::MMStatsHolder>()->selectedMode = c.mode;
    auto* solo = world.createObject("SoloCorpse");
    solo->setTag("SoloCorpse");
    // Both originals are parked far from the player, so a copy at the player's position cannot be
    // mistaken for one of them.
    solo->setPosition({50, 0, 50});
    auto* tdmCorpse = world.createObject("TdmCorpse");
    tdmCorpse->setTag("TdmCorpse");
    tdmCorpse->setPosition({-50, 0, -50});
    game::UIManagerScript::Insatnce = nullptr;
    auto* controls = world.createObject("TdmControls");
    world.createObject("HUD")->addComponent<game::UIManagerScript>()->TDMPlayerUI = {controls};
    auto* pc = makePlayer({3, 0, 4});
    pc->Deadplayer = solo;
    pc->TDM_Deadplayer = tdmCorpse;
    // A plain pointer would dangle once the player is destroyed; this reference turns false
    // instead, so both outcomes can be tested.
    engine::Ref<game::playercontroller> ref(pc);
    settle();
    // Saved before death, because in the solo modes the player object no longer exists afterwards.
    const Vec3 at = player->position();
    engine::log().clear();

    // Set directly rather than through Damage, so that the next frame does nothing but notice the
    // value.
    pc->hitpoints = -1;
    frames(1);

    EXPECT_EQ(engine::log().countExact(c.tdm ? "TDM Die!" : "Solo Die!"), 1u);
    EXPECT_EQ(engine::log().countExact(c.tdm ? "Solo Die!" : "TDM Die!"), 0u);
    const auto copies = world.findAllWithTag(c.tdm ? "TdmCorpse" : "SoloCorpse");
    // The original and one copy. The assertion guards the access to the second entry below, which
    // is the copy.
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_NEAR((copies[1]->position() - at).length(), 0, 1e-4f);
    EXPECT_EQ(world.findAllWithTag(c.tdm ? "SoloCorpse" : "TdmCorpse").size(), 1u);
    EXPECT_EQ(controls->activeSelf(), !c.tdm) << "the team death match controls go with the player";
    // The HUD belongs to this test's world, so the static must not keep pointing to it.
    game::UIManagerScript::Insatnce = nullptr;
    if (c.tdm) {
        ASSERT_TRUE(ref);
        EXPECT_FALSE(player->activeSelf()) << "switched off, waiting for the respawn";
        // Had regeneration run first, -1 + 1.5625 would have lifted the player above zero.
        EXPECT_FLOAT_EQ(pc->hitpoints, -1) << "death comes before regeneration";
    } else {
        EXPECT_FALSE(ref) << "the player object is removed";
        EXPECT_EQ(world.findPath("Player"), nullptr);
    }
    // Further frames show that neither the switched-off nor the removed player dies a second time.
    frames(8);
    EXPECT_EQ(engine::log().countContaining("Die!"), 1u) << "one death only";
}

INSTANTIATE_TEST_SUITE_P(Modes, DeathTest,
                         ::testing::Values(DeathCase{"Mission", 0, false}, DeathCase{"TeamDeathMatch", 1, true},
                                           DeathCase{"FreeForAll", 2, false}, DeathCase{"NoHolder", -1, false}),
                         caseName<DeathCase>);

// ---- look ---------------------------------------------------------------------------------------------------

struct LookCase {
    const char* name;
    float mouseX;
    float mouseY;
    bool aim;
    float yawDegrees;    // where the body settles
    float pitchDegrees;  // where the camera settles, upward positive
};

class LookTest : public PlayerFixture, public ::testing::WithParamInterface<LookCase> {};

TEST_P(LookTest, LookPadTurnsBodyAndTiltsCamera) {
    const LookCase c = GetParam();
    floor();
    makePlayer();
    settle();
    if (c.aim) input().press("Aim");
    input().addAxisDelta("Mouse X", c.mouseX);
    input().addAxisDelta("Mouse Y", c.mouseY);
    // The pad movement is applied in this one frame, in which the sensitivity is also chosen from
    // the aim button.
    frames(1);
    EXPECT_FLOAT_EQ(yaw->sensitivityX, c.aim ? 2.0f : 6.0f);
    EXPECT_FLOAT_EQ(look->sensitivityY, c.aim ? 2.0f : 6.0f);
    EXPECT_FLOAT_EQ(look->idleSway, c.aim ? 0.0f : 0.01f);
    // Two seconds without input let the smoothed turn reach its final angle.
    frames(128);
    const Vec3 f = player->forward();
    // Yaw measured from world +z towards +x, the direction the player faces at the start.
    EXPECT_NEAR(std::atan2(f.x, f.z) * engine::kRad2Deg, c.yawDegrees, 0.05f);
    const Vec3 view = camera->forward();
    // Idle sway keeps the camera moving by a degree or so.
    EXPECT_NEAR(std::asin(view.y) * engine::kRad2Deg, c.pitchDegrees, c.aim ? 0.05f : 1.5f);
}

// The angle is pad movement times sensitivity: 5 * 6 = 30, or -5 * 2 = -10 while aiming. The last
// case would reach 50 * 2 = 100 and is held at 70.
INSTANTIATE_TEST_SUITE_P(Inputs, LookTest,
                         ::testing::Values(LookCase{"TurnRight", 5, 0, false, 30, 0},
                                           LookCase{"TurnLeftAiming", -5, 0, true, -10, 0},
                                           LookCase{"TiltUp", 0, 3, true, 0, 6},
                                           LookCase{"TiltDown", 0, -2, false, 0, -12},
                                           LookCase{"TiltClampsAtSeventy", 0, 50, true, 0, 70}),
                         caseName<LookCase>);

TEST_F(PlayerFixture, PausedHudFreezesTheLook) {
    floor();
    makePlayer();
    auto* hud = world.createObject("HUD")->addComponent<game::UIManagerScript>();
    // Body and camera scripts each have their own HUD reference, so both must be set for the pause
    // to stop both axes.
    yaw->UIM = hud;
    look->UIM = hud;
    settle();
    hud->isGamePause = true;
    input().addAxisDelta("Mouse X", 5);
    input().addAxisDelta("Mouse Y", 5);
    frames(8);
    EXPECT_FLOAT_EQ(yaw->rotationX, 0);
    EXPECT_NEAR(player->forward().z, 1, 1e-5f);
    game::UIManagerScript::Insatnce = nullptr;
}

TEST_F(PlayerFixture, SavedSensitivityInNormalSensDrivesTheTurn) {
    floor();
    makePlayer();
    settle();
    yaw->normalSens = 3;
    input().addAxisDelta("Mouse X", 4);
    frames(1);
    // 4 * 3 = 12; the usual sensitivity of 6 would have given 24.
    EXPECT_FLOAT_EQ(yaw->rotationX, 12);
}

TEST_F(PlayerFixture, CameraKickBuildsToTheLimitThenRecovers) {
    floor();
    makePlayer();
    settle();
    input().press("Aim");  // no idle sway while aiming, so the angle is the kick alone
    // Discards any angle left over from settling, when idle sway was still on.
    look->rotationY = 0;
    look->offsetY = 1;
    look->maxKickback = 3;
    // Recovery per frame is 1/64, so the expected angles are 1, 1.984, 2.969, 3.953 and 3.938.
    // After three frames the total is still just under the limit of 3, so a fourth kick is added;
    // only then does the build-up end and recovery alone remain.
    constexpr float r = 1.0f / 64;  // resetSpeed 1 over one frame
    const float expected[] = {1, 2 - r, 3 - 2 * r, 4 - 3 * r, 4 - 4 * r};
    for (float e : expected) {
        frames(1);
        EXPECT_NEAR(look->rotationY, e, 1e-4f);
    }
    EXPECT_FLOAT_EQ(look->offsetY, 0) << "the limit stops the build-up";
    // Recovering a little under 4 at 1 per second takes about four seconds, so five are enough.
    frames(64 * 5);
    EXPECT_FLOAT_EQ(look->totalOffsetY, 0);
    EXPECT_NEAR(look->rotationY, 0, 0.02f);
}

TEST_F(PlayerFixture, KickRecoveryWaitsForTheDelay) {
    floor();
    makePlayer();
    settle();
    look->totalOffsetY = 1;
    look->maxKickback = 3;  // under the limit, so the delay is not cut short
    look->resetDelay = 0.25f;
    input().press("Aim");
    // Sixteen frames are exactly the 0.25 second delay, and the total must be untouched up to that
    // point.
    frames(16);
    EXPECT_FLOAT_EQ(look->totalOffsetY, 1);
    frames(16);
    EXPECT_LT(look->totalOffsetY, 1);
}

TEST_F(PlayerFixture, SidewaysKickRecoversFromEitherSide) {
    floor();
    makePlayer();
    settle();
    yaw->rotationX = 0;
    // The total records the kick still to be taken back, and its sign gives the side it went to.
    yaw->totalOffsetX = -0.5f;
    frames(1);
    // A negative total is taken back the other way.
    EXPECT_NEAR(yaw->rotationX, 1.0f / 64, 1e-6f);
    EXPECT_FLOAT_EQ(yaw->totalOffsetX, 0);
}

TEST_F(PlayerFixture, SidewaysKickStaysWithinItsLimit) {
    floor();
    makePlayer();
    settle();
    yaw->offsetX = 0.5f;
    yaw->maxKickback = 2;
    for (int i = 0; i < 64; ++i) {
        frames(1);
        EXPECT_GE(yaw->totalOffsetX, 0);
        // A kick of 0.5 may still be added while the total is just below the limit of 2, so it can
        // overshoot by less than one kick.
        EXPECT_LT(yaw->totalOffsetX, 2 + 0.5f);
        // The kick may change sides, so only its size is compared.
        EXPECT_FLOAT_EQ(std::fabs(yaw->offsetX), 0.5f);
    }
}

TEST_F(PlayerFixture, ToSetRunDoesNothing) {
    floor();
    auto* pc = makePlayer();
    settle();
    // Read after settling, so that the comparison is with the controller's own current speed.
    const float speed = pc->speed;
    pc->ToSetRun(1);
    EXPECT_FLOAT_EQ(pc->speed, speed);
    EXPECT_TRUE(pc->canrun);
}

}  // namespace
