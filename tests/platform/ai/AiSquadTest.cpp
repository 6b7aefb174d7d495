// AiSquadTest.cpp -- formations, shared targets, sides, bursts and projectile guns on live soldiers.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/nav/NavigationSystem.h"
#include "engine/scene/TemplateLibrary.h"
#include "platform/ai/AiBrain.h"
#include "platform/ai/AiBullet.h"
#include "platform/ai/AiGun.h"
#include "platform/ai/AiSquadLeader.h"
#include "platform/ai/AiSquadMember.h"
#include "platform/ai/AiTargetTracker.h"
#include "tests/platform/ai/AiTestSupport.h"

namespace {

using aitest::AiTestTarget;
using engine::Vec3;
using platform::ai::AiBrain;
using platform::ai::AiFormation;
using platform::ai::AiIdleBehaviour;
using platform::ai::AiSquadLeader;
using platform::ai::AiSquadMember;
using platform::ai::AiState;

// Puts live soldiers into the AiArena scene, steps the world and then reads formation slots, brain
// states, targets and shot counts to judge what they did. The world is prepared before the scene
// is loaded, and soldier() supplies bots that idle close to their starting point. Settings a copy
// needs at creation go into the template first; the rest are set on the spawned copy before the
// world is stepped, so they hold from its first frame.
class AiSquadTest : public aitest::ArenaFixture {
  protected:
    void SetUp() override {
        ArenaFixture::SetUp();
        loadArena("AiArena");
    }
    AiBrain* soldier(const std::string& templ, Vec3 at, float yaw) {
        auto* b = spawn(templ, at, yaw)->getComponent<AiBrain>();
        // A wander radius of 0.5 keeps an idle soldier near the place the test chose, so the
        // planned distances still hold when it meets its enemy.
        b->idleBehaviour = AiIdleBehaviour::Wander;
        b->wanderRadius = 0.5f;
        return b;
    }
};

TEST_F(AiSquadTest, FollowersHoldTheirFormationSlotsAroundAMovingLeader) {
    for (AiFormation formation : {AiFormation::Wedge, AiFormation::Line, AiFormation::Column}) {
        SCOPED_TRACE(static_cast<int>(formation));
        // The leader is a plain object (as the player would be) walked along +x by the test.
        auto* leaderObj = world.createObject("Leader");
        leaderObj->setPosition({-12, 0, -12});
        leaderObj->setEulerAngles({0, 90, 0});
        auto* leader = leaderObj->addComponent<AiSquadLeader>();
        leader->formation = formation;
        leader->spacing = 2.5f;
        std::vector<AiBrain*> members;
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* t = world.templates().get("Companion");
            ASSERT_NE(t, nullptr);
            // Members join at creation, so the leader goes in before the copy is switched on.
            t->getComponent<AiSquadMember>()->leader = leader;
            // The copies start at x -14, -13 and -12, two units or more from the leader, so they
            // have to walk to reach their slots.
            auto* o = world.instantiate(*t, Vec3{-14.0f + i, 0, -16}, engine::Quat::identity());
            members.push_back(o->getComponent<AiBrain>());
            // The template is shared by later copies, and this leader is destroyed at the end of
            // the pass, so the pointer must not stay behind in it.
            t->getComponent<AiSquadMember>()->leader = nullptr;
        }
        // Checked before any step: joining happens while the copy is being created.
        EXPECT_EQ(leader->memberCount(), 3u);
        for (int f = 0; f < 60 * 8; ++f) {
            // 480 frames of 2/60 units add up to 16, taking the leader from x = -12 to x = 4.
            leaderObj->setPosition(leaderObj->position() + Vec3{2.0f / 60.0f, 0, 0});
            world.step(kFrame);
        }
        // The leader now stands still, which gives the followers time to close the lag they built
        // up while it moved.
        run(3);
        for (auto* m : members) {
            const int slot = m->getComponent<AiSquadMember>()->slot();
            EXPECT_LT(engine::distance(m->gameObject()->position(), leader->slotPosition(slot)), 1.6f)
                << "slot " << slot;
        }
        // One world serves the three formations, so a pass removes its own squad and runs a few
        // frames before the next leader appears.
        for (auto* m : members) world.destroy(m->gameObject());
        world.destroy(leaderObj);
        run(0.1);
    }
}

TEST_F(AiSquadTest, AMemberThatSeesAnEnemyAlertsTheSquad) {
    auto* leaderBrain = soldier("SoldierAssault", {-12, 0, -14}, 0);
    auto* leader = leaderBrain->gameObject()->addComponent<AiSquadLeader>();
    engine::GameObject* t = world.templates().get("SoldierPistol");
    // Set on the template, so both copies below idle by wandering instead of going to look for the
    // enemy themselves.
    t->getComponent<AiBrain>()->idleBehaviour = AiIdleBehaviour::Wander;
    std::vector<AiBrain*> squad;
    for (int i = 0; i < 2; ++i) {
        auto* o = world.instantiate(*t, Vec3{-16.0f + 2 * i, 0, -16}, engine::Quat::euler(0, 180, 0));
        auto* member = o->addComponent<AiSquadMember>();
        member->leader = leader;
        // Switching it off and on again joins the squad now that it has a leader.
        member->setEnabled(false);
        member->setEnabled(true);
        squad.push_back(o->getComponent<AiBrain>());
    }
    // An enemy in front of the leader only; the members face away from it.
    makePlayer({-12, 0, -2});
    run(1.5);
    EXPECT_EQ(leaderBrain->state(), AiState::Combat);
    for (auto* m : squad) {
        EXPECT_EQ(m->state(), AiState::Combat);
        // Combat alone is not enough: the alert must also give the member a target it could not
        // see for itself.
        EXPECT_NE(m->tracker()->target(), nullptr);
    }
}

TEST_F(AiSquadTest, CompanionsFightEnemiesAndNeverTheirOwnSide) {
    engine::GameObject* player = makePlayer({12, 0, -14});
    AiBrain* companion = soldier("Companion", {14, 0, -12}, 0);
    AiBrain* enemy = soldier("SoldierAssault", {14, 0, 6}, 180);
    // With the enemy's gun off, only the companion can shoot, so damage on the player could come
    // from nowhere else.
    enemy->gun()->setEnabled(false);
    run(8);
    EXPECT_EQ(companion->tracker()->target(), enemy->gameObject());
    EXPECT_GT(companion->gun()->shotsFired(), 0u);
    EXPECT_EQ(player->getComponent<AiTestTarget>()->damageCount, 0);
}

TEST_F(AiSquadTest, BrainFiresInBurstsOfItsDifficultysLength) {
    makePlayer({12, 0, 6});
    AiBrain* b = soldier("SoldierAssault", {12, 0, -6}, 0);
    b->difficulty.burstLength = 4;
    b->difficulty.burstPause = 0.5f;
    // At 20 shots a second the shots of a burst are about 0.05 s apart, far below the 0.5 s pause.
    // The large magazine keeps reloads from adding gaps of their own: eight seconds at this rate
    // need about 160 rounds.
    b->gun()->fireRate = 20;
    b->gun()->magazineSize = 1000;
    b->useCover = false;
    std::vector<double> shotTimes;
    std::uint64_t last = 0;
    for (int f = 0; f < 60 * 8; ++f) {
        world.step(kFrame);
        // Adds one entry per new shot, so two shots in the same step get the same time and stay in
        // one group.
        for (std::uint64_t s = last; s < b->gun()->shotsFired(); ++s)
            shotTimes.push_back(world.clock().time());
        last = b->gun()->shotsFired();
    }
    // Twelve shots are enough for three bursts of four, and the grouping below counts on a first
    // shot being there.
    ASSERT_GE(shotTimes.size(), 12u);
    // Group shots by the gaps between them: every full group is one burst.
    std::vector<int> groups{1};
    for (std::size_t i = 1; i < shotTimes.size(); ++i) {
        // 0.3 s lies between the shot gap and the burst pause. Times 1.00, 1.05, 1.10, 1.15 and
        // 1.80 give the groups 4 and 1.
        if (shotTimes[i] - shotTimes[i - 1] > 0.3)
            groups.push_back(1);
        else
            ++groups.back();
    }
    groups.pop_back();  // the last may be cut off by the end of the run
    // A burst may be shorter than four but not longer; at least two must reach the full length.
    for (int g : groups) EXPECT_LE(g, 4);
    int full = 0;
    for (int g : groups) full += g == 4 ? 1 : 0;
    EXPECT_GE(full, 2);
}

TEST_F(AiSquadTest, GunWithABulletTemplateFiresProjectilesThatDeliverTheShooterIndex) {
    engine::GameObject* player = makePlayer({12, 0, 6});
    AiBrain* b = soldier("TeamBBot", {12, 0, -6}, 0);
    auto built = std::make_unique<engine::GameObject>("AiTestBullet");
    built->addComponent<platform::ai::AiBullet>();
    // The library takes ownership of the built object, so the gun is given the pointer that add()
    // returns.
    engine::GameObject* bulletTemplate = world.templates().add("AiTestBullet", std::move(built));
    b->gun()->instantHit = false;
    b->gun()->bulletTemplate = bulletTemplate;
    b->gun()->bulletSpeed = 60;
    // The first slot is off and the second on, so the recorded index must be 6, not 1.
    b->gun()->shooter = {false, 1, true, 6};
    run(6);
    auto* rec = player->getComponent<AiTestTarget>();
    ASSERT_GT(rec->damageCount, 0);
    // Guards the two reads below: the index message has to come before the damage it belongs to.
    ASSERT_GE(rec->received.size(), 2u);
    EXPECT_EQ(rec->received[0], "Record 6");
    // rfind from position 0 tests for a prefix, which leaves the damage amount open.
    EXPECT_EQ(rec->received[1].rfind("Damage ", 0), 0u);
    EXPECT_EQ(b->gun()->hitsLanded(), 0u) << "projectiles strike on their own, not through the gun";
}

}  // namespace
