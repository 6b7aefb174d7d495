// AdsManagerTest.cpp -- the rewarded-video manager over a scripted advertising service and the simulated one.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/core/MMStatsHolder.h"
#include "game/hud/RewardedCashScreenScript.h"
#include "platform/Services.h"
#include "platform/ads/LocalAds.h"
#include "platform/analytics/LocalAnalytics.h"

namespace {

// Runs game::AdsManager inside a small engine::World and checks what comes out: video requests,
// shown placements, log lines and the coins in the save store. ScriptedAds lets a test send each
// advertising event by hand, while one test runs platform::LocalAds on the world clock instead. A
// test that needs a service installs it before creating the manager, because the manager's first
// frame already asks for a video. The manager and the stats holder are reached through static
// Instance pointers, so these are cleared before and after each test.
constexpr double kFrame = engine::kDefaultFrameTime;

// A service whose answers the test sets and whose events the test sends when it likes.
class ScriptedAds : public platform::AdsService {
public:
    bool available = false;
    int loads = 0;
    std::vector<std::string> shows;
    // The answer is the same for every placement, so a test that cares about the placement name
    // has to look in `shows`.
    bool isRewardedVideoAvailable(std::string_view) const override { return available; }
    void loadRewardedVideo() override { ++loads; }
    void showRewardedVideo(std::string_view placement) override { shows.emplace_back(placement); }
    void update() override {}
    // Goes through the emit inherited from AdsService, so whoever listens to the service hears the
    // event. Only the kind varies between calls.
    void send(platform::AdEvent::Kind kind) { emit({kind, "1", "", false}); }
};

class AdsManagerTest : public ::testing::Test {
protected:
    // The Instance pointers are shared by the whole process, so one left from an earlier test
    // would point into another world. The log is shared too, and one test below expects an exact
    // number of matching lines.
    void SetUp() override {
        game::AdsManager::Instance = nullptr;
        game::MMStatsHolder::Instance = nullptr;
        engine::log().clear();
    }
    void TearDown() override {
        game::AdsManager::Instance = nullptr;
        game::MMStatsHolder::Instance = nullptr;
    }
    // The services with a scripted ad service and analytics that write nowhere.
    ScriptedAds& installScripted() {
        auto& services = platform::Services::of(world);
        services.setAnalytics(std::make_unique<platform::LocalAnalytics>(world.clock(), ""));
        auto ads = std::make_unique<ScriptedAds>();
        // The reference is taken before the move, because `ads` is null afterwards. Services owns
        // the object from then on, so the reference must not outlive `world` or a later setAds.
        ScriptedAds& ref = *ads;
        services.setAds(std::move(ads));
        return ref;
    }
    game::AdsManager* makeManager() {
        auto* m = world.createObject("AdsManager")->addComponent<game::AdsManager>();
        // One frame lets the manager start up, and callers read Instance and the first load
        // request straight after this returns.
        frames(1);
        return m;
    }
    // The offer screen with its coin read-out, and the stats holder that runs the coin animation.
    game::RewardedCashScreenScript* makeOffer() {
        world.createObject("StatsHolder")->addComponent<game::MMStatsHolder>();
        auto* offer = world.createObject("RewardedCashScreen");
        auto* text = world.createObject("Coins", offer)->addComponent<engine::Text>();
        text->setText("0");
        auto* screen = offer->addComponent<game::RewardedCashScreenScript>();
        // The read-out is wired before the first frame, so the screen never runs without it.
        screen->coinCashTM = text;
        frames(1);
        return screen;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(kFrame);
    }
    int coins() { return world.store().getInt("haveCoins"); }

    engine::World world;
};

// Every call here has to cope with a missing service. Services::of yields an object even on a
// fresh world, as installScripted relies on, so a manager that used it for the lookup would fail
// the last check; findSystem only looks.
TEST_F(AdsManagerTest, WithoutAServiceItOnlyRecordsTheCaller) {
    game::AdsManager* m = makeManager();
    EXPECT_EQ(game::AdsManager::Instance.get(), m);
    engine::GameObject* caller = world.createObject("Caller");
    m->ShowRewardVideo(caller);
    EXPECT_EQ(m->calling_obj.get(), caller);
    m->onRewardedVideoAdShown();
    m->onRewardedVideoAdFailToShow();
    m->onRewardedVideoCompleted();
    EXPECT_EQ(world.findSystem<platform::Services>(), nullptr) << "asking for the service does not create it";
}

// The load count goes 1 at start, then 3 after two presses with nothing available. The third press
// finds a video, so it shows it and the count stays at 3.
TEST_F(AdsManagerTest, StartsLoadingAndAsksAgainWhileNoVideoIsReady) {
    ScriptedAds& ads = installScripted();
    game::AdsManager* m = makeManager();
    EXPECT_EQ(ads.loads, 1) << "a video is requested at start";
    engine::GameObject* caller = world.createObject("Caller");
    m->ShowRewardVideo(caller);
    m->ShowRewardVideo(caller);
    EXPECT_EQ(ads.loads, 3) << "each press without a video asks for one";
    EXPECT_TRUE(ads.shows.empty());
    ads.available = true;
    m->ShowRewardVideo(caller);
    EXPECT_EQ(ads.shows, std::vector<std::string>{game::AdsManager::kMainMenuPlacement});
    EXPECT_EQ(ads.loads, 3);
}

TEST_F(AdsManagerTest, ShownAndFailedEventsLoadTheNextVideoAndPayNothing) {
    ScriptedAds& ads = installScripted();
    game::RewardedCashScreenScript* offer = makeOffer();
    makeManager();
    const int before = coins();
    ads.available = true;
    offer->BtnOnShowVideoClick();
    ASSERT_EQ(ads.shows.size(), 1u);
    for (auto kind : {platform::AdEvent::Kind::Shown, platform::AdEvent::Kind::FailedToShow,
                      platform::AdEvent::Kind::Closed, platform::AdEvent::Kind::AvailabilityChanged}) {
        // The count is read again for each kind, so every event is judged alone: Shown and
        // FailedToShow add one request, Closed and AvailabilityChanged add none.
        const int loads = ads.loads;
        ads.send(kind);
        const bool reloads = kind == platform::AdEvent::Kind::Shown || kind == platform::AdEvent::Kind::FailedToShow;
        EXPECT_EQ(ads.loads, loads + (reloads ? 1 : 0)) << platform::describe(kind);
    }
    // The extra frames give a payment spread over time the chance to show up before the balance is
    // compared.
    frames(30);
    EXPECT_EQ(coins(), before) << "only the completion pays";
}

TEST_F(AdsManagerTest, CompletionPaysTheScreenThatAskedLastOnce) {
    ScriptedAds& ads = installScripted();
    game::RewardedCashScreenScript* offer = makeOffer();
    makeManager();
    ads.available = true;
    const int before = coins();
    offer->BtnOnShowVideoClick();
    ads.send(platform::AdEvent::Kind::Shown);
    ads.send(platform::AdEvent::Kind::Completed);
    // No frame has run since the event, so the saved balance cannot depend on the coin animation.
    EXPECT_EQ(coins(), before + offer->rewardedAmount) << "saved at once";
    frames(60);
    // The same total after 60 frames shows that the animation adds nothing to the store. The
    // read-out began at "0" in makeOffer, so it ends at the reward itself, whatever the balance
    // was.
    EXPECT_EQ(coins(), before + 2000);
    EXPECT_EQ(offer->coinCashTM->text(), "2000") << "the read-out counted up";
}

TEST_F(AdsManagerTest, ACompletionForACallerWithoutTheOfferOrAGoneOnePaysNothing) {
    ScriptedAds& ads = installScripted();
    game::AdsManager* m = makeManager();
    // An offer that never asked is present on purpose: a manager that paid any offer it could
    // find, and not its own caller, would change the balance and fail.
    makeOffer();
    const int before = coins();
    engine::GameObject* stranger = world.createObject("Stranger");
    m->ShowRewardVideo(stranger);
    ads.send(platform::AdEvent::Kind::Completed);
    world.destroy(stranger);
    // The frames let the destruction finish, so the second completion arrives when the recorded
    // caller is really gone.
    frames(2);
    ads.send(platform::AdEvent::Kind::Completed);
    frames(30);
    EXPECT_EQ(coins(), before);
}

TEST_F(AdsManagerTest, ARemovedManagerHearsNoMoreEvents) {
    ScriptedAds& ads = installScripted();
    game::RewardedCashScreenScript* offer = makeOffer();
    game::AdsManager* m = makeManager();
    ads.available = true;
    // The press comes before the removal, so a valid offer is waiting for its reward. A listener
    // left behind by the manager would therefore pay, and the balance would show it.
    offer->BtnOnShowVideoClick();
    world.destroy(m->gameObject());
    frames(2);
    const int before = coins();
    ads.send(platform::AdEvent::Kind::Completed);
    EXPECT_EQ(coins(), before);
}

TEST_F(AdsManagerTest, TheOfferWithoutAManagerDoesNothing) {
    installScripted();
    game::RewardedCashScreenScript* offer = makeOffer();
    offer->BtnOnShowVideoClick();
    EXPECT_EQ(engine::log().countContaining("no ad manager"), 1u);
}

TEST_F(AdsManagerTest, TheSimulatedServicePaysAWatchedVideoOnceAndReloads) {
    platform::Services::of(world).setAnalytics(std::make_unique<platform::LocalAnalytics>(world.clock(), ""));
    auto local = std::make_unique<platform::LocalAds>(world.clock());
    platform::LocalAds& ads = *local;
    // With these settings the 10 frames after the first press must stay within the 1 s load, the
    // 1.5 s advance finishes it, and the 3 s advance covers the whole 2 s video. The last 3 s
    // leave room for the next load and for a wrong second payment.
    ads.settings().loadDelay = 1;
    ads.settings().videoLength = 2;
    platform::Services::of(world).setAds(std::move(local));
    game::RewardedCashScreenScript* offer = makeOffer();
    makeManager();
    offer->BtnOnShowVideoClick();
    frames(10);
    EXPECT_FALSE(ads.isShowing()) << "nothing loaded yet: the press only asked for a video";
    world.advanceRealSeconds(1.5, kFrame);
    ASSERT_TRUE(ads.isRewardedVideoAvailable(game::AdsManager::kMainMenuPlacement));
    const int before = coins();
    offer->BtnOnShowVideoClick();
    frames(2);
    EXPECT_TRUE(ads.isShowing());
    world.advanceRealSeconds(3, kFrame);
    EXPECT_EQ(coins(), before + 2000);
    world.advanceRealSeconds(3, kFrame);
    EXPECT_EQ(coins(), before + 2000) << "paid once";
    EXPECT_TRUE(ads.isRewardedVideoAvailable(game::AdsManager::kMainMenuPlacement)) << "the next one is ready";
}

TEST_F(AdsManagerTest, TheShippedTemplateCarriesTheManager) {
    // The content directory has to be set before the template is looked up, since templates are
    // found through it.
    world.setContentDir(FPS_CONTENT_DIR);
    std::string error;
    engine::GameObject* tpl = world.templates().get("AdsManager", &error);
    ASSERT_NE(tpl, nullptr) << error;
    engine::GameObject* copy = world.instantiate(*tpl);
    ASSERT_NE(copy->getComponent<game::AdsManager>(), nullptr);
    frames(1);
    EXPECT_EQ(game::AdsManager::Instance.get(), copy->getComponent<game::AdsManager>());
}

}  // namespace
