// ResultScreensTest.cpp -- result screens, the dying body, the banner, the stars and the coin offer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/core/GameManagerScript.h"
#include "game/core/MMStatsHolder.h"
#include "game/hud/MissionCompleteHandlerScript.h"
#include "game/hud/PlayerDyingHandlerScript.h"
#include "game/hud/RewardedCashScreenScript.h"
#include "game/hud/UIManagerScript.h"
#include "game/hud/VictorySoloTagHandlerScript.h"
#include "game/meta/TimeCalculatorScript.h"
#include "platform/Services.h"
#include "platform/ads/LocalAds.h"
#include "platform/analytics/LocalAnalytics.h"

namespace {

constexpr double kFrame = engine::kDefaultFrameTime;

// Plays the end of a level in a small test scene. Tests call holder() for mode, environment and
// level, put start values in the store, call load() with the kill counts and then open() a screen,
// whose activation does the work. Results are read from texts, active flags, the store and the
// recorded events. The order matters, because a screen works with the values it finds when it
// opens.
class ResultTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Points at the test content, so the scene used here is separate from the shipped levels.
        world.setContentDir(FPS_TEST_DATA_DIR "/content");
        auto analytics = std::make_unique<platform::LocalAnalytics>(world.clock(), "");
        // The raw pointer is taken before the move, because the local unique_ptr is empty
        // afterwards; Services owns the object from then on. The ads below follow the same
        // pattern.
        events = analytics.get();
        platform::Services::of(world).setAnalytics(std::move(analytics));
        auto localAds = std::make_unique<platform::LocalAds>(world.clock());
        ads = localAds.get();
        platform::Services::of(world).setAds(std::move(localAds));
    }

    // The menu's holder survives into the level, as in play.
    // Later calls in one test reuse it: a second holder would remove itself.
    game::MMStatsHolder* holder(int mode, int env, int level) {
        // Starts from the static instance, so a second call in a test changes the existing holder
        // instead of making another.
        game::MMStatsHolder* h = game::MMStatsHolder::Instance.get();
        if (!h) h = world.createObject("Holder")->addComponent<game::MMStatsHolder>();
        h->selectedMode = mode;
        h->selectedEnvID = env;
        h->selectedLevelID = level;
        // Lets a new holder run a frame before the level is loaded.
        world.step(kFrame);
        return h;
    }

    void load(int kills = 0, int headshots = 0) {
        ASSERT_TRUE(world.scenes().loadNow("HudResults"));
        // Fetched anew on each load, since the hub belongs to the scene just loaded and an older
        // pointer would refer to a replaced one.
        hub = world.findPath("Hub")->getComponent<game::GameManagerScript>();
        ASSERT_NE(hub, nullptr);
        // The counts can be set only once the scene has made its hub, and must be in place before
        // a result screen opens and reads them.
        hub->totalKilledEnemies = kills;
        hub->totalHeadshot = headshots;
        world.step(kFrame);
    }

    // Activating the object is all it takes to run a screen; no frame is stepped, so checks
    // straight after it see only what activation did.
    void open(const char* path) { world.findPath(path)->setActive(true); }
    bool shown(const char* path) { return world.findPath(path)->activeSelf(); }
    std::string text(const char* path) { return world.findPath(path)->getComponent<engine::Text>()->text(); }
    int saved(const std::string& key) { return world.store().getInt(key); }
    // Compares whole lines, so a message with extra words does not count.
    bool logged(const std::string& line) {
        for (const auto& l : engine::log().lines())
            if (l.text == line) return true;
        return false;
    }
    // Keeps the order in which the events were recorded, which lets a test check the sequence as
    // well as the names.
    std::vector<std::string> eventNames() {
        std::vector<std::string> out;
        for (const auto& e : events->events()) out.push_back(e["name"].get<std::string>());
        return out;
    }

    engine::World world;
    platform::LocalAnalytics* events = nullptr;
    platform::LocalAds* ads = nullptr;
    game::GameManagerScript* hub = nullptr;
};

// ---- payout -----------------------------------------------------------------------------------------------

struct PayCase {
    const char* screen;
    int kills;
    int headshots;
    // Follows 400 coins a kill and 600 a headshot: 3 kills and 1 headshot give 1200 + 600 = 1800.
    int payout;
};

class Payout : public ResultTest, public ::testing::WithParamInterface<PayCase> {};

TEST_P(Payout, KillsAndHeadshotsPayAtOnceAndTheReadOutCountsUp) {
    const PayCase c = GetParam();
    holder(0, 0, 3);
    // Starting from 500 shows that the payout is added to the balance and does not replace it.
    world.store().setInt("haveCoins", 500);
    load(c.kills, c.headshots);
    const std::string base = std::string("Canvas/") + c.screen + "/";
    world.clock().setTimeScale(0.00001f);  // result screens hold the game paused
    open(("Canvas/" + std::string(c.screen)).c_str());
    EXPECT_EQ(saved("haveCoins"), 500 + c.payout) << "saved before any animation";
    EXPECT_EQ(text((base + "Kills").c_str()), std::to_string(c.kills));
    EXPECT_EQ(text((base + "Headshots").c_str()), std::to_string(c.headshots));
    EXPECT_EQ(text((base + "Coins").c_str()), "0");
    // Real time has to drive the count, as game time almost stands still at this scale.
    world.advanceRealSeconds(0.27, kFrame);
    if (c.payout > 0) {
        // The read-out climbs in tenths of the payout and stands at the fifth after 0.27 seconds:
        // 1800 / 10 * 5 = 900.
        EXPECT_EQ(text((base + "Coins").c_str()), std::to_string(c.payout / 10 * 5));
    }
    world.advanceRealSeconds(1, kFrame);
    EXPECT_EQ(text((base + "Coins").c_str()), std::to_string(c.payout));
    // Read again after the animation, since a count that also wrote to the store would pay twice.
    EXPECT_EQ(saved("haveCoins"), 500 + c.payout) << "paid once";
}

// The 5 kills and 2 headshots appear for both screens with the same 3200, so losing pays by the
// same rates as winning.
INSTANTIATE_TEST_SUITE_P(BothScreens, Payout,
                         ::testing::Values(PayCase{"CompleteScreen", 3, 1, 1800},
                                           PayCase{"CompleteScreen", 5, 2, 3200},
                                           PayCase{"FailedScreen", 5, 2, 3200},
                                           PayCase{"FailedScreen", 1, 0, 400},
                                           PayCase{"CompleteScreen", 0, 0, 0},
                                           PayCase{"FailedScreen", 0, 0, 0}));

TEST_F(ResultTest, APayoutOfZeroWritesNothing) {
    holder(0, 0, 3);
    load();
    // Taken after loading, so writes made during the setup do not count against the screen.
    const auto writes = world.store().stats().writes;
    open("Canvas/FailedScreen");
    world.advanceRealSeconds(1, kFrame);
    // Even a zero must not be written, or the key would exist.
    EXPECT_FALSE(world.store().hasKey("haveCoins"));
    EXPECT_EQ(world.store().stats().writes, writes);
}

TEST_F(ResultTest, AStrangeReadOutStopsTheCountButThePaymentStands) {
    holder(0, 0, 3);
    load(2, 0);
    // Text that is not a number gives the count nothing to start from. The text must stay as it
    // is, while the 2 kills still pay 800.
    world.findPath("Canvas/CompleteScreen/Coins")->getComponent<engine::Text>()->setText("x");
    open("Canvas/CompleteScreen");
    world.advanceRealSeconds(1, kFrame);
    EXPECT_EQ(text("Canvas/CompleteScreen/Coins"), "x");
    EXPECT_EQ(saved("haveCoins"), 800);
}

// ---- unlocking --------------------------------------------------------------------------------------------

struct UnlockCase {
    int mode;
    int env;
    int level;
    // Unlocked count in the store before the win; the next level opens only when it equals the
    // level just played, which counts from zero.
    int before;
    // Mode 0 uses LevelCount whatever the environment, while mode 2 has one key per environment,
    // such as LevelCountEnv2.
    const char* key;
    int after;
};

class Unlock : public ResultTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(Unlock, OnlyTheNewestLevelOfTheModesKeyUnlocksTheNext) {
    const UnlockCase c = GetParam();
    holder(c.mode, c.env, c.level);
    world.store().setInt(c.key, c.before);
    load();
    // Cleared after the load, so the lines checked below come from opening the screen.
    engine::log().clear();
    open("Canvas/CompleteScreen");
    EXPECT_EQ(saved(c.key), c.after);
    EXPECT_TRUE(logged(std::string("Profix in mission Complete : ") + c.key));
    // Compares two truths: the "Added!" line must appear when the count changed and must be absent
    // when it did not.
    EXPECT_EQ(logged("Added! " + std::to_string(c.after)), c.after != c.before);
    EXPECT_EQ(world.findPath("Canvas/CompleteScreen")->getComponent<game::MissionCompleteHandlerScript>()->profix,
              c.key);
    // A win in an environment mode must leave the mission progress alone, not even creating its
    // key.
    if (std::string(c.key) != "LevelCount") {
        EXPECT_FALSE(world.store().hasKey("LevelCount"));
    }
    EXPECT_FALSE(shown("Canvas/CompleteScreen/Leftover"));
}

// Level 7 with a count of 7 gives 8. Level 0 with a count of 1, or level 1 with a count of 4, is a
// replay and changes nothing.
INSTANTIATE_TEST_SUITE_P(Modes, Unlock,
                         ::testing::Values(UnlockCase{0, 0, 0, 0, "LevelCount", 1},
                                           UnlockCase{0, 0, 0, 1, "LevelCount", 1},  // a replay
                                           UnlockCase{0, 3, 7, 7, "LevelCount", 8},
                                           UnlockCase{2, 2, 0, 0, "LevelCountEnv2", 1},
                                           UnlockCase{2, 2, 3, 3, "LevelCountEnv2", 4},
                                           UnlockCase{2, 0, 1, 4, "LevelCountEnv0", 4}));

TEST_F(ResultTest, AFailedLevelNeverUnlocks) {
    holder(0, 0, 2);
    // Level 2 with a count of 2 is the pair that would unlock on a win, so an unchanged 2 shows
    // that the failed screen does not count it.
    world.store().setInt("LevelCount", 2);
    load(4, 1);
    open("Canvas/FailedScreen");
    world.advanceRealSeconds(1, kFrame);
    EXPECT_EQ(saved("LevelCount"), 2);
}

// ---- level reward and weapon award ------------------------------------------------------------------------

struct RewardCase {
    // Becomes the end of the test's name through the generator below, so it may hold only letters,
    // digits and underscores and must be unique.
    const char* name;
    int mode;
    int level;
    int countBefore;
    // Saved under the keys CQ16 and spectreM4; 1 means that the weapon is already owned.
    int cq16;
    int spectre;
    int grenades;
    int kits;
    // The pop-up and the weapon award exclude each other in the table, and both stay hidden where
    // a level gives neither.
    bool popup;
    bool award;
    const char* icon;
    const char* item;
};

class Reward : public ResultTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(Reward, ItemsOrTheWeaponAwardFollowTheUnlockedCountAndOwnedWeapons) {
    const RewardCase c = GetParam();
    holder(c.mode, 0, c.level);
    // Matches the environment 0 passed to the holder; a count saved under another key would not
    // steer the reward.
    const std::string key = c.mode == 2 ? "LevelCountEnv0" : "LevelCount";
    world.store().setInt(key, c.countBefore);
    world.store().setInt("CQ16", c.cq16);
    world.store().setInt("spectreM4", c.spectre);
    load();
    open("Canvas/CompleteScreen");
    EXPECT_EQ(saved("haveGrenades"), c.grenades);
    EXPECT_EQ(saved("haveHealthKit"), c.kits);
    EXPECT_EQ(shown("Canvas/CompleteScreen/RewardPopup"), c.popup);
    EXPECT_EQ(shown("Canvas/CompleteScreen/WeaponAward"), c.award);
    EXPECT_EQ(world.findPath("Canvas/CompleteScreen/RewardPopup/Icon")->getComponent<engine::Image>()->picture, c.icon);
    EXPECT_EQ(text("Canvas/CompleteScreen/RewardPopup/Item"), c.item);
    EXPECT_TRUE(shown("Canvas/CompleteScreen/Icons"));
}

// Count and ownership decide together: with CQ16 owned and spectreM4 missing, a count of 3 still
// gives health kits, while a count of 4 gives the award. Level 4 replayed with a count of 9 and
// both weapons owned shows the pop-up but names no item.
INSTANTIATE_TEST_SUITE_P(
    Table, Reward,
    ::testing::Values(
        RewardCase{"FirstLevelGrenades", 0, 0, 0, 0, 0, 2, 0, true, false, "GrenadeIcon", "2 Grenades."},
        RewardCase{"HealthKitsWithTheRifle", 0, 3, 3, 1, 0, 0, 2, true, false, "Blank", "2 Health Kits."},
        RewardCase{"MissingRifleMeansAward", 0, 1, 1, 0, 0, 0, 0, false, true, "Blank", ""},
        RewardCase{"MissingSpectreMeansAward", 0, 4, 4, 1, 0, 0, 0, false, true, "Blank", ""},
        RewardCase{"FreeForAllShowsNeither", 2, 1, 1, 0, 0, 0, 0, false, false, "Blank", ""},
        RewardCase{"NoRewardLevelShowsItsIcon", 0, 5, 5, 1, 1, 0, 0, false, false, "NoRewardIcon", ""},
        RewardCase{"EntryWithoutATypeGivesNoItem", 0, 4, 9, 1, 1, 0, 0, true, false, "Blank", ""}),
    [](const ::testing::TestParamInfo<RewardCase>& p) { return std::string(p.param.name); });

// ---- next button, hint, reports, music ------------------------------------------------------------------

TEST_F(ResultTest, TheLastLevelHasNoNextButton) {
    // Levels count from zero and 41 is the last, so 40 must still offer the next button; the pair
    // pins the boundary from both sides.
    for (int level : {40, 41}) {
        SCOPED_TRACE(level);
        // Empties the scene before each round, so no screen opened in the last one is still
        // around.
        world.replaceScene({});
        holder(0, 0, level);
        load();
        open("Canvas/CompleteScreen");
        EXPECT_EQ(shown("Canvas/CompleteScreen/BtnNext"), level != 41);
    }
}

TEST_F(ResultTest, TheFirstWinShowsTheNextHintAtOnceLaterOnesWaitForPlay) {
    holder(0, 0, 0);
    load();
    world.clock().setTimeScale(0.00001f);
    open("Canvas/CompleteScreen");
    EXPECT_TRUE(shown("Canvas/CompleteScreen/Hint"));
    // Records that the hint has been shown, which makes the second half of this test take the
    // slower path.
    EXPECT_EQ(saved("btnNextT"), 1);

    // Only the scene is replaced; the store is kept, so btnNextT is already 1 at the second win.
    world.replaceScene({});
    holder(0, 0, 1);
    load();
    world.clock().setTimeScale(0.00001f);
    open("Canvas/CompleteScreen");
    EXPECT_FALSE(shown("Canvas/CompleteScreen/Hint"));
    // At a scale of 0.00001, 20 real seconds are only 0.0002 game seconds, far too little for the
    // delay.
    world.advanceRealSeconds(20, kFrame);
    EXPECT_FALSE(shown("Canvas/CompleteScreen/Hint")) << "game time is held by the pause";
    world.clock().setTimeScale(1);
    // With the scale back at 1, the hint has to appear within 5.05 game seconds.
    world.advanceGameSeconds(5.05, kFrame);
    EXPECT_TRUE(shown("Canvas/CompleteScreen/Hint"));
}

TEST_F(ResultTest, BothScreensReportTheirLevel) {
    holder(0, 2, 6);
    load();
    open("Canvas/CompleteScreen");
    open("Canvas/FailedScreen");
    // Level index 6 is reported as 7. The two formats differ: the win begins with a space and
    // leaves out the environment, the loss names it.
    EXPECT_EQ(eventNames(), (std::vector<std::string>{" Level 7 Complete", "Env 2 Level 7 Failed"}));
    for (const auto& e : events->events()) EXPECT_EQ(e["status"], "Start");
}

TEST_F(ResultTest, BothScreensCopyTheLevelClockAndKeepTheirTextWithoutOne) {
    // The round without a clock comes first, before any clock object has been made.
    for (const bool withClock : {false, true}) {
        SCOPED_TRACE(withClock ? "with a clock" : "without a clock");
        holder(0, 0, 0);
        load();
        // Read after loading and before opening, so it holds the scene's own text, which must
        // survive when there is no clock to copy from.
        const std::string before = text("Canvas/CompleteScreen/Time");
        if (withClock) {
            auto* o = world.createObject("LevelClock");
            auto* clock = o->addComponent<game::TimeCalculatorScript>();
            clock->timerText = o->addComponent<engine::Text>();
            // 75.5 seconds make one minute and 15 seconds with the half dropped, hence "1 : 15".
            world.advanceGameSeconds(75.5, kFrame);
        }
        open("Canvas/CompleteScreen");
        open("Canvas/FailedScreen");
        EXPECT_EQ(text("Canvas/CompleteScreen/Time"), withClock ? "1 : 15" : before);
        EXPECT_EQ(text("Canvas/FailedScreen/Time"), withClock ? "1 : 15" : before);
    }
}

TEST_F(ResultTest, FailedScreenHidesItsLeftoversAndShowsTheAdOffer) {
    holder(0, 0, 0);
    load();
    open("Canvas/FailedScreen");
    EXPECT_FALSE(shown("Canvas/FailedScreen/Leftover"));
    EXPECT_TRUE(shown("Canvas/FailedScreen/AdImg"));
    EXPECT_TRUE(shown("Canvas/FailedScreen/IconAd"));
}

TEST_F(ResultTest, WithoutAHolderTheWinStillPaysButUnlocksNothing) {
    load(1, 1);
    open("Canvas/CompleteScreen");
    // One kill and one headshot pay 400 + 600 even though the mode and level are unknown.
    EXPECT_EQ(saved("haveCoins"), 1000);
    EXPECT_FALSE(world.store().hasKey("LevelCount"));
}

TEST_F(ResultTest, TheHudOpensTheWinScreenWhichThenPays) {
    holder(0, 0, 0);
    load(2, 1);
    auto* hud = game::UIManagerScript::Insatnce.get();
    ASSERT_NE(hud, nullptr);
    // Asks for screen 1 with a delay of 4, but the screen opens only near 5 real seconds; the
    // checks at 4.9 and 5.1 close in on that moment.
    hud->TriggerScreen(1, 4);
    world.advanceRealSeconds(4.9, kFrame);
    EXPECT_EQ(saved("haveCoins"), 0);
    world.advanceRealSeconds(0.2, kFrame);
    EXPECT_TRUE(shown("Canvas/CompleteScreen"));
    // Two kills and one headshot: 800 + 600 = 1400, all paid once the screen opens and nothing
    // before.
    EXPECT_EQ(saved("haveCoins"), 1400);
    EXPECT_EQ(saved("LevelCount"), 1);
}

// ---- dying body and victory banner ------------------------------------------------------------------------

TEST_F(ResultTest, DyingBodyOpensTheFailedScreenOnlyOutsideTeamMatches) {
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        world.replaceScene({});
        holder(mode, 0, 0);
        load();
        // The level label is checked right after the component is added, so hiding it cannot wait
        // for a frame.
        auto* body = world.createObject("DeadPlayer")->addComponent<game::PlayerDyingHandlerScript>();
        EXPECT_FALSE(shown("Canvas/LevelLabel")) << "mission-only read-outs go with the player";
        body->HideOtherUI();
        EXPECT_FALSE(shown("Canvas/Counters"));
        body->TriggerMissionFailedScreen();
        world.advanceRealSeconds(0.1, kFrame);
        // Mode 1 is the team match, where dying must not end the level; the other two modes open
        // the failed screen.
        EXPECT_EQ(shown("Canvas/FailedScreen"), mode != 1);
    }
}

TEST_F(ResultTest, VictoryBannerShowsTheWinScreenAndFreezesThePlayer) {
    holder(0, 0, 0);
    load();
    auto* banner = world.findPath("Canvas/Banner")->getComponent<game::VictorySoloTagHandlerScript>();
    banner->TriggerSlam();
    banner->TriggerMCScreen();
    EXPECT_TRUE(shown("Canvas/CompleteScreen"));
    // The player is frozen by switching off the model's animator; the object itself is not what is
    // checked.
    EXPECT_FALSE(world.findPath("PlayerModel")->getComponent<engine::Animator>()->enabled());
}

TEST_F(ResultTest, StarGlowsFourTenthsOfARealSecondAfterAppearingEvenUnderPause) {
    load();
    world.clock().setTimeScale(0.00001f);
    open("Canvas/Star");
    // Checks at 0.35 and 0.45 seconds enclose the 0.4 second delay. Under this scale game time
    // hardly moves, so the star must be timed in real seconds.
    world.advanceRealSeconds(0.35, kFrame);
    EXPECT_FALSE(shown("Canvas/Star/Glow"));
    world.advanceRealSeconds(0.1, kFrame);
    EXPECT_TRUE(shown("Canvas/Star/Glow"));
}

// ---- rewarded coin offer ----------------------------------------------------------------------------------

TEST_F(ResultTest, AWatchedVideoPaysTheOfferOnce) {
    holder(0, 0, 0);
    world.store().setInt("haveCoins", 100);
    load();
    open("Canvas/Offer");
    auto* offer = world.findPath("Canvas/Offer")->getComponent<game::RewardedCashScreenScript>();
    EXPECT_EQ(offer->rewardedAmount, 2000);
    // Calls the completion callback directly, so the payment is tested apart from loading and
    // playing a video.
    offer->onRewardedVideoCompleted();
    EXPECT_EQ(saved("haveCoins"), 2100);
    world.advanceRealSeconds(1, kFrame);
    EXPECT_EQ(text("Canvas/Offer/Coins"), "2100");
    // Read again once the read-out has finished, to show that 100 + 2000 was paid a single time.
    EXPECT_EQ(saved("haveCoins"), 2100);
}

TEST_F(ResultTest, OfferShowsNotAvailableOnlyWhenNoVideoIsReady) {
    load();
    open("Canvas/Offer");
    EXPECT_TRUE(shown("Canvas/Offer/NotAvailable"));
    world.findPath("Canvas/Offer")->setActive(false);
    // Reset by hand, so the last check shows that reopening did not switch the notice on again.
    world.findPath("Canvas/Offer/NotAvailable")->setActive(false);
    ads->loadRewardedVideo();
    // The local ads need their load delay before a video is ready; 0.1 second is added as a
    // margin.
    world.advanceRealSeconds(ads->settings().loadDelay + 0.1, kFrame);
    ASSERT_TRUE(ads->isRewardedVideoAvailable(game::RewardedCashScreenScript::kDefaultPlacement));
    open("Canvas/Offer");
    EXPECT_FALSE(shown("Canvas/Offer/NotAvailable"));
}

TEST_F(ResultTest, WatchButtonWithoutAnAdManagerDoesNothing) {
    load();
    open("Canvas/Offer");
    // No ad manager was created here, so the tap has nobody to pass the request to and must end
    // quietly.
    world.findPath("Canvas/Offer")->getComponent<game::RewardedCashScreenScript>()->BtnOnShowVideoClick();
    world.advanceRealSeconds(10, kFrame);
    EXPECT_FALSE(ads->isShowing());
    EXPECT_EQ(saved("haveCoins"), 0);
}

}  // namespace

namespace {

// The whole offer end to end, through the game's own ad manager.
TEST_F(ResultTest, AVideoWatchedThroughTheAdManagerPaysOnceAndAFailedOneNothing) {
    holder(0, 0, 0);
    load();
    // Unlike the tests above, the button now has a manager to work through; the test itself asks
    // for no video to be loaded.
    world.createObject("Ads")->addComponent<game::AdsManager>();
    world.step(kFrame);
    world.advanceRealSeconds(ads->settings().loadDelay + 0.1, kFrame);
    open("Canvas/Offer");
    auto* offer = world.findPath("Canvas/Offer")->getComponent<game::RewardedCashScreenScript>();
    offer->BtnOnShowVideoClick();
    // Waits out the whole video and one more second, so the completion has arrived before the
    // balance is read.
    world.advanceRealSeconds(ads->settings().videoLength + 1, kFrame);
    EXPECT_EQ(saved("haveCoins"), 2000);
    // Leaves time for another video to load, so the second tap is stopped by the failure set below
    // and not by a lack of video.
    world.advanceRealSeconds(ads->settings().loadDelay + 0.1, kFrame);
    ads->settings().failToShow = true;
    offer->BtnOnShowVideoClick();
    world.advanceRealSeconds(ads->settings().videoLength + 1, kFrame);
    // The balance stays at the first payment, so neither a late second callback nor the failed
    // video adds to it.
    EXPECT_EQ(saved("haveCoins"), 2000);
}

}  // namespace
