// LevelSelectionTest.cpp -- the mode picker, the paged level grid and the free-for-all picker in the menu.
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/meta/UpdatedLevelSelectionHandler.h"
#include "game/meta/fake_loading.h"
#include "tests/game/meta/MenuTestSupport.h"

namespace {

using menutest::kFrame;
using menutest::kScreens;

// Walks the test menu from the home screen to the paged level grid and checks what the stored
// progress opens. The grid builds its pages when its screen opens and removes them when it closes,
// so the level helpers work only while it is shown. Progress is a count of finished levels, used
// directly as the zero-based index of the next level. The mode and environment chosen earlier
// decide which store key that count comes from, and the choices are kept in the stats holder.
class LevelSelectionTest : public menutest::MenuFixture {
protected:
    // Looked up on each call because opening the menu again loads the scene again, which would
    // leave a kept reference pointing at the old grid.
    game::UpdatedLevelSelectionHandler& grid() {
        return *at(kScreens + "Screen2")->getComponent<game::UpdatedLevelSelectionHandler>();
    }
    // Home -> mode screen -> mission -> loadout -> level grid, by the buttons a player presses.
    void openMissionGrid() {
        openMenu();
        ASSERT_TRUE(click(kScreens + "Screen0/BtnPlay"));
        ASSERT_TRUE(click(kScreens + "Screen1/Mode0"));
        ASSERT_TRUE(click(kScreens + "Screen1/Play"));
        ASSERT_TRUE(click(kScreens + "Screen4/Play"));
        ASSERT_EQ(shownScreen(), 2);
    }
    // Takes level numbers from one, as players see them, and returns null outside the list.
    engine::GameObject* level(int n) {
        auto& buttons = grid().btnLevels;
        return n >= 1 && n <= static_cast<int>(buttons.size()) ? buttons[static_cast<std::size_t>(n - 1)].get()
                                                               : nullptr;
    }
    // Does not check for null, so n must be a level of the open grid.
    bool playable(int n) { return level(n)->getComponent<engine::Button>()->interactable; }
    bool pageButton(int which) { return grid().screenBtns[static_cast<std::size_t>(which)]->interactable; }
    int shownPage() {
        int found = -1;
        for (std::size_t i = 0; i < grid().screen.size(); ++i)
            if (grid().screen[i]->activeSelf()) {
                // Reports a second visible page, since exactly one may be shown at a time.
                EXPECT_EQ(found, -1);
                found = static_cast<int>(i);
            }
        return found;
    }
    int highlighted() {
        int found = -1;
        for (std::size_t i = 0; i < grid().levelHighLighter.size(); ++i)
            if (grid().levelHighLighter[i]->activeSelf()) found = static_cast<int>(i);
        // If several were lit, the last one would win; -1 means none is lit.
        return found;
    }
};

TEST_F(LevelSelectionTest, ModeScreenOpensWithFreeForAllSelected) {
    openMenu();
    ASSERT_TRUE(click(kScreens + "Screen0/BtnPlay"));
    EXPECT_EQ(shownScreen(), 1);
    EXPECT_EQ(holder().selectedMode, 2);
    EXPECT_TRUE(at(kScreens + "Screen1/Mode2/Selected")->activeSelf());
    EXPECT_FALSE(at(kScreens + "Screen1/Mode0/Selected")->activeSelf());
    EXPECT_TRUE(sentEvent("On Menu "));
    EXPECT_TRUE(sentEvent("Mode :  2  Selected"));
    EXPECT_FALSE(at(kScreens + "Screen1/ModeHint")->activeSelf());
    world.advanceGameSeconds(5.1, kFrame);
    EXPECT_TRUE(at(kScreens + "Screen1/ModeHint")->activeSelf());
    // Set to something other than 0 first, so the reset made by choosing mode 0 can be seen.
    holder().selectedEnvID = 3;
    ASSERT_TRUE(click(kScreens + "Screen1/Mode0"));
    EXPECT_EQ(holder().selectedMode, 0);
    EXPECT_EQ(holder().selectedEnvID, 0);
    EXPECT_TRUE(sentEvent("Mode :  0  Selected"));
}

TEST_F(LevelSelectionTest, FreshStoreOpensPageZeroWithOnlyLevelOnePlayable) {
    openMissionGrid();
    ASSERT_EQ(grid().btnLevels.size(), 104u);
    EXPECT_EQ(grid().prefixTag, "LevelCount");
    EXPECT_EQ(shownPage(), 0);
    EXPECT_FALSE(pageButton(0));
    EXPECT_TRUE(pageButton(1));
    EXPECT_EQ(highlighted(), 0);
    EXPECT_EQ(grid().LevelTextCount[0]->text(), "LEVEL 1");
    EXPECT_EQ(level(1)->name(), "1");
    // With no progress stored the count is 0, so only level 0 + 1 = 1 is open.
    for (int n = 1; n <= 104; ++n) EXPECT_EQ(playable(n), n == 1) << n;
    EXPECT_EQ(grid().screen[0]->name(), "Screen_1");
    EXPECT_EQ(grid().screen[3]->name(), "Screen_4");
}

TEST_F(LevelSelectionTest, OpeningPageAndPlayableLevelsFollowTheProgress) {
    struct Case {
        int count;
        int page;
    };
    // A page holds 104 / 4 = 26 levels, so the opening page is the count divided by 26: 25 gives
    // 0, 26 and 51 give 1, 52 gives 2 and 99 gives 3.
    for (Case c : {Case{0, 0}, Case{25, 0}, Case{26, 1}, Case{51, 1}, Case{52, 2}, Case{99, 3}}) {
        SCOPED_TRACE(c.count);
        store().setInt("LevelCount", c.count);
        // Loads the menu again for each case, so the page left by the previous case does not carry
        // over.
        openMissionGrid();
        EXPECT_EQ(shownPage(), c.page);
        EXPECT_EQ(grid().countScreenIndex, c.page);
        EXPECT_EQ(pageButton(0), c.page != 0);
        EXPECT_EQ(highlighted(), c.count);
        EXPECT_EQ(holder().selectedLevelID, c.count);
        // Stops at 100 because the buttons after that are hidden.
        for (int n = 1; n <= 100; ++n) EXPECT_EQ(playable(n), n <= c.count + 1) << n;
    }
}

TEST_F(LevelSelectionTest, LevelsBeyondTheLimitAreHidden) {
    openMissionGrid();
    // The last four buttons exist to fill the fourth page but stay switched off.
    for (int n = 1; n <= 104; ++n) EXPECT_EQ(level(n)->activeSelf(), n <= 100) << n;
}

TEST_F(LevelSelectionTest, PageButtonsWalkThePagesAndDisableAtTheEnds) {
    openMissionGrid();
    const int expected[] = {1, 2, 3};
    for (int page : expected) {
        grid().BtnOnNextScreenClick();
        EXPECT_EQ(shownPage(), page);
        EXPECT_TRUE(pageButton(0));
        EXPECT_EQ(pageButton(1), page != 3);
    }
    // One press beyond the last page must leave the index where it is.
    grid().BtnOnNextScreenClick();
    EXPECT_EQ(shownPage(), 3) << "no page past the last";
    for (int page : {2, 1, 0}) {
        grid().BtnOnPreviousScreenClick();
        EXPECT_EQ(shownPage(), page);
        EXPECT_TRUE(pageButton(1));
        EXPECT_EQ(pageButton(0), page != 0);
    }
}

TEST_F(LevelSelectionTest, ClosingRemovesThePagesAndReopeningKeepsThePageLastShown) {
    store().setInt("LevelCount", 30);
    openMissionGrid();
    // A count of 30 opens page 30 / 26 = 1, and this moves on to page 2. After reopening, a page
    // worked out again from the progress would be 1, so seeing 2 proves the index was kept.
    grid().BtnOnNextScreenClick();
    EXPECT_EQ(grid().countScreenIndex, 2);
    menu().BtnOnBackClickGeneric();
    // The frame is finished before the pages are counted, so that their removal has taken effect.
    world.step(kFrame);
    EXPECT_EQ(shownScreen(), 4);
    EXPECT_TRUE(grid().btnLevels.empty());
    // The button count starts again from zero; otherwise rebuilding would number the levels on
    // from 104.
    EXPECT_EQ(grid().totalCount, 0);
    EXPECT_EQ(at(kScreens + "Screen2/Pages")->childCount(), 0u);
    menu().OnBtnPlayClick();
    world.step(kFrame);
    EXPECT_EQ(grid().btnLevels.size(), 104u);
    EXPECT_EQ(at(kScreens + "Screen2/Pages")->childCount(), 4u);
    EXPECT_EQ(shownPage(), 2);
}

TEST_F(LevelSelectionTest, TappingALevelSelectsItAndStartsLoadingAtOnce) {
    store().setInt("LevelCount", 10);
    openMissionGrid();
    // Pressing the real button both selects and starts, with no separate Play press.
    ASSERT_TRUE(level(5)->getComponent<engine::Button>()->click());
    EXPECT_EQ(holder().selectedLevelID, 4);
    EXPECT_EQ(highlighted(), 4);
    EXPECT_TRUE(at("Loader")->activeSelf());
    EXPECT_EQ(at("Loader")->getComponent<game::fake_loading>()->SceneNameToLoad, "MenuLevel");
    EXPECT_EQ(store().getInt("MMTutorial"), 1);
    // A little more than the two seconds the loading bar needs before it lets the scene in.
    world.advanceGameSeconds(2.2, kFrame);
    EXPECT_EQ(world.scenes().currentName(), "MenuLevel");
    EXPECT_EQ(holder().selectedLevelID, 4) << "the choice survives the scene change";
}

TEST_F(LevelSelectionTest, LockedLevelIgnoresTheTap) {
    openMissionGrid();
    // A locked button refuses the click, so its listener never runs and no load starts.
    EXPECT_FALSE(level(2)->getComponent<engine::Button>()->click());
    EXPECT_FALSE(at("Loader")->activeSelf());
}

TEST_F(LevelSelectionTest, FreeForAllReadsTheEnvironmentsOwnProgress) {
    store().setInt("LevelCount", 0);
    // The two counts differ on purpose: if the grid read the mission count instead, level 1 would
    // be selected rather than index 30.
    store().setInt("LevelCountEnv3", 30);
    openMenu();
    // Jumps straight to the loadout screen, so the mode has to be set by hand below.
    showOnly(4);
    holder().selectedMode = 2;
    menu().OnBtnPlayClick();
    // The picker does not appear at once, so time has to pass before its screen is checked.
    world.advanceGameSeconds(0.65, kFrame);
    ASSERT_EQ(shownScreen(), 11);
    EXPECT_EQ(holder().selectedEnvID, 1);
    EXPECT_TRUE(at(kScreens + "Screen11/Env1/Highlight")->activeSelf());
    ASSERT_TRUE(click(kScreens + "Screen11/Env3"));
    ASSERT_EQ(shownScreen(), 2);
    EXPECT_EQ(grid().prefixTag, "LevelCountEnv3");
    EXPECT_EQ(holder().selectedLevelID, 30);
    EXPECT_EQ(shownPage(), 1);
    // With 30 finished, level 31 is the next and last one open, and it lies on page 30 / 26 = 1.
    EXPECT_TRUE(playable(31));
    EXPECT_FALSE(playable(32));
    EXPECT_TRUE(logged("prefixTag 30"));
    // The same Play call now acts on the level grid and starts the load instead of changing
    // screens.
    menu().OnBtnPlayClick();
    EXPECT_TRUE(logged("Profix LS :LevelCountEnv3"));
    EXPECT_EQ(at("Loader")->getComponent<game::fake_loading>()->SceneNameToLoad, "MenuLevelSnow");
}

TEST_F(LevelSelectionTest, MissionGridLogsTheFreeForAllKeyWhateverTheMode) {
    // The logged number is read from the free-for-all key of environment 0, while the grid itself
    // still uses "LevelCount". The 7 therefore shows up only in the log.
    store().setInt("LevelCountEnv0", 7);
    openMissionGrid();
    EXPECT_TRUE(logged("prefixTag 7"));
    EXPECT_EQ(grid().prefixTag, "LevelCount");
}

TEST_F(LevelSelectionTest, SelectingALevelWithoutStartingMarksIt) {
    openMissionGrid();
    // This call only selects. The load in the tap test comes from the button's own click.
    grid().BtnOnLevelClick(3);
    EXPECT_EQ(holder().selectedLevelID, 3);
    EXPECT_TRUE(logged("Clicked!"));
    EXPECT_FALSE(at("Loader")->activeSelf());
}

}  // namespace
