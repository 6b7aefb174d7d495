// RankScreenTest.cpp -- the shipped menu's rank screen: the player's place among the bots on a fresh store and
// after a won level, and a hostile board from outside refused with a message and nothing saved.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/MMStatsHolder.h"
#include "game/meta/GameplayStatistic.h"
#include "game/meta/MMHandler.h"
#include "game/meta/OfflineRankSource.h"
#include "game/meta/RankSystemHandler.h"
#include "platform/Services.h"
#include "platform/analytics/LocalAnalytics.h"
#include "platform/device/LocalDevice.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
// text() and shown() take paths relative to this one.
const std::string kScreen = "Canvas/Screens/Screen9/";

// Reports a successful transfer, so a refusal can come only from checking the document. The body
// has a control character in the name and a negative count.
class HostileFetcher : public platform::HttpFetcher {
public:
    Result get(const Request&) override {
        Result r;
        r.ok = true;
        r.body = R"({"players": [{"id": 1, "name": "Evil\u0001", "flag": 2, "kills": -5, "headshots": 1}]})";
        return r;
    }
};

class RankScreenTest : public ::testing::Test {
protected:
    // The static Instance pointers outlive a test's world, so both are cleared before this world
    // is filled. The seed component then gets a frame of its own before any scene is loaded.
    void SetUp() override {
        game::MMStatsHolder::Instance = nullptr;
        game::RankSystemHandler::Instance = nullptr;
        world.setContentDir(FPS_CONTENT_DIR);
        platform::Services::of(world).setAnalytics(std::make_unique<platform::LocalAnalytics>(world.clock(), ""));
        world.createObject("Seed")->addComponent<game::GameplayStatistic>();
        world.step(kFrame);
    }
    // Runs before the fixture's world is destroyed, so the static pointer is gone before the
    // object it points to.
    void TearDown() override { game::MMStatsHolder::Instance = nullptr; }
    // Loads the menu scene anew on each call, so a second call shows the store as it is then. A
    // failed ASSERT leaves only this helper, not the test that called it. The frames after the
    // click give the source time to answer and the boards time to be built.
    void openRanks() {
        ASSERT_TRUE(world.scenes().loadNow("MM"));
        world.step(kFrame);
        auto* b = world.findPath("Canvas/Screens/Screen0/BtnRank");
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->getComponent<engine::Button>()->click());
        for (int i = 0; i < 4; ++i) world.step(kFrame);
    }
    // A missing path fails the test with its name and gives an empty text, so the caller goes on
    // without touching a null object.
    std::string text(const std::string& path) {
        auto* o = world.findPath(kScreen + path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->getComponent<engine::Text>()->text() : "";
    }
    // A missing path counts as hidden and does not fail the test, unlike text(). The whole chain
    // of parents must be active too.
    bool shown(const std::string& path) {
        auto* o = world.findPath(kScreen + path);
        return o && o->activeInHierarchy();
    }
    engine::World world;
};

// The field is all bots plus the player, and the player is last, so one number serves as the row
// count, the place shown and the place saved.
TEST_F(RankScreenTest, AFreshPlayerRanksLastAmongTheBotsAndClimbsAfterAWonLevel) {
    openRanks();
    const int field = static_cast<int>(game::OfflineRankSource::bots().size()) + 1;
    ASSERT_TRUE(shown("KillsBoard"));
    EXPECT_EQ(world.findPath(kScreen + "KillsBoard/View/Content")->childCount(), static_cast<std::size_t>(field));
    EXPECT_EQ(text("KillsOwn/Place"), std::to_string(field));
    EXPECT_EQ(world.store().getInt("PlayerKillRank"), field);
    EXPECT_FALSE(shown("LoadingKills"));
    EXPECT_FALSE(shown("ErrorPanel"));

    // What many won levels leave in the store: more than any bot's start and share of it.
    world.store().setInt("PlayerKills", 5000);
    world.store().setInt("PlayerHeadshots", 2000);
    // Opening again is what reads the new totals and moves the bots on.
    openRanks();
    EXPECT_EQ(text("KillsOwn/Place"), "1");
    EXPECT_EQ(text("HeadshotsOwn/Place"), "1");
    EXPECT_EQ(text("KillsOwn/Count"), "5000");
    EXPECT_TRUE(shown("KillsOwn/Medal0"));
    // The top row must carry the player's name, which ties the board itself to the place on the
    // own panel.
    EXPECT_EQ(text("KillsBoard/View/Content/Rank_1/Name"), world.store().getString("PlayerName"));
    EXPECT_GT(world.store().getInt("RankBotKills0"), game::OfflineRankSource::bots()[0].kills) << "the bots played too";
}

TEST_F(RankScreenTest, AHostileBoardFromOutsideIsRefusedWithAMessageAndChangesNothingSaved) {
    auto device = std::make_unique<platform::LocalDevice>();
    // Without a reachable network the screen would show the offline message, and the document
    // would not be looked at.
    device->setInternetReachable(true);
    auto& services = platform::Services::of(world);
    services.setDevice(std::move(device));
    services.setHttp(std::make_shared<HostileFetcher>());
    // The address is what switches the boards from the offline source to the remote one, so it
    // must be set before the screen opens.
    services.setRankBoardUrl("https://ranks.example/board.json");
    const int kills = world.store().getInt("PlayerKillRank");
    const int heads = world.store().getInt("PlayerHeadshotRank");
    openRanks();
    // The fetch runs on another thread, so real time has to pass as well as frames: up to 200
    // rounds of a 2 ms sleep and one step. The loop ends as soon as the panel is up.
    for (int i = 0; i < 200 && !shown("ErrorPanel"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        world.step(kFrame);
    }
    ASSERT_TRUE(shown("ErrorPanel"));
    EXPECT_NE(text("ErrorPanel/Message").find("refused"), std::string::npos) << text("ErrorPanel/Message");
    EXPECT_EQ(world.findPath(kScreen + "KillsBoard/View/Content")->childCount(), 0u);
    EXPECT_EQ(world.store().getInt("PlayerKillRank"), kills);
    EXPECT_EQ(world.store().getInt("PlayerHeadshotRank"), heads);
    // The bots were not set up, so a refused board is not quietly replaced by the offline one.
    EXPECT_EQ(world.store().getInt("RankBotsSeeded"), 0);
}

}  // namespace
