// LevelSelectionFixedGridTest.cpp -- the fixed level grid: environment locks, the 42-level cap, highlight, load.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "game/meta/LevelSelectionHandler.h"
#include "tests/game/meta/MenuTestSupport.h"

namespace {

using menutest::kFrame;

// Builds a level grid by hand instead of loading the menu, so the number of levels and
// environments is under the test's control. 45 levels are more than the cap of 42, which leaves
// three buttons to prove that the cap holds. A test calls build(), writes progress to the store
// and then calls open(), because the grid reads the store when it is enabled. Environment and
// level numbers are counted from zero in calls and from one in store keys.
constexpr int kLevels = 45;
constexpr int kEnvs = 3;

class LevelSelectionFixedGridTest : public menutest::MenuFixture {
protected:
    void build() {
        ASSERT_TRUE(world.scenes().loadNow("MenuLevel"));
        auto* holderObject = world.createObject("Holder");
        auto* h = holderObject->addComponent<game::MMStatsHolder>();
        // Indexed by environment number, so environment 1 loads "MenuLevelCity".
        h->envSceneName = {"MenuLevel", "MenuLevelCity", "MenuLevelDesert"};
        gridObject = world.createObject("FixedGrid");
        // The grid stays off while its lists are filled, since enabling it walks through them. It
        // is still off when build() returns.
        gridObject->setActive(false);
        grid = gridObject->addComponent<game::LevelSelectionHandler>();
        grid->btnLevelSprites = {"locked", "open"};
        grid->checksSprites = {"off", "on"};
        grid->envName = {"WAREHOUSE", "CITY", "DESERT"};
        grid->soloModeEnvTags = {"Env_1", "Env_2", "Env_3"};
        grid->soloEnvStatusTag = {"isEnv_1", "isEnv_2", "isEnv_3"};
        for (int i = 0; i < kLevels; ++i) {
            auto* b = world.createObject("Level" + std::to_string(i + 1), gridObject);
            b->addComponent<engine::Image>();
            // Button, lock and mark of a level share one index across the three lists, so they
            // must be added together and in the same order.
            grid->btnLevels.emplace_back(b->addComponent<engine::Button>());
            grid->btnLocks.emplace_back(world.createObject("Lock", b));
            grid->isSelectedLevels.emplace_back(world.createObject("Mark", b));
        }
        for (int e = 0; e < kEnvs; ++e) {
            auto* b = world.createObject("Env" + std::to_string(e), gridObject);
            // Created before the other children so that it is child 0, the one the environment
            // test reads.
            world.createObject("Shine", b);
            auto* button = b->addComponent<engine::Button>();
            // Starts locked, so a button found open later was opened by the grid.
            button->interactable = false;
            grid->btnEnv.emplace_back(button);
            grid->envLocks.emplace_back(world.createObject("EnvLock", b));
            grid->envHighter.emplace_back(world.createObject("EnvHighlight", b));
            grid->EnvCheck.emplace_back(world.createObject("Check", b)->addComponent<engine::Image>());
        }
        auto* bar = world.createObject("Bar", gridObject);
        grid->loadingBar = bar->addComponent<engine::Image>();
        grid->loadingScreen = world.createObject("Cover", gridObject);
        grid->loadingScreen->setActive(false);
        world.step(kFrame);
    }
    void open() {
        gridObject->setActive(true);
        world.step(kFrame);
    }
    int openLevels() {
        int n = 0;
        for (auto& b : grid->btnLevels) n += b->interactable ? 1 : 0;
        return n;
    }
    // Index of the first mark that is switched on, or -1 if none is.
    int mark() {
        for (std::size_t i = 0; i < grid->isSelectedLevels.size(); ++i)
            if (grid->isSelectedLevels[i]->activeSelf()) return static_cast<int>(i);
        return -1;
    }
    engine::GameObject* gridObject = nullptr;
    game::LevelSelectionHandler* grid = nullptr;
};

TEST_F(LevelSelectionFixedGridTest, OpenLevelsAndHighlightFollowTheEnvironmentCounter) {
    struct Case {
        int value;
        int open;
        int mark;
    };
    build();
    // A counter of n opens the first n levels and marks the last of them, index n - 1. 43 is above
    // the cap, so it gives the same result as 42: 42 open, mark 41.
    for (Case c : {Case{1, 1, 0}, Case{5, 5, 4}, Case{42, 42, 41}, Case{43, 42, 41}}) {
        SCOPED_TRACE(c.value);
        store().setInt("Env_1", c.value);
        // From the second case on the grid is already open, and only switching it off and on makes
        // it read the new counter.
        gridObject->setActive(false);
        open();
        EXPECT_EQ(openLevels(), c.open);
        for (int i = 0; i < kLevels; ++i) {
            const bool isOpen = i < c.open;
            EXPECT_EQ(grid->btnLocks[i]->activeSelf(), !isOpen) << i;
            EXPECT_EQ(grid->btnLevels[i]->gameObject()->getComponent<engine::Image>()->picture,
                      isOpen ? "open" : "locked");
        }
        EXPECT_EQ(mark(), c.mark);
        EXPECT_EQ(holder().selectedLevelID, c.mark);
    }
}

TEST_F(LevelSelectionFixedGridTest, CounterOfZeroOpensNothingAndReportsTheMissingMark) {
    build();
    open();
    EXPECT_EQ(openLevels(), 0);
    EXPECT_EQ(mark(), -1);
    // With no counter stored the index comes out as 0 - 1 = -1, which must be logged and not used
    // to reach into the list.
    EXPECT_TRUE(logged("LevelSelectionHandler: no level mark -1"));
}

TEST_F(LevelSelectionFixedGridTest, EnvironmentStatusUnlocksButtonsAndLateEnvironments) {
    build();
    store().setInt("Env_2", 16);
    store().setInt("isEnv_3", 1);
    open();
    // These keys lie beyond the three environments the grid was given, so they are written without
    // any button to show for them.
    for (int e = 4; e <= 7; ++e) EXPECT_EQ(store().getInt("isEnv_" + std::to_string(e)), 1) << e;
    EXPECT_FALSE(grid->btnEnv[0]->interactable);
    // Environment 2 has level progress but no status key, and progress alone does not open its
    // button.
    EXPECT_FALSE(grid->btnEnv[1]->interactable);
    EXPECT_TRUE(grid->btnEnv[2]->interactable);
    EXPECT_FALSE(grid->envLocks[2]->activeSelf());
    EXPECT_TRUE(grid->envLocks[0]->activeSelf());
    EXPECT_TRUE(grid->btnEnv[0]->gameObject()->child(0)->activeSelf());
    EXPECT_FALSE(grid->btnEnv[1]->gameObject()->child(0)->activeSelf());
}

TEST_F(LevelSelectionFixedGridTest, EnvironmentTapSwitchesChecksAndLevels) {
    build();
    store().setInt("Env_1", 3);
    store().setInt("Env_3", 9);
    open();
    // The handler is called directly, as the button for this environment is still locked.
    grid->OnEnvClickByID(2);
    EXPECT_EQ(holder().selectedEnvID, 2);
    EXPECT_EQ(grid->EnvCheck[2]->picture, "on");
    EXPECT_EQ(grid->EnvCheck[0]->picture, "off");
    EXPECT_TRUE(grid->envHighter[2]->activeSelf());
    EXPECT_FALSE(grid->envHighter[0]->activeSelf());
    // Before the tap three levels were open, from Env_1; now the count comes from Env_3.
    EXPECT_EQ(openLevels(), 9);
    EXPECT_TRUE(logged("9 ENV_id  2"));
    EXPECT_TRUE(logged("Env_Tag :Env_3 9"));
}

TEST_F(LevelSelectionFixedGridTest, LevelTapReportsAndPlayLoadsTheEnvironmentScene) {
    build();
    store().setInt("Env_1", 5);
    open();
    grid->OnEnvClickByID(1);
    grid->BtnOnLevelClick(2);
    EXPECT_EQ(holder().selectedLevelID, 2);
    EXPECT_EQ(mark(), 2);
    // The event counts environments from zero and levels from one, so indices 1 and 2 are reported
    // as 1 and 3.
    EXPECT_TRUE(sentEvent("Env 1 Level 3 Clicked"));
    grid->TriggerGameplyaScene();
    // The cover must be up at once, before the scene has changed.
    EXPECT_TRUE(grid->loadingScreen->activeSelf());
    world.advanceRealSeconds(0.5, kFrame);
    EXPECT_EQ(world.scenes().currentName(), "MenuLevelCity");
}

TEST_F(LevelSelectionFixedGridTest, ClosingLocksEveryLevel) {
    build();
    store().setInt("Env_1", 10);
    open();
    gridObject->setActive(false);
    // Closing resets the buttons, so no level from an earlier opening stays open in the next one.
    EXPECT_EQ(openLevels(), 0);
    for (auto& lock : grid->btnLocks) EXPECT_TRUE(lock->activeSelf());
}

}  // namespace
