// PlayerCompanionsTest.cpp -- ladder climbing through the ladder trigger, squad hand-over and companion labels.
#include <gtest/gtest.h>

#include "tests/game/player/PlayerTestSupport.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/player/LadderTrigger.h"
#include "game/player/PlayerCompanionHandlerScript.h"
#include "game/player/SquadMemberSetter.h"
#include "platform/ai/AiSquadLeader.h"
#include "platform/ai/AiSquadMember.h"

namespace {

using engine::Vec3;
using player_test::kFrame;
using player_test::PlayerFixture;

// Checks ladder climbing, the squad hand-over and the companion label, each in a small world built
// on the spot. The ladder tests share one route: the player walks forward into a trigger volume,
// hops to leave the ground, and from then on the vertical axis moves them up or down. mount()
// leaves that axis pushed forward, and the tests that follow it rely on this. The squad and label
// tests set references by hand, step a frame where the work waits for one, and look at the result.
class LadderTest : public PlayerFixture {
protected:
    // A ladder 6 m tall against a wall, its climbing volume 1.3 m to 1.9 m ahead of the player's start.
    game::LadderTrigger* ladder() {
        // The wall's near face is at z 2.1, just behind the volume's far side at 1.9, and like the
        // volume it reaches from the floor to a height of 6.
        box("Wall", {0, 3, 2.2f}, {1, 6, 0.2f});
        auto* o = world.createObject("Ladder");
        o->setPosition({0, 3, 1.6f});
        auto* b = o->addComponent<engine::BoxCollider>();
        b->size = {1, 6, 0.6f};
        b->isTrigger = true;
        physics().syncTransforms();
        return o->addComponent<game::LadderTrigger>();
    }
    // Walks up to the ladder and hops onto it: on the ground the player walks, even inside the volume.
    void mount(game::playercontroller* pc) {
        settle();
        // The axis stays at 1 after this helper returns, so the player goes on climbing in the
        // caller.
        input().setAxis("Vertical", 1);
        // Caps the walk at 128 frames, so a player who never reaches the ladder fails the
        // assertion below instead of looping forever.
        int guard = 0;
        while (!pc->climbladder && guard++ < 128) frames(1);
        ASSERT_TRUE(pc->climbladder);
        EXPECT_FALSE(yaw->climbing) << "not climbing while standing";
        // Lifts the jump delay, which could otherwise swallow the tap.
        pc->nextjump = 0;
        input().tap("Jump");
        frames(16);
    }
};

TEST_F(LadderTest, PushingForwardClimbsFacingTheRungs) {
    floor();
    ladder();
    // Starts 0.3 to the side of the ladder, so the check on x at the end shows a real pull towards
    // its line.
    auto* pc = makePlayer({0.3f, 0, 0});
    mount(pc);
    // A failed ASSERT inside mount() only leaves that helper, so the state is asserted again here.
    ASSERT_TRUE(pc->climbladder);
    const float y0 = player->position().y;
    // Looking aside does not turn the player away from the rungs.
    input().addAxisDelta("Mouse X", 5);
    frames(64);
    EXPECT_NEAR(player->position().y - y0, 2.0f, 0.25f) << "climbing speed 2";
    EXPECT_TRUE(yaw->climbing);
    EXPECT_FALSE(pc->crouching);
    // Climbing does not count as time in the air, so a long climb cannot build up towards fall
    // damage.
    EXPECT_FLOAT_EQ(pc->airTime, 0);
    EXPECT_NEAR(player->forward().z, 1, 1e-3f) << "turned to face the ladder";
    EXPECT_NEAR(player->position().x, 0, 0.05f) << "pulled onto the ladder's line";
}

TEST_F(LadderTest, LettingGoHangsAndPullingBackClimbsDownToTheGround) {
    floor();
    ladder();
    auto* pc = makePlayer();
    mount(pc);
    frames(64);
    input().setAxis("Vertical", 0);
    // Measured after the axis is released, so the 32 frames that follow should show no movement
    // either way.
    const float y = player->position().y;
    frames(32);
    EXPECT_NEAR(player->position().y, y, 0.01f) << "no gravity on the ladder";
    input().setAxis("Vertical", -1);
    // Three seconds at a speed of 2 would cover about 6, far more than the one second of climbing
    // before it, so the player is sure to reach the ground.
    frames(64 * 3);
    EXPECT_TRUE(player->getComponent<engine::CharacterController>()->isGrounded());
    EXPECT_FALSE(yaw->climbing);
}

TEST_F(LadderTest, ClimbingPastTheTopLeavesTheLadder) {
    floor();
    ladder();
    auto* pc = makePlayer();
    mount(pc);
    // Eight seconds at most; climbing 6 at a speed of 2 needs about three.
    int guard = 0;
    while (pc->climbladder && guard++ < 64 * 8) frames(1);
    EXPECT_FALSE(pc->climbladder);
    // Height is checked as well, because falling off near the bottom would also clear climbladder.
    EXPECT_GT(player->position().y, 4.0f);
}

TEST_F(PlayerFixture, CrouchingPlayerCannotClimb) {
    floor();
    auto* pc = makePlayer();
    // Set before settling, so the frames that follow work out canclimb from the crouched posture.
    pc->crouching = true;
    settle();
    EXPECT_FALSE(pc->canclimb);
}

TEST(SquadMemberSetterTest, HandsTheAuthoredFollowersToTheirLeader) {
    engine::World world;
    auto* captain = world.createObject("Captain")->addComponent<platform::ai::AiSquadLeader>();
    auto* a = world.createObject("A")->addComponent<platform::ai::AiSquadMember>();
    auto* b = world.createObject("B")->addComponent<platform::ai::AiSquadMember>();
    auto* setter = world.createObject("Squad")->addComponent<game::SquadMemberSetter>();
    setter->captain = captain;
    // The null entry must be passed over: the leader ends up with two members, not three.
    setter->squadMembers = {a, b, nullptr};
    // The hand-over happens while the world steps, not when the fields are assigned.
    world.step(engine::kDefaultFrameTime);
    EXPECT_EQ(captain->memberCount(), 2u);
    EXPECT_EQ(a->leader.get(), captain);
    EXPECT_EQ(b->leader.get(), captain);
}

TEST(SquadMemberSetterTest, WithoutACaptainNothingHappens) {
    engine::World world;
    auto* a = world.createObject("A")->addComponent<platform::ai::AiSquadMember>();
    // No captain is set, so the member must come through the step without a leader.
    world.createObject("Squad")->addComponent<game::SquadMemberSetter>()->squadMembers = {a};
    world.step(engine::kDefaultFrameTime);
    EXPECT_FALSE(a->leader);
}

TEST(PlayerCompanionHandlerTest, LabelTakesNameAndFlag) {
    engine::World world;
    auto* bot = world.createObject("Companion");
    auto* handler = bot->addComponent<game::PlayerCompanionHandlerScript>();
    auto* name = world.createObject("Name", bot)->addComponent<engine::Text>();
    auto* flag = world.createObject("Flag", bot)->addComponent<engine::Image>();
    handler->companionName = name;
    handler->companionFlag = flag;
    handler->ToSetCompanionName("Rex");
    handler->ToSetCompanionFlag("flag_pk");
    EXPECT_EQ(name->text(), "Rex");
    EXPECT_EQ(flag->picture, "flag_pk");
    // Through the operation names, as the spawning code reaches it.
    bot->sendMessage("ToSetCompanionName", std::string("Ada"));
    EXPECT_EQ(name->text(), "Ada");
    world.destroy(bot);
    // The lookup below comes after a step, by which time the destroyed companion must be gone.
    world.step(engine::kDefaultFrameTime);
    EXPECT_EQ(world.findPath("Companion"), nullptr);
}

TEST(PlayerCompanionHandlerTest, MissingLabelPartsAreSkipped) {
    engine::World world;
    auto* handler = world.createObject("Companion")->addComponent<game::PlayerCompanionHandlerScript>();
    // Cleared after the handler is created, so only the two setter calls can leave a line.
    engine::log().clear();
    handler->ToSetCompanionName("Rex");
    handler->ToSetCompanionFlag("flag_pk");
    EXPECT_TRUE(engine::log().lines().empty()) << "a label without parts is quietly left alone";
    // Parts given later take the next name and flag.
    auto* name = world.createObject("Name")->addComponent<engine::Text>();
    handler->companionName = name;
    handler->ToSetCompanionName("Ada");
    // The flag image is still missing here; the name must be set all the same, as the two parts
    // are independent.
    handler->ToSetCompanionFlag("flag_de");
    EXPECT_EQ(name->text(), "Ada");
}

}  // namespace
