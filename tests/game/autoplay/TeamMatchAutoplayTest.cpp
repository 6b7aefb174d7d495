// TeamMatchAutoplayTest.cpp -- whole team matches played by the pilot: the match ends by the kill limit or the
// clock, the summary agrees with the totals, and the pay and the match count are exact.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/SaveStore.h"
#include "game/core/GameInstances.h"
#include "game/ads/AdsManager.h"
#include "game/autoplay/AutoplaySession.h"
#include "game/core/GameManagerScript.h"
#include "game/core/MMStatsHolder.h"
#include "game/core/TimeManagerScript.h"
#include "game/hud/UIManagerScript.h"
#include "game/tdm/DTMManagerScript.h"
#include "game/tdm/TDM_EnemyController.h"
#include "platform/Services.h"
#include "platform/analytics/LocalAnalytics.h"

namespace {

constexpr double kFrame = engine::kDefaultFrameTime;

// An environment id, passed to begin() where a mission passes its level, and the seed of the
// match.
struct MatchCase {
    int env;
    std::uint64_t seed;
};

// Needs no SetUp: the test forgets old instances and clears the log itself before it builds its
// world.
class TeamMatchAutoplayTest : public ::testing::TestWithParam<MatchCase> {
protected:
    void TearDown() override { game::forgetInstances(); }
};

// Checks the summary against itself and the store. The winner is not fixed in advance; the test
// derives the expected result and pay from the team totals, so it holds for whichever side wins.
TEST_P(TeamMatchAutoplayTest, AWholeMatchEndsWithAResultThatMatchesItsTotalsAndPaysOnce) {
    const MatchCase c = GetParam();
    game::forgetInstances();
    engine::log().clear();
    engine::World world;
    world.setContentDir(FPS_CONTENT_DIR);
    world.setStore(engine::SaveStore::openInMemory());
    world.random().seed(c.seed);
    platform::Services::of(world).setAnalytics(std::make_unique<platform::LocalAnalytics>(world.clock(), ""));
    game::AutoplaySession session(world);
    std::string error;
    ASSERT_TRUE(session.begin(1, c.env, error)) << error;
    // Read after begin() and before the match, so the +1 further down is due to playing the match
    // and shows that it was counted once.
    const int played = world.store().getInt("isTDMPlayed");
    const game::AutoplaySummary s = session.run(kFrame);

    ASSERT_NE(s.result, "timeout") << s.toJson();
    // A match has two ways to end: a team reaches 45 kills, or 600 seconds pass. A result with
    // neither would mean that it stopped early.
    EXPECT_TRUE(s.teamA >= 45 || s.teamB >= 45 || s.gameSeconds >= 600) << s.toJson();
    const char* expected = s.teamA > s.teamB ? "win" : s.teamA < s.teamB ? "loss" : "draw";
    EXPECT_EQ(s.result, expected) << s.toJson();
    // A draw pays 3500, between the 2500 for a loss and the 5000 for a win.
    const int pay = s.result == "win" ? 5000 : s.result == "loss" ? 2500 : 3500;
    EXPECT_EQ(s.coinsPaid, pay);
    EXPECT_EQ(world.store().getInt("isTDMPlayed"), played + 1);
    EXPECT_EQ(s.env, c.env);
    // rfind with position 0 can only match at the very start, so this tests for a prefix: it
    // returns 0 on a match and npos otherwise.
    EXPECT_EQ(s.toJson().rfind("{\"mode\":1,\"env\":" + std::to_string(c.env) + ",\"result\":\"", 0), 0u) << s.toJson();
    EXPECT_GT(s.kills, 0) << "the pilot took part";
}

INSTANTIATE_TEST_SUITE_P(Environments, TeamMatchAutoplayTest,
                         ::testing::Values(MatchCase{0, 1}, MatchCase{1, 2}, MatchCase{2, 3}, MatchCase{3, 4},
                                           MatchCase{4, 5}));

// In a shipped match: every team B bot that dies is back, at full roster strength, 10 s of game time later.
TEST(TeamMatchAutoplayRespawnTest, ABotDeadInAShippedMatchIsBackTenSecondsLater) {
    // Follows the four team B roster rows frame by frame and measures the time from a death being
    // counted to the bot's return. It stops after three such waits.
    game::forgetInstances();
    engine::log().clear();
    engine::World world;
    world.setContentDir(FPS_CONTENT_DIR);
    world.setStore(engine::SaveStore::openInMemory());
    world.random().seed(7);
    platform::Services::of(world).setAnalytics(std::make_unique<platform::LocalAnalytics>(world.clock(), ""));
    game::AutoplaySession session(world);
    std::string error;
    ASSERT_TRUE(session.begin(1, 2, error)) << error;
    world.step(kFrame);
    game::DTMManagerScript* manager = game::DTMManagerScript::Instance.get();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->teamBplayersData.size(), 4u);

    // Must equal the roster size checked just above, because the arrays below are indexed by
    // roster row and by companionID.
    constexpr int kBots = 4;
    // For each roster row: the deaths seen so far, the time of the latest one, and whether the bot
    // is still missing. A rise in the manager's own count against the first array is what reveals
    // a new death.
    std::array<int, kBots> deaths{};
    std::array<double, kBots> diedAt{};
    std::array<bool, kBots> away{};
    std::vector<double> waits;
    std::vector<game::TDM_EnemyController*> bots;
    // Gives up after 18000 frames, five minutes at 60 a second. Three waits are enough to end it
    // early.
    for (int frame = 0; frame < 60 * 300 && waits.size() < 3; ++frame) {
        world.step(kFrame);
        const double now = world.clock().timeSinceLevelLoad();
        // Counted afresh in each frame. A companionID outside 0 to 3 is left out, as it would
        // index past the array.
        std::array<int, kBots> present{};
        world.findObjectsOfType(bots);
        for (const auto* bot : bots)
            if (bot->companionID >= 0 && bot->companionID < kBots) ++present[static_cast<std::size_t>(bot->companionID)];
        for (std::size_t i = 0; i < kBots; ++i) {
            ASSERT_LE(present[i], 1) << "two bots of roster index " << i;
            // The body has to be gone in the same frame in which its death is counted. Otherwise
            // the branch below would take the old body for the returned bot and record a wait near
            // zero.
            if (manager->teamBplayersData[i].playerDeaths > deaths[i]) {
                deaths[i] = manager->teamBplayersData[i].playerDeaths;
                diedAt[i] = now;
                away[i] = true;
                EXPECT_EQ(present[i], 0) << "roster index " << i << " counted a death while still standing";
            } else if (away[i] && present[i] == 1) {
                // Clearing the flag lets each death add one wait, however long the bot then stays
                // alive.
                away[i] = false;
                waits.push_back(now - diedAt[i]);
            }
        }
    }
    ASSERT_GE(waits.size(), 3u) << "too few team B deaths in five minutes";
    // Death and return are both noticed only at the end of a frame, so a wait of exactly 10
    // seconds can be read a little long or short. One and a half frames allow for that.
    for (double wait : waits) EXPECT_NEAR(wait, 10.0, 1.5 * kFrame);
    // A plain TEST has no fixture whose TearDown could do this.
    game::forgetInstances();
}

// The environments played above have ids 0 to 4, so 5 is the first one past the end. The refusal
// must name it. Nothing is played, so the world needs no seed.
TEST(TeamMatchAutoplayBeginTest, AnEnvironmentWithoutASceneIsRefused) {
    game::forgetInstances();
    engine::World world;
    world.setContentDir(FPS_CONTENT_DIR);
    world.setStore(engine::SaveStore::openInMemory());
    game::AutoplaySession session(world);
    std::string error;
    EXPECT_FALSE(session.begin(1, 5, error));
    EXPECT_NE(error.find("environment 5"), std::string::npos) << error;
    game::forgetInstances();
}

// In mode 1 the line carries the environment, both team totals and the deaths in place of the
// level and headshots of a mission. 400.126 seconds rounds to 400.13.
TEST(TeamMatchAutoplaySummaryTest, OneLineOfJson) {
    game::AutoplaySummary s;
    s.mode = 1;
    s.env = 3;
    s.result = "loss";
    s.teamA = 30;
    s.teamB = 45;
    s.kills = 11;
    s.deaths = 4;
    s.coinsPaid = 2500;
    s.grenades = 3;
    s.healthKits = 2;
    s.gameSeconds = 400.126;
    EXPECT_EQ(s.toJson(), R"({"mode":1,"env":3,"result":"loss","teamA":30,"teamB":45,"kills":11,"deaths":4,)"
                          R"("coinsPaid":2500,"grenades":3,"healthKits":2,"gameSeconds":400.13})");
}

}  // namespace
