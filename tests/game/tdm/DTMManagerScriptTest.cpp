// DTMManagerScriptTest.cpp -- rosters, team totals and the kill limit, the lead cues, and the timed respawns of
// bots, companions and the player.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/game/tdm/TeamMatchRig.h"

namespace {

using tdmtest::TeamMatchRig;

// Checks the invariant the rest of the suite leans on: a member's playerID equals its index in the
// roster. Index 1 of team A belongs to the player, which is why no companion template exists
// there.
TEST(DTMManagerScriptTest, RostersFollowTheMenusOrderWithThePlayerAtIndexOne) {
    TeamMatchRig rig;
    rig.start();
    // Both sizes are asserted because the loop below indexes four records in each roster.
    ASSERT_EQ(rig.manager->teamAplayersData.size(), 4u);
    ASSERT_EQ(rig.manager->teamBplayersData.size(), 4u);
    EXPECT_EQ(rig.manager->teamAplayersData[1].playerName, "Me");
    EXPECT_EQ(rig.manager->teamAplayersData[1].playerFlagSprite, "flags/flag_24");
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rig.manager->teamAplayersData[static_cast<std::size_t>(i)].playerID, i);
        EXPECT_EQ(rig.manager->teamBplayersData[static_cast<std::size_t>(i)].playerID, i);
    }
    EXPECT_EQ(rig.manager->teamAPos.size(), 4u) << "spawn points come from the gameplay handler";
    EXPECT_EQ(rig.world.store().getInt("isTDMT"), 1);
    EXPECT_EQ(game::DTMManagerScript::Instance.get(), rig.manager);
}

// Gives each team one kill and one death on different members, so a counter that touched the wrong
// record or the wrong team would show.
TEST(DTMManagerScriptTest, MemberCountersMoveOnlyTheMatchingRecord) {
    TeamMatchRig rig;
    rig.start();
    rig.manager->IncreamntInTeamAKillsCounter(2);
    rig.manager->IncreamntInTeamBKillsCounter(3);
    rig.manager->IncreamntInTeamADeathsCounter(1);
    rig.manager->IncreamntInTeamBDeathsCounter(0);
    rig.manager->IncreamntInTeamAKillsCounter(9);  // no such member: nothing
    EXPECT_EQ(rig.manager->teamAplayersData[2].playerKills, 1);
    EXPECT_EQ(rig.manager->teamBplayersData[3].playerKills, 1);
    EXPECT_EQ(rig.manager->teamAplayersData[1].playerDeaths, 1);
    EXPECT_EQ(rig.manager->teamBplayersData[0].playerDeaths, 1);
    // Team A got one kill and one death, so a sum of 2 proves that neither the other team's calls
    // nor the unknown index 9 reached its records.
    int total = 0;
    for (auto& p : rig.manager->teamAplayersData) total += p.playerKills + p.playerDeaths;
    EXPECT_EQ(total, 2);
}

// One team's run at the kill limit. The log text is matched as a whole, so it has to stay letter
// for letter what the manager writes for that team.
struct LimitCase {
    bool teamA;
    const char* log;
};

class KillLimitTest : public ::testing::TestWithParam<LimitCase> {};

// Timed from the 45th kill: the 46th falls at 1.5 seconds, the screen is still closed at 3.4 and
// open at 3.6. A late kill therefore restarts the two second wait; without the restart the screen
// would have opened at 2.0.
TEST_P(KillLimitTest, TheFortyFifthKillOpensTheResultTwoSecondsLaterAndLateKillsStillCount) {
    const LimitCase c = GetParam();
    TeamMatchRig rig;
    rig.start();
    const auto kill = [&] { c.teamA ? rig.manager->DoIncrementInTeamAKills() : rig.manager->DoIncrementInTeamBKills(); };
    for (int i = 0; i < 44; ++i) kill();
    rig.seconds(3);
    EXPECT_FALSE(rig.result->activeSelf()) << "44 kills do not end the match";
    EXPECT_EQ((c.teamA ? rig.teamAT : rig.teamBT)->text(), "44");

    // Clears the lines of the first 44 kills, so the count of one belongs to the 45th alone.
    engine::log().clear();
    kill();
    EXPECT_EQ(engine::log().countExact(c.log), 1u);
    rig.seconds(1.5);
    kill();  // inside the two seconds: counted, and the screen moves back again
    rig.seconds(1.9);
    EXPECT_FALSE(rig.result->activeSelf());
    rig.seconds(0.2);
    EXPECT_TRUE(rig.result->activeSelf());
    EXPECT_EQ(c.teamA ? rig.manager->TeamAKills : rig.manager->TeamBKills, 46);
}

INSTANTIATE_TEST_SUITE_P(Teams, KillLimitTest,
                         ::testing::Values(LimitCase{true, "Team B Kills"}, LimitCase{false, "Team 1 Kills"}));

// What counts is the score before the kill: a cue plays if it was level, and the scoring team
// decides which. Counts are cumulative, so the last two checks also show that 1:3 added no cue.
TEST(DTMManagerScriptTest, BreakingATiePlaysTheScorersLeadCueAndMakingOnePlaysNothing) {
    TeamMatchRig rig;
    rig.start();
    rig.manager->DoIncrementInTeamAKills();  // 0:0 -> 1:0 breaks the tie
    EXPECT_EQ(rig.cues("lead_taken"), 1u);
    rig.manager->DoIncrementInTeamBKills();  // 1:1 makes one
    EXPECT_EQ(rig.cues("lead_lost"), 0u);
    rig.manager->DoIncrementInTeamBKills();  // 1:2 breaks it for team B
    EXPECT_EQ(rig.cues("lead_lost"), 1u);
    rig.manager->DoIncrementInTeamBKills();  // 1:3, no tie before
    EXPECT_EQ(rig.cues("lead_lost"), 1u);
    EXPECT_EQ(rig.cues("lead_taken"), 1u);
}

TEST(DTMManagerScriptTest, HealthStepGrowsWithTheSavedNumberOfMatches) {
    // The odd counts listed fit 5 * (played + 1), so 3 gives 20 and 9 gives 50. The even ones,
    // zero included, stay at 10.
    const std::pair<int, float> table[] = {{0, 10}, {1, 10}, {3, 20}, {4, 10}, {5, 30}, {7, 40}, {9, 50}, {10, 10}};
    for (auto [played, step] : table) EXPECT_EQ(game::DTMManagerScript::healthStepFor(played), step) << played;
}

// The death is booked at once while the body waits ten seconds. Checks at 9.95 and 10.05 seconds
// bracket the moment without depending on the exact frame. A first respawn carries a bonus of 10.
TEST(DTMManagerScriptTest, ABotComesBackTenSecondsAfterItsRemovalAtATeamBPoint) {
    TeamMatchRig rig;
    rig.start();
    rig.manager->SpawnTeamBCompanion(2);
    EXPECT_EQ(rig.manager->teamBplayersData[2].playerDeaths, 1);
    EXPECT_EQ(rig.manager->pendingRespawns(), 1);
    rig.seconds(9.95);
    EXPECT_TRUE(rig.live<game::TDM_EnemyController>().empty());
    rig.seconds(0.1);
    auto bots = rig.live<game::TDM_EnemyController>();
    ASSERT_EQ(bots.size(), 1u);
    EXPECT_EQ(bots[0]->companionID, 2);
    EXPECT_FLOAT_EQ(bots[0]->getComponent<game::HealthScript>()->health, TeamMatchRig::kBotHealth + 10);
    // Which point is taken is left open, so a match with any team B point is accepted.
    bool atTeamB = false;
    for (auto* p : rig.pointsB) atTeamB |= p->position() == bots[0]->gameObject()->position();
    EXPECT_TRUE(atTeamB);
    EXPECT_EQ(rig.manager->pendingRespawns(), 0);
}

TEST(DTMManagerScriptTest, SeveralRespawnsWaitAtOnceAndTakeTheGrowingBonusInTheOrderTheyEnd) {
    // With "isTDMPlayed" 5 each respawn raises the bonus by 30: +10, +40, +70.
    TeamMatchRig rig(5);
    rig.start();
    rig.manager->SpawnTeamBCompanion(0);
    rig.seconds(1);
    rig.manager->SpawnTeamBCompanion(1);
    rig.seconds(1);
    rig.manager->SpawnTeamBCompanion(3);
    EXPECT_EQ(rig.manager->pendingRespawns(), 3);
    // Requests were made at 0, 1 and 2 seconds, so this is 10.05 and just the first wait has
    // ended. The next step reaches 12.15, past the ends at 11 and 12.
    rig.seconds(8.05);
    ASSERT_EQ(rig.live<game::TDM_EnemyController>().size(), 1u);
    rig.seconds(2.1);
    auto bots = rig.live<game::TDM_EnemyController>();
    ASSERT_EQ(bots.size(), 3u);
    for (auto* b : bots) {
        const float bonus = b->getComponent<game::HealthScript>()->health - TeamMatchRig::kBotHealth;
        const float expected = b->companionID == 0 ? 10 : b->companionID == 1 ? 40 : 70;
        EXPECT_FLOAT_EQ(bonus, expected) << "bot " << b->companionID;
    }
    // The bonus is raised after each use: 10, 40 and 70 are handed out, and 100 is left for the
    // next bot.
    EXPECT_FLOAT_EQ(rig.manager->healthIncrementAmount, 100);
}

// Nobody calls the manager directly here: destroying the bot makes its controller report the loss,
// which books a death and queues a respawn.
TEST(DTMManagerScriptTest, ABotRemovedRespawnsThroughItsControllerAndTheLastOneOnLeavingDoesNot) {
    TeamMatchRig rig;
    rig.start();
    engine::GameObject* bot = rig.world.instantiate(*rig.manager->TDMEnemies[1], {0, 0, 0}, engine::Quat::identity());
    // Lets the new bot run a frame before it is destroyed.
    rig.frames(1);
    rig.world.destroy(bot);
    rig.frames(1);
    EXPECT_EQ(rig.manager->pendingRespawns(), 1);
    EXPECT_EQ(rig.manager->teamBplayersData[1].playerDeaths, 1);
    // Without a live manager a removed bot asks nobody.
    rig.manager->gameObject()->setActive(false);
    engine::GameObject* other = rig.world.instantiate(*rig.manager->TDMEnemies[0], {0, 0, 0}, engine::Quat::identity());
    rig.frames(1);
    rig.world.destroy(other);
    rig.frames(1);
    EXPECT_EQ(rig.manager->teamBplayersData[0].playerDeaths, 0);
}

// Same path as for a bot, on the other team: removal books the death, and ten seconds later a new
// companion appears with the id, name and flag of roster entry 2.
TEST(DTMManagerScriptTest, ACompanionComesBackAtATeamAPointWithItsNameAndFlag) {
    TeamMatchRig rig;
    rig.start();
    engine::GameObject* mate =
        rig.world.instantiate(*rig.manager->companionMembers[2], {0, 0, 0}, engine::Quat::identity());
    rig.frames(1);
    rig.world.destroy(mate);
    rig.frames(1);
    EXPECT_EQ(rig.manager->teamAplayersData[2].playerDeaths, 1);
    // Drops earlier lines, so the single spawn message counted below comes from the respawn.
    engine::log().clear();
    rig.seconds(10.05);
    auto mates = rig.live<game::PlayerCompanionHandlerScript>();
    ASSERT_EQ(mates.size(), 1u);
    EXPECT_EQ(mates[0]->companionID, 2);
    EXPECT_EQ(mates[0]->companionName->text(), "Bravo");
    EXPECT_EQ(mates[0]->companionFlag->picture, "flags/flag_3");
    EXPECT_FLOAT_EQ(mates[0]->getComponent<game::HealthScript>()->health, TeamMatchRig::kBotHealth)
        << "only team B bots grow tougher";
    EXPECT_EQ(engine::log().countExact("Spawn Team A Member!"), 1u);
    bool atTeamA = false;
    for (auto* p : rig.pointsA) atTeamA |= p->position() == mates[0]->gameObject()->position();
    EXPECT_TRUE(atTeamA);
}

// Covers two kinds of missing template: index 1, which has a roster record, and index 7, which
// lies outside the roster of four. Eleven seconds are enough for a ten second respawn to have
// shown itself.
TEST(DTMManagerScriptTest, AnIndexWithoutATemplateCountsTheDeathAndSpawnsNothing) {
    TeamMatchRig rig;
    rig.start();
    rig.manager->SpawnTeamACompanion(1);  // the player's slot has no companion template
    rig.manager->SpawnTeamBCompanion(7);
    rig.seconds(11);
    EXPECT_EQ(rig.manager->teamAplayersData[1].playerDeaths, 1);
    EXPECT_TRUE(rig.live<game::TDM_EnemyController>().empty());
    EXPECT_TRUE(rig.live<game::PlayerCompanionHandlerScript>().empty());
}

// Tells whether an object tagged "DeadPlayer" lies in the level when the respawn is asked for.
struct BodyCase {
    bool deadPlayerBody;
};

class PlayerRespawnTest : public ::testing::TestWithParam<BodyCase> {};

// The score moves as soon as the respawn is requested, while the player returns after five
// seconds, checked at 4.95 and 5.05. The kill goes to the team total and to no member's record.
TEST_P(PlayerRespawnTest, ThePlayersDeathScoresForTeamBAndBringsThePlayerBackFiveSecondsLater) {
    TeamMatchRig rig;
    rig.start();
    engine::GameObject* body = nullptr;
    if (GetParam().deadPlayerBody) {
        body = rig.world.createObject("Body");
        body->setTag("DeadPlayer");
    }
    rig.player->setActive(false);
    // Parks the player far away, so a position equal to a spawn point shows that the respawn moved
    // it.
    rig.player->setPosition({99, 0, 99});
    rig.manager->RespawnPlayer();
    EXPECT_EQ(rig.manager->TeamBKills, 1);
    for (auto& p : rig.manager->teamBplayersData) EXPECT_EQ(p.playerKills, 0) << "no bot is credited";
    rig.seconds(4.95);
    EXPECT_FALSE(rig.player->activeSelf());
    rig.seconds(0.1);
    EXPECT_TRUE(rig.player->activeSelf());
    bool atTeamA = false;
    for (auto* p : rig.pointsA) atTeamA |= p->position() == rig.player->position();
    EXPECT_TRUE(atTeamA);
    // The body has to be gone once the player is back. The other case runs the same respawn with
    // no body to find.
    if (GetParam().deadPlayerBody) {
        EXPECT_EQ(rig.world.findWithTag("DeadPlayer"), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Bodies, PlayerRespawnTest, ::testing::Values(BodyCase{true}, BodyCase{false}));

}  // namespace
