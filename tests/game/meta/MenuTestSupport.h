// MenuTestSupport.h -- a world with the menu test scene loaded on a freshly seeded store.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Button.h"
#include "game/core/MMStatsHolder.h"
#include "game/meta/GameplayStatistic.h"
#include "game/meta/MMHandler.h"
#include "platform/Services.h"
#include "platform/analytics/LocalAnalytics.h"

namespace menutest {

constexpr double kFrame = engine::kDefaultFrameTime;
inline const std::string kScreens = "Canvas/Screens/";

// Gives each test its own world on the test content, with the store seeded but no menu open yet.
// Tests call openMenu() first, since menu() needs a live MMHandler.
class MenuFixture : public ::testing::Test {
protected:
    void SetUp() override {
        world.setContentDir(FPS_TEST_DATA_DIR "/content");
        auto analytics = std::make_unique<platform::LocalAnalytics>(world.clock(), "");
        // Taken before ownership moves to the services; it only observes, and stays valid while
        // they keep this object.
        events = analytics.get();
        platform::Services::of(world).setAnalytics(std::move(analytics));
        world.createObject("Seed")->addComponent<game::GameplayStatistic>();
        // Gives the seeding component its frame before a menu reads the store.
        world.step(kFrame);
    }
    // Loads the menu again, as a return from a level does: every enabling step runs again.
    void openMenu() {
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(world.scenes().loadNow("MenuMain"));
        world.step(kFrame);
        ASSERT_TRUE(game::MMHandler::instance);
    }
    game::MMHandler& menu() { return *game::MMHandler::instance; }
    // Falls back to a search when Instance is unset. One holder must exist, as the result is
    // dereferenced.
    game::MMStatsHolder& holder() {
        auto* h = game::MMStatsHolder::Instance ? game::MMStatsHolder::Instance.get()
                                                : world.findObjectOfType<game::MMStatsHolder>(true);
        return *h;
    }
    // Returns null after recording the failure, so callers must check or know the path.
    engine::GameObject* at(const std::string& path) {
        engine::GameObject* o = world.findPath(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    bool click(const std::string& path) {
        engine::GameObject* o = at(path);
        if (!o) return false;
        auto* b = o->getComponent<engine::Button>();
        return b && b->click();
    }
    // Gives -1 when no screen is shown. Two at once are a failure, and the higher index is
    // returned.
    int shownScreen() {
        int found = -1;
        for (int i = 0; i < 12; ++i)
            if (menu().isScreenShown(i)) {
                EXPECT_EQ(found, -1) << "screens " << found << " and " << i << " both shown";
                found = i;
            }
        return found;
    }
    // Bypasses the menu's own steps, but the enabling code of the screen still runs and may change
    // the selected mode.
    void showOnly(int index) {
        for (int i = 0; i < 12; ++i) at(kScreens + "Screen" + std::to_string(i))->setActive(i == index);
    }
    bool logged(const std::string& text) {
        const auto& lines = engine::log().lines();
        return std::any_of(lines.begin(), lines.end(), [&](const engine::LogLine& l) { return l.text == text; });
    }
    bool sentEvent(const std::string& name) {
        for (auto& e : events->events())
            if (e["name"] == name) return true;
        return false;
    }
    engine::SaveStore& store() { return world.store(); }

    engine::World world;
    platform::LocalAnalytics* events = nullptr;
};

}  // namespace menutest
