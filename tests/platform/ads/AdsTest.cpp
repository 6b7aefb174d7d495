// AdsTest.cpp -- the simulated rewarded-video cycle: events, their order and their timing in real seconds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "platform/Services.h"
#include "platform/ads/LocalAds.h"

namespace {

// Checks the local ad service from outside, through its listener events. The table cases install
// it in a world's Services, load, show at 1.5 s and compare the texts and times of everything
// heard; each row holds the failure switches and the exact list expected. A separate test steps
// the service by hand to cover the automatic reload and a second show request during a video. In
// both, events come while time advances and not inside the calls.
struct AdsCase {
    const char* name;
    bool failToShow;
    bool failToLoad;
    // Event texts with the real second (rounded to tenths) each arrived at.
    std::vector<std::string> expected;
};
// googletest finds this by argument lookup and prints the case name in place of the struct's raw
// bytes.
void PrintTo(const AdsCase& c, std::ostream* os) {
    *os << c.name;
}

class AdsCycle : public ::testing::TestWithParam<AdsCase> {};

TEST_P(AdsCycle, EventsArriveOnLaterFramesInOrder) {
    const AdsCase& c = GetParam();
    engine::World world;
    auto ads = std::make_unique<platform::LocalAds>(world.clock());
    // Taken before ownership moves to Services; the object itself stays where it is, so the
    // reference remains good.
    platform::LocalAds& local = *ads;
    local.settings().loadDelay = 1.0;
    local.settings().videoLength = 3.0;
    local.settings().failToShow = c.failToShow;
    local.settings().failToLoad = c.failToLoad;
    // With reloading on, another availability event would follow the video and the expected lists
    // would not match.
    local.settings().autoReload = false;
    auto& services = platform::Services::of(world);
    services.setAds(std::move(ads));
    std::vector<std::string> seen;
    services.ads().addListener([&](const platform::AdEvent& e) {
        std::string s = std::string(platform::describe(e.kind));
        if (e.kind == platform::AdEvent::Kind::AvailabilityChanged) s += e.available ? " yes" : " no";
        if (!e.placement.empty()) s += " " + e.placement;
        if (!e.reason.empty()) s += " (" + e.reason + ")";
        // Rounding to whole tenths hides the drift of summed 0.1 s steps: 1.6 becomes 16 and is
        // written "1.6".
        const long tenths = std::lround(world.clock().realTime() * 10);
        seen.push_back(std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " " + s);
    });

    services.ads().loadRewardedVideo();
    EXPECT_FALSE(services.ads().isRewardedVideoAvailable("DoubleReward"));
    // Game time frozen: the ads run on real time all the same.
    world.clock().setTimeScale(0);
    world.advanceRealSeconds(1.5, 0.1);
    EXPECT_EQ(services.ads().isRewardedVideoAvailable("DoubleReward"), !c.failToLoad);
    const std::size_t before = seen.size();
    services.ads().showRewardedVideo("DoubleReward");
    EXPECT_EQ(seen.size(), before);  // nothing inside the call
    world.advanceRealSeconds(5, 0.1);
    EXPECT_EQ(seen, c.expected);
    EXPECT_FALSE(local.isShowing());
}

// Show is called at 1.5 s, so its first events carry 1.6, the next step. The 3 s video ends at
// 4.5, counted from the call and not from the shown event.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdsCycle,
    ::testing::Values(
        AdsCase{"Success",
                false,
                false,
                {"1.0 availabilityChanged yes", "1.6 availabilityChanged no DoubleReward",
                 "1.6 shown DoubleReward", "4.5 completed DoubleReward", "4.5 closed DoubleReward"}},
        AdsCase{"ForcedFailure",
                true,
                false,
                {"1.0 availabilityChanged yes", "1.6 availabilityChanged no DoubleReward",
                 "1.6 failedToShow DoubleReward (forced failure)"}},
        AdsCase{"NothingLoaded", false, true, {"1.6 failedToShow DoubleReward (no video available)"}}),
    [](const ::testing::TestParamInfo<AdsCase>& i) { return std::string(i.param.name); });

TEST(AdsTest, ReloadsAfterAVideoAndRefusesASecondShowMeanwhile) {
    engine::World world;
    platform::LocalAds ads(world.clock());
    ads.settings().loadDelay = 0.5;
    ads.settings().videoLength = 1.0;
    std::vector<platform::AdEvent::Kind> kinds;
    const int id = ads.addListener([&](const platform::AdEvent& e) { kinds.push_back(e.kind); });
    auto run = [&](double seconds) {
        // Ten additions of 0.1 fall just short of 1, so without the small margin run(1) would take
        // an eleventh step.
        for (double t = 0; t < seconds - 1e-9; t += 0.1) {
            world.step(0.1);
            ads.update();
        }
    };
    ads.loadRewardedVideo();
    run(1);
    ads.showRewardedVideo("A");
    ads.showRewardedVideo("B");
    run(2);
    using K = platform::AdEvent::Kind;
    // B is refused while A is under way, and A still completes. The last entry is the reload, for
    // which autoReload is left at its default.
    EXPECT_EQ(kinds, (std::vector<K>{K::AvailabilityChanged, K::AvailabilityChanged, K::Shown,
                                     K::FailedToShow, K::Completed, K::Closed, K::AvailabilityChanged}));
    EXPECT_TRUE(ads.isRewardedVideoAvailable("A"));
    ads.removeListener(id);
    ads.showRewardedVideo("A");
    run(2);
    EXPECT_EQ(kinds.size(), 7u);
}

}  // namespace
