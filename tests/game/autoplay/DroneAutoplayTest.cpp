// DroneAutoplayTest.cpp -- the pilot plays the drone levels through: every soldier and every drone goes down,
// and the level ends only once the last drone is destroyed.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/SaveStore.h"
#include "game/core/GameInstances.h"
#include "game/ads/AdsManager.h"
#include "game/autoplay/AutoplayPilot.h"
#include "game/autoplay/AutoplaySession.h"
#include "game/core/GameManagerScript.h"
#include "game/core/MMStatsHolder.h"
#include "game/core/TimeManagerScript.h"
#include "game/hud/UIManagerScript.h"
#include "platform/Services.h"
#include "platform/analytics/LocalAnalytics.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// One playthrough: an index into the level table and the seed for the world's random numbers. Both
// go into the test's name.
struct DroneRun {
    int level;
    std::uint64_t seed;
};

class DroneAutoplayTest : public ::testing::TestWithParam<DroneRun> {
  protected:
    void SetUp() override { engine::log().clear(); }
    void TearDown() override { game::forgetInstances(); }
};

// Steps the world by hand instead of calling run(), because the rule under test concerns single
// frames: a complete result must not appear in a frame where a drone still lives.
TEST_P(DroneAutoplayTest, CompletesOnlyOnceEveryDroneIsDown) {
    const DroneRun run = GetParam();
    game::forgetInstances();
    engine::World world;
    world.setContentDir(FPS_CONTENT_DIR);
    world.setStore(engine::SaveStore::openInMemory());
    world.random().seed(run.seed);
    platform::Services::of(world).setAnalytics(std::make_unique<platform::LocalAnalytics>(world.clock(), ""));
    game::AutoplaySession session(world);
    std::string error;
    ASSERT_TRUE(session.begin(0, run.level, error)) << error;

    // Watch the level frame by frame: the placed drones count on the hub from the start, and while one
    // stands the result screen must not come up.
    std::vector<engine::GameObject*> drones;
    // Keeps the highest number of living drones seen. The count at the end is zero in a won level
    // and would not show that there had been any drones to destroy.
    int mostDrones = 0;
    bool completedWithDrones = false;
    // At most 36000 frames, ten minutes of play. The loop normally leaves at the first result.
    for (int frame = 0; frame < 600 * 60; ++frame) {
        world.step(kFrame);
        // The drones are listed after the step, so this list and the result read below describe
        // the same moment.
        game::AutoplayPilot::livingDrones(world, drones);
        mostDrones = std::max(mostDrones, static_cast<int>(drones.size()));
        const std::string result = session.pilot() ? session.pilot()->result : "";
        if (!result.empty()) {
            // Only a complete result counts against the level. A defeat with drones standing is
            // reported by the result check further down.
            completedWithDrones = result == "complete" && !drones.empty();
            break;
        }
    }
    const game::AutoplaySummary s = session.summary();
    EXPECT_EQ(s.result, "complete") << s.toJson();
    EXPECT_GE(mostDrones, 2) << "the layout's wheeled drone and turret";
    EXPECT_FALSE(completedWithDrones);
    game::GameManagerScript* hub = game::GameManagerScript::Instance.get();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->flyingDroneKillCount, 0);
    // The log was cleared in SetUp, so earlier runs can't add to this count. Two drones at five
    // bullets each make the lower bound of ten.
    EXPECT_GE(engine::log().countExact("Fire on droids!"), 10u) << "five bullets for each of two drones at least";
}

// Level 14 is played with seeds 1 and 5, so the level alone would give two tests the same name,
// which the test framework does not accept.
INSTANTIATE_TEST_SUITE_P(DroneLevels, DroneAutoplayTest,
                         ::testing::Values(DroneRun{14, 1}, DroneRun{20, 2}, DroneRun{26, 3}, DroneRun{32, 4}, DroneRun{14, 5}),
                         [](const ::testing::TestParamInfo<DroneRun>& p) {
                             return "Level" + std::to_string(p.param.level) + "Seed" + std::to_string(p.param.seed);
                         });

}  // namespace
