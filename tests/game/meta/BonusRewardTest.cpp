// BonusRewardTest.cpp -- the daily bonus on a clock the test sets: the countdown, the claim, restarts, clock changes.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/meta/BonusReward.h"
#include "game/player/weaponselector.h"

namespace {

// Runs the bonus component in a small world where wall-clock time is a variable the test changes
// and game time is stepped by hand. A test usually stores a LastClaimed text, moves the clock with
// pass(), then checks the label, the button and the stored text. Both clocks matter: the wait is
// measured on the wall clock, but the component only gets to look at it while frames run. The log
// is shared by the whole process, so Level clears it before a test counts lines.
constexpr double kFrame = 1.0 / 50.0;
const engine::DateTime kNoon{2026, 12, 24, 12, 0, 0};

// A level with a claim button and a weapon selector.
struct Level {
    Level() {
        engine::log().clear();
        // The source reads now afresh at each call, so assigning l.now changes the time at once.
        // It holds this, so a Level must not be copied or moved.
        world.wallClock().setSource([this] { return now; });
        auto* player = world.createObject("Player");
        player->setActive(false);
        selector = player->addComponent<game::weaponselector>();
        // The list is filled while the player is inactive, so the selector is never active with an
        // empty or partial weapon list.
        for (int i = 0; i < 20; ++i) selector->Weapons.push_back(world.createObject("W" + std::to_string(i), player));
        player->setActive(true);
        auto* o = world.createObject("BonusButton");
        button = o->addComponent<engine::Button>();
        label = o->addComponent<engine::Text>();
        reward = o->addComponent<game::BonusReward>();
        reward->t = label;
        world.step(kFrame);
    }
    // The wall clock jumps once and then stands still while a little over one game second of
    // frames runs, so the label can be compared to the exact second.
    void pass(std::int64_t seconds) {
        now = engine::DateTime::fromSeconds(now.toSeconds() + seconds);
        world.advanceGameSeconds(1.05, kFrame);
    }
    engine::World world;
    engine::DateTime now = kNoon;
    game::weaponselector* selector = nullptr;
    engine::Button* button = nullptr;
    engine::Text* label = nullptr;
    game::BonusReward* reward = nullptr;
};

TEST(BonusRewardTest, AFreshStoreStartsTheWaitAndPaysADayLater) {
    Level l;
    l.pass(0);
    EXPECT_EQ(l.world.store().getString("LastClaimed"), kNoon.toText());
    // The label runs one second below the time left: 86400 s left shows as 86399 s, which is
    // 23:59:59.
    EXPECT_EQ(l.label->text(), "23:59:59");
    EXPECT_FALSE(l.button->interactable);
    // 86399 s have passed and one is left, so the label already reads zero while the button stays
    // locked until the full day is over.
    l.pass(1439 * 60 + 59);
    EXPECT_EQ(l.label->text(), "00:00:00");
    EXPECT_FALSE(l.button->interactable);
    l.pass(1);
    EXPECT_EQ(l.label->text(), "Claim Now!");
    EXPECT_TRUE(l.button->interactable);
}

TEST(BonusRewardTest, TheClaimArmsTheBonusWeaponAndRestartsTheWait) {
    Level l;
    // Exactly 86400 s before kNoon, so the button must open on the boundary itself and not a
    // second later.
    l.world.store().setString("LastClaimed", engine::DateTime{2026, 12, 23, 12, 0, 0}.toText());
    l.pass(0);
    ASSERT_TRUE(l.button->interactable);
    // The time is set without running frames, so the stored claim time must come from the clock at
    // the click and not from the last countdown update at 12:00:00.
    l.now = engine::DateTime{2026, 12, 24, 12, 0, 30};
    l.button->addListener([&] { l.reward->ClaimPrize(); });
    ASSERT_TRUE(l.button->click());
    EXPECT_EQ(l.world.store().getInt("pdr"), 1);
    EXPECT_EQ(l.selector->equipWeapon, game::BonusReward::kBonusWeaponSlot);
    EXPECT_FALSE(l.reward->gameObject()->activeSelf());
    EXPECT_FALSE(l.button->interactable);
    EXPECT_EQ(l.world.store().getString("LastClaimed"), "12/24/2026 12:00:30");
    EXPECT_EQ(engine::log().countExact("Claimed"), 1u);
}

TEST(BonusRewardTest, TheWaitRunsAcrossARestart) {
    const std::string path = ::testing::TempDir() + "bonus_reward_restart.db";
    // A file left by an earlier run would bring its own saved values into the test.
    std::remove(path.c_str());
    {
        // The inner scope destroys the first world before the second one opens the same file, so
        // only what reached the store carries over.
        engine::World world;
        world.setStore(engine::SaveStore::open(path));
        world.store().setString("LastClaimed", kNoon.toText());
    }
    engine::World world;
    world.setStore(engine::SaveStore::open(path));
    world.wallClock().setSource([] { return engine::DateTime{2026, 12, 24, 13, 0, 0}; });
    auto* o = world.createObject("BonusButton");
    auto* button = o->addComponent<engine::Button>();
    auto* label = o->addComponent<engine::Text>();
    o->addComponent<game::BonusReward>()->t = label;
    world.advanceGameSeconds(1.05, kFrame);
    // One of 24 hours has passed: 86400 - 3600 - 1 = 82799 s, which is 22:59:59.
    EXPECT_EQ(label->text(), "22:59:59");
    EXPECT_FALSE(button->interactable);
    EXPECT_EQ(world.store().getString("LastClaimed"), kNoon.toText());
}

// A clock set back must neither let the player claim again at once nor make the wait longer than one period.
TEST(BonusRewardTest, AClockSetBackNeitherPaysTwiceNorLocksTheBonus) {
    struct Case {
        std::int64_t back;
        const char* label;
    };
    for (const Case c : {Case{2 * 86400, "23:59:59"}, Case{3600, "23:59:59"}, Case{400 * 86400, "23:59:59"}}) {
        SCOPED_TRACE(c.back);
        Level l;
        l.world.store().setString("LastClaimed", kNoon.toText());
        // Puts the clock before the saved claim, so the plain elapsed time is negative.
        l.now = engine::DateTime::fromSeconds(kNoon.toSeconds() - c.back);
        l.pass(0);
        EXPECT_FALSE(l.button->interactable);
        EXPECT_EQ(l.label->text(), c.label);
        // With one hour set back, the clock now reads 11:00 the next day, only 23 hours after the
        // saved noon. The button opens only if the wait was restarted from the set-back time.
        l.pass(86400);
        EXPECT_TRUE(l.button->interactable);
    }
}

TEST(BonusRewardTest, AnUnreadableSavedClaimCountsAsNeverClaimed) {
    // Three ways to fail: no date at all, the right shape with fields out of range, and a valid
    // date followed by extra text.
    for (const char* saved : {"garbage", "13/45/2026 99:00:00", "12/24/2026 12:00:00 extra"}) {
        SCOPED_TRACE(saved);
        Level l;
        l.world.store().setString("LastClaimed", saved);
        l.pass(0);
        // One warning although frames go on running, because the bad text is replaced by the
        // current time and reads well from then on.
        EXPECT_EQ(engine::log().countContaining("unreadable saved claim time"), 1u);
        EXPECT_EQ(l.world.store().getString("LastClaimed"), kNoon.toText());
        EXPECT_EQ(l.label->text(), "23:59:59");
        EXPECT_FALSE(l.button->interactable);
    }
}

TEST(BonusRewardTest, TheLabelShowsHoursWithinADayMinutesAndSeconds) {
    struct Case {
        std::int64_t seconds;
        const char* text;
    };
    // Whole days are dropped, so 3 days and 3661 s leave 1 h 1 min 1 s. The sign is dropped too,
    // so -3661 gives the same text.
    for (const Case c : {Case{0, "00:00:00"}, Case{59, "00:00:59"}, Case{3 * 86400 + 3661, "01:01:01"},
                         Case{-3661, "01:01:01"}, Case{86399, "23:59:59"}}) {
        EXPECT_EQ(game::BonusReward::formatRemaining(c.seconds), c.text) << c.seconds;
    }
}

TEST(BonusRewardTest, ALongerPeriodWaitsItsOwnMinutes) {
    Level l;
    // The period is in minutes: 2 means 120 s, so after 60 s the label shows 120 - 60 - 1 = 59.
    l.reward->timeToClaim = 2;
    l.world.store().setString("LastClaimed", kNoon.toText());
    l.pass(60);
    EXPECT_EQ(l.label->text(), "00:00:59");
    l.pass(60);
    EXPECT_EQ(l.label->text(), "Claim Now!");
}

}  // namespace
