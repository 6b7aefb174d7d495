// FreeCoinsScreenTest.cpp -- the shipped menu's free-coins screen over the simulated ad service: a video watched
// to the end pays the offer once, a failed or missing one pays nothing and says so.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/core/MMStatsHolder.h"
#include "game/meta/GameplayStatistic.h"
#include "game/meta/MMHandler.h"
#include "platform/Services.h"
#include "platform/ads/LocalAds.h"
#include "platform/analytics/LocalAnalytics.h"

namespace {

// Drives the real menu scene through its buttons, with a simulated ad service whose delays and
// failures the test sets. Time moves only through wait(), so a test can stop just before or just
// after a video loads or ends. Payment is checked in the store and, separately, on the wallet
// label, which counts up to the new sum later. Failure settings have to be made before openMenu(),
// since the menu starts loading its first video by itself.
constexpr double kFrame = 1.0 / 60.0;
constexpr int kFreeCoinsScreen = 6;
// Holds the same screen number as kFreeCoinsScreen, so the two must change together.
const std::string kScreen = "Canvas/Screens/Screen6/";
// The first-run wallet and the offer authored on the screen.
constexpr int kFirstRunCoins = 1000;
constexpr int kOffer = 2000;

class FreeCoinsScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // These pointers are static and outlive the world of a test, so they are emptied before
        // and after each one. Otherwise a test could find a manager of a world that is already
        // gone.
        game::AdsManager::Instance = nullptr;
        game::MMStatsHolder::Instance = nullptr;
        world.setContentDir(FPS_CONTENT_DIR);
        auto& services = platform::Services::of(world);
        services.setAnalytics(std::make_unique<platform::LocalAnalytics>(world.clock(), ""));
        auto local = std::make_unique<platform::LocalAds>(world.clock());
        // Kept for changing settings after ownership has gone to the services. It is valid only as
        // long as they hold this object.
        ads = local.get();
        services.setAds(std::move(local));
        world.createObject("Seed")->addComponent<game::GameplayStatistic>();
        world.step(kFrame);
    }
    void TearDown() override {
        game::AdsManager::Instance = nullptr;
        game::MMStatsHolder::Instance = nullptr;
    }
    void openMenu() {
        ASSERT_TRUE(world.scenes().loadNow("MM"));
        world.step(kFrame);
        ASSERT_TRUE(game::MMHandler::instance);
        ASSERT_TRUE(game::AdsManager::Instance) << "the menu holds the ad manager";
    }
    // False covers a missing object, an object without a button and a button that refuses the
    // click. Only the missing object is reported here, with its path.
    bool click(const std::string& path) {
        engine::GameObject* o = world.findPath(path);
        EXPECT_NE(o, nullptr) << path;
        auto* b = o ? o->getComponent<engine::Button>() : nullptr;
        return b && b->click();
    }
    void openOffer() {
        ASSERT_TRUE(click("Canvas/Screens/Screen0/BtnFreeCoins"));
        ASSERT_TRUE(game::MMHandler::instance->isScreenShown(kFreeCoinsScreen));
    }
    // Needs the menu scene loaded, as the path is used without a null check.
    bool notAvailableShown() { return world.findPath(kScreen + "NotAvailable")->activeSelf(); }
    std::string wallet() {
        return world.findPath("Canvas/TopBar/Wallet/Coins")->getComponent<engine::Text>()->text();
    }
    int coins() { return world.store().getInt("haveCoins"); }
    void wait(double realSeconds) { world.advanceRealSeconds(realSeconds, kFrame); }

    engine::World world;
    platform::LocalAds* ads = nullptr;
};

TEST_F(FreeCoinsScreenTest, AVideoWatchedToTheEndPaysTheOfferOnceAndCountsTheWalletUp) {
    openMenu();
    wait(ads->settings().loadDelay + 0.5);
    openOffer();
    EXPECT_FALSE(notAvailableShown());
    ASSERT_TRUE(click(kScreen + "BtnWatch"));
    // Stops half a second before the end. The next 0.6 s goes 0.1 s past it, so the payment is
    // caught close to the moment the video finishes.
    wait(ads->settings().videoLength - 0.5);
    EXPECT_EQ(coins(), kFirstRunCoins) << "nothing before the video ends";
    wait(0.6);
    EXPECT_EQ(coins(), kFirstRunCoins + kOffer) << "paid at once, before the count-up";
    wait(1);
    EXPECT_EQ(wallet(), std::to_string(kFirstRunCoins + kOffer));
    // The next video loads by itself; without another press nothing more is paid.
    wait(10);
    EXPECT_EQ(coins(), kFirstRunCoins + kOffer);
    EXPECT_FALSE(notAvailableShown());
}

TEST_F(FreeCoinsScreenTest, AVideoThatFailsToShowPaysNothing) {
    // The video loads normally and only showing it fails, so the button still takes the press.
    ads->settings().failToShow = true;
    openMenu();
    wait(ads->settings().loadDelay + 0.5);
    openOffer();
    ASSERT_TRUE(click(kScreen + "BtnWatch"));
    // Waits well past a full video, so that a late payment would be seen too.
    wait(ads->settings().videoLength + 5);
    EXPECT_EQ(coins(), kFirstRunCoins);
    EXPECT_EQ(wallet(), std::to_string(kFirstRunCoins));
}

TEST_F(FreeCoinsScreenTest, WithNoVideoTheScreenSaysSoAndTheButtonPaysNothing) {
    ads->settings().failToLoad = true;
    openMenu();
    wait(ads->settings().loadDelay + 0.5);
    openOffer();
    EXPECT_TRUE(notAvailableShown());
    ASSERT_TRUE(click(kScreen + "BtnWatch"));
    EXPECT_TRUE(notAvailableShown());
    // No video runs, but the test waits a video's length in case the press was paid by time alone.
    wait(ads->settings().videoLength + 1);
    EXPECT_EQ(coins(), kFirstRunCoins);
}

TEST_F(FreeCoinsScreenTest, APressBeforeTheFirstVideoHasLoadedIsAnsweredAndTheNextPressPlaysIt) {
    openMenu();
    openOffer();
    EXPECT_TRUE(notAvailableShown()) << "the menu's first video is still loading";
    ASSERT_TRUE(click(kScreen + "BtnWatch"));
    EXPECT_TRUE(notAvailableShown());
    // The early press is not kept for later; a second press is needed once the video is ready.
    wait(ads->settings().loadDelay + 0.5);
    ASSERT_TRUE(click(kScreen + "BtnWatch"));
    EXPECT_FALSE(notAvailableShown()) << "a video is playing: the old message goes";
    wait(ads->settings().videoLength + 0.5);
    // Two presses but one video: 1000 + 2000 = 3000, so the refused press added nothing.
    EXPECT_EQ(coins(), kFirstRunCoins + kOffer);
    // Leaving the screen and coming back with a video ready shows no stale message.
    ASSERT_TRUE(click(kScreen + "Home"));
    // Playing used up the loaded video, so the next one needs its own load time before the screen
    // is opened again.
    wait(ads->settings().loadDelay + 0.5);
    openOffer();
    EXPECT_FALSE(notAvailableShown());
}

}  // namespace
