// MMStatsHolderTest.cpp -- one holder across loads, the default level table and the coin sequences.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Text.h"
#include "game/core/MMStatsHolder.h"

namespace {

// Checks the holder that lives on across scene loads, its default level rows and its coin
// counting. A payment goes to the store at once, while the text catches up in ticks of real time,
// so the tests look at the two separately. The fixture gives each test a new world with helpers
// for a holder, a coin text and a screen component to run sequences on. A sequence started on that
// screen ends with it, whereas ReductAmountM needs no screen at all.
constexpr double kFrame = engine::kDefaultFrameTime;

class MMStatsHolderTest : public ::testing::Test {
protected:
    game::MMStatsHolder* makeHolder(const char* name = "Holder") {
        return world.createObject(name)->addComponent<game::MMStatsHolder>();
    }
    // The shown string is also the number from which the count starts, so a text that is no number
    // is a case of its own.
    engine::Text* makeText(const std::string& shown) {
        auto* t = world.createObject("Coins")->addComponent<engine::Text>();
        t->setText(shown);
        return t;
    }
    // Runs a sequence on a component of the caller's own, as the result screens do.
    engine::Component* runner() { return world.createObject("Screen")->addComponent<engine::Text>(); }
    engine::World world;
};

TEST_F(MMStatsHolderTest, SecondCopyRemovesItselfAndTheFirstKeepsItsSelection) {
    game::MMStatsHolder::Instance = nullptr;
    auto* first = makeHolder();
    // The first holder needs a frame to register itself as Instance before a second one appears.
    world.step(kFrame);
    first->selectedLevelID = 7;
    // The first holder survives the swap, so the pointer to it may still be used below.
    world.replaceScene({});
    auto* second = makeHolder();
    // Two frames give the second copy time to start and to be removed. Its pointer must not be
    // followed after that.
    world.step(kFrame);
    world.step(kFrame);
    EXPECT_EQ(game::MMStatsHolder::Instance.get(), first);
    EXPECT_EQ(world.findObjectsOfType<game::MMStatsHolder>().size(), 1u);
    EXPECT_EQ(first->selectedLevelID, 7);
    (void)second;
}

TEST_F(MMStatsHolderTest, DesignLevelBuildsDefaultRows) {
    auto* h = makeHolder();
    h->DesignLevel(3);
    // Asserted, because the loop below indexes the rows and a shorter table would be read out of
    // range.
    ASSERT_EQ(h->LevelsData.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // Names count from 1 while the index counts from 0: row 0 is Level_1.
        EXPECT_EQ(h->LevelsData[static_cast<std::size_t>(i)].LevelNo, "Level_" + std::to_string(i + 1));
        EXPECT_TRUE(h->LevelsData[static_cast<std::size_t>(i)].isRandonEnemies);
        EXPECT_EQ(h->LevelsData[static_cast<std::size_t>(i)].levelType, game::LevelType::None);
    }
}

// The shown end may pass the amount, since the text moves in whole steps every 0.05 s. Paying 25
// takes steps of 2: after 12 ticks it shows 24, and the 13th, at 0.65 s, gives 26. The saved
// balance still rises by exactly 25.
struct CoinCase {
    int amount;
    int shownBefore;
    int shownAfter;
    double seconds;  // real time the count-up takes
};

class CoinSequenceTest : public MMStatsHolderTest, public ::testing::WithParamInterface<CoinCase> {};

TEST_P(CoinSequenceTest, SavedBalanceRisesAtOnceAndTheTextCountsInTicks) {
    const CoinCase c = GetParam();
    auto* h = makeHolder();
    // The saved balance differs from the shown number on purpose, so mixing up the two would be
    // noticed.
    world.store().setInt("haveCoins", 1000);
    auto* text = makeText(std::to_string(c.shownBefore));
    world.clock().setTimeScale(0.00001f);  // counting runs in real time, also while the game is paused
    // Starting the sequence runs it up to its first wait, so the store has changed before any time
    // is advanced.
    runner()->startSequence(h->AddTotalCoins(c.amount, text));
    EXPECT_EQ(world.store().getInt("haveCoins"), 1000 + c.amount) << "one write before any animation";
    // Stops 0.02 s short of the last tick, where the final number must not be up yet; the next 0.1
    // s carries it over.
    world.advanceRealSeconds(c.seconds - 0.02, kFrame);
    EXPECT_NE(text->text(), std::to_string(c.shownAfter));
    world.advanceRealSeconds(0.1, kFrame);
    EXPECT_EQ(text->text(), std::to_string(c.shownAfter));
    world.advanceRealSeconds(1.0, kFrame);
    EXPECT_EQ(text->text(), std::to_string(c.shownAfter)) << "the count stops";
    EXPECT_EQ(world.store().getInt("haveCoins"), 1000 + c.amount);
}

INSTANTIATE_TEST_SUITE_P(Amounts, CoinSequenceTest,
                         ::testing::Values(CoinCase{100, 500, 600, 0.5}, CoinCase{25, 0, 26, 0.65},
                                           CoinCase{2000, 0, 2000, 0.5}, CoinCase{5, 10, 15, 0.05}));

// Payment does not depend on the text. With null the 400 is still saved, and with "12a" the 100 is
// saved, the text is left as it was, and the sequence ends instead of waiting on.
TEST_F(MMStatsHolderTest, AddWithoutTextStillPaysAndAStrangeTextEndsTheCount) {
    auto* h = makeHolder();
    runner()->startSequence(h->AddTotalCoins(400, nullptr));
    EXPECT_EQ(world.store().getInt("haveCoins"), 400);
    auto* text = makeText("12a");
    runner()->startSequence(h->AddTotalCoins(100, text));
    world.advanceRealSeconds(1.0, kFrame);
    EXPECT_EQ(text->text(), "12a");
    EXPECT_EQ(world.store().getInt("haveCoins"), 500);
    EXPECT_EQ(world.sequences().count(), 0u);
}

// The reduction only changes what is shown: 1200 falls to 1000 while the store keeps the 1000 it
// had from the start. Had the store been charged as well, it would read 800.
TEST_F(MMStatsHolderTest, ReductCashLowersTheTextOnlyAndOutlivesTheCaller) {
    auto* h = makeHolder();
    world.store().setInt("haveCoins", 1000);
    auto* text = makeText("1200");
    h->ReductAmountM(200, text);
    world.advanceRealSeconds(1.05, kFrame);
    EXPECT_EQ(text->text(), "1000");
    EXPECT_EQ(world.store().getInt("haveCoins"), 1000);
}

// The text gets a tenth of the 1000 per tick, so it stands at 300 when the screen goes, though the
// whole amount was saved at the start.
TEST_F(MMStatsHolderTest, AddSequenceStopsWithItsCallerButThePaymentStands) {
    auto* h = makeHolder();
    auto* text = makeText("0");
    auto* screen = runner();
    screen->startSequence(h->AddTotalCoins(1000, text));
    world.advanceRealSeconds(0.12, kFrame);
    world.destroy(screen->gameObject());
    world.advanceRealSeconds(1.0, kFrame);
    // Ticks at 0.05 and 0.1 s, and one more in the frame whose end removes the screen.
    EXPECT_EQ(text->text(), "300");
    EXPECT_EQ(world.store().getInt("haveCoins"), 1000);
}

}  // namespace
