// MenuTest.cpp -- the main menu: enabling on a fresh store, unlocks, forced purchases, forward and back steps.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/meta/EnvSelectionScript.h"
#include "game/meta/fake_loading.h"
#include "tests/game/meta/MenuTestSupport.h"

namespace {

using menutest::kFrame;
using menutest::kScreens;

// Adds readouts of labels and sliders to the shared fixture. A typical test changes the store or
// the holder first and then calls openMenu(), because the menu acts on those values while it is
// being enabled.
class MenuTest : public menutest::MenuFixture {
protected:
    // For paths known to exist and to carry a Text: at() records a missing object but still hands
    // back null, which is used here unchecked.
    std::string text(const std::string& path) { return at(path)->getComponent<engine::Text>()->text(); }
    float slider(const std::string& name) {
        return at(kScreens + "Screen3/" + name)->getComponent<engine::Slider>()->value();
    }
};

TEST_F(MenuTest, FreshStoreShowsTheSeededWalletProfileAndSettings) {
    openMenu();
    EXPECT_EQ(shownScreen(), 0);
    EXPECT_TRUE(at("Canvas/TopBar/Logo")->activeSelf());
    EXPECT_EQ(text("Canvas/TopBar/Wallet/Coins"), "1000");
    EXPECT_EQ(text(kScreens + "Screen5/Coins"), "1000");
    EXPECT_EQ(text("Canvas/TopBar/Kills"), "0");
    EXPECT_EQ(text("Canvas/TopBar/Headshots"), "0");
    const std::string name = text("Canvas/TopBar/Name");
    // "Soldier" has 7 letters, so a longer name proves that something follows the prefix.
    ASSERT_GT(name.size(), 7u);
    EXPECT_EQ(name.substr(0, 7), "Soldier");
    EXPECT_EQ(name, store().getString("PlayerName"));
    EXPECT_EQ(at("Canvas/TopBar/Avatar")->getComponent<engine::Image>()->picture, "avatar_round_3");
    EXPECT_EQ(at("Canvas/TopBar/Flag")->getComponent<engine::Image>()->picture, "flag_24");
    EXPECT_EQ(menu().selectedFlagID, 0);
    EXPECT_TRUE(at(kScreens + "Screen3/Lang0/Selected")->activeSelf());
    EXPECT_FALSE(at(kScreens + "Screen3/Lang1/Selected")->activeSelf());
    // The chosen language row is marked twice, by its Selected child and by a slightly larger
    // scale, 2.1 against 2.0.
    EXPECT_FLOAT_EQ(at(kScreens + "Screen3/Lang0")->localScale().x, 2.1f);
    EXPECT_FLOAT_EQ(at(kScreens + "Screen3/Lang1")->localScale().x, 2.0f);
    EXPECT_NEAR(slider("Music"), 0.6f, 1e-6);
    EXPECT_NEAR(slider("Sound"), 0.5f, 1e-6);
    EXPECT_NEAR(slider("Sensitivity"), 3.5f, 1e-6);
    // The stored volumes have to reach the audio sources when the menu opens, not just the
    // sliders.
    EXPECT_NEAR(at("BGSource")->getComponent<engine::AudioSource>()->volume, 0.6f, 1e-6);
    EXPECT_NEAR(at("SFXSource")->getComponent<engine::AudioSource>()->volume, 0.5f, 1e-6);
}

// 49 and 50 pin the border: at 49 the button is off with its lock showing, at 50 it is on with the
// lock gone.
TEST_F(MenuTest, TeamMatchButtonUnlocksAtLevelFifty) {
    for (int count : {0, 49, 50, 51}) {
        SCOPED_TRACE(count);
        // Written before the menu opens, as the button state is worked out on enabling.
        store().setInt("LevelCount", count);
        openMenu();
        EXPECT_EQ(at(kScreens + "Screen0/BtnTDM")->getComponent<engine::Button>()->interactable, count >= 50);
        EXPECT_EQ(at(kScreens + "Screen0/BtnTDM/Lock")->activeSelf(), count < 50);
    }
}

// The border is strict: exactly 1000 coins, the fresh wallet, leaves the flag at 0, and 1001 sets
// it.
TEST_F(MenuTest, TeamMatchTutorialFlagNeedsMoreThanAThousandCoins) {
    struct Case {
        int coins;
        int isTDMT;
    };
    for (Case c : {Case{999, 0}, Case{1000, 0}, Case{1001, 1}, Case{5000, 1}}) {
        SCOPED_TRACE(c.coins);
        // Reset for each case, otherwise the 1 written at 1001 coins would still be there at 5000
        // and prove nothing.
        store().setInt("isTDMT", 0);
        store().setInt("haveCoins", c.coins);
        openMenu();
        EXPECT_EQ(store().getInt("isTDMT"), c.isTDMT);
    }
}

// The charge is 5000 per enabling and is taken even when the wallet cannot cover it: 1000 becomes
// -4000, then -9000, then -14000. The holder's flag outlives the scene reload, which is why it
// repeats until Play clears it.
TEST_F(MenuTest, ForcedCQ16PurchaseChargesOnEveryEnablingUntilPlayClearsIt) {
    // This first opening comes before the flag is set and costs nothing, so visit 1 starts from
    // the full 1000.
    openMenu();
    holder().isCQ16 = true;
    for (int visit = 1; visit <= 3; ++visit) {
        SCOPED_TRACE(visit);
        openMenu();
        EXPECT_EQ(store().getInt("haveCoins"), 1000 - 5000 * visit);
        EXPECT_EQ(store().getInt("CQ16"), 1);
        EXPECT_EQ(shownScreen(), 4);
        EXPECT_TRUE(at(kScreens + "Screen4/CQOffer")->activeSelf());
        EXPECT_FALSE(at(kScreens + "Screen4/Back")->activeSelf());
        EXPECT_FALSE(at(kScreens + "Screen4/BtnTeamMatch")->getComponent<engine::Button>()->interactable);
        EXPECT_FLOAT_EQ(at(kScreens + "Screen4/Weapons/Content/W5")->localScale().y, 1.1f);
    }
    // In mode 0 Play also takes the level from LevelCount and starts the level scene.
    holder().selectedMode = 0;
    menu().OnBtnPlayClick();
    EXPECT_FALSE(holder().isCQ16);
    EXPECT_EQ(holder().selectedLevelID, store().getInt("LevelCount"));
    // Real seconds here, where the other waits in these tests count game seconds.
    world.advanceRealSeconds(0.5, kFrame);
    EXPECT_EQ(world.scenes().currentName(), "MenuLevel");
    openMenu();
    // With the flag cleared a further opening charges nothing: the balance stays at -14000 and the
    // home screen is back.
    EXPECT_EQ(store().getInt("haveCoins"), 1000 - 5000 * 3);
    EXPECT_EQ(shownScreen(), 0);
}

// Shares screen 4 with the CQ16 offer but only presents: the wallet keeps its 1000 and CQ16 stays
// 0.
TEST_F(MenuTest, SpectrePresentationChargesNothing) {
    openMenu();
    holder().isSpectre = true;
    openMenu();
    EXPECT_EQ(store().getInt("haveCoins"), 1000);
    EXPECT_EQ(store().getInt("CQ16"), 0);
    EXPECT_EQ(shownScreen(), 4);
    EXPECT_TRUE(at(kScreens + "Screen4/SpectreOffer")->activeSelf());
}

// The flag is used up by the enabling that reads it, so the second opening lands on the home
// screen again.
TEST_F(MenuTest, ReturnFromTeamMatchOpensTheModeScreenOnce) {
    openMenu();
    holder().isModeSelection = true;
    openMenu();
    EXPECT_EQ(shownScreen(), 1);
    EXPECT_FALSE(holder().isModeSelection);
    EXPECT_TRUE(at(kScreens + "Screen1/ModeHint")->activeSelf());
    openMenu();
    EXPECT_EQ(shownScreen(), 0);
}

// One row of the Play table: starting screen and mode, then the screen at once and after the
// delay. An expected value of -1 means that no screen is shown in between.
struct Forward {
    int visible;
    int mode;
    int expected;       // right after Play
    int expectedLater;  // after 0.6 s
};

// Screen 4 is where the mode matters most: mode 0 goes straight to 2, while modes 1 and 2 first
// hide everything and reach 7 or 11 after the delay. Rows with two equal values also prove that no
// late change follows.
TEST_F(MenuTest, ForwardStepFollowsTheFixedTable) {
    const Forward table[] = {
        {0, 0, 1, 1}, {1, 0, 4, 4}, {1, 1, 4, 4}, {1, 2, 1, 1}, {1, 7, 1, 1}, {4, 0, 2, 2},
        {4, 1, -1, 7}, {4, 2, -1, 11}, {7, 1, 8, 8}, {3, 0, 1, 1}, {9, 0, 1, 1},
    };
    openMenu();
    for (const Forward& f : table) {
        SCOPED_TRACE(::testing::Message() << "screen " << f.visible << " mode " << f.mode);
        showOnly(f.visible);
        // The mode screen picks mode 2 when it is switched on; the case's mode comes after.
        holder().selectedMode = f.mode;
        menu().OnBtnPlayClick();
        EXPECT_EQ(shownScreen(), f.expected);
        // Slightly past the 0.6 s of the delayed step, so that frame rounding cannot leave it
        // pending and let it spill into the next row.
        world.advanceGameSeconds(0.65, kFrame);
        EXPECT_EQ(shownScreen(), f.expectedLater);
    }
    // Checked once after the loop, because the messages come from different rows.
    EXPECT_TRUE(logged("Is Solo Mode Selected!"));
    EXPECT_TRUE(logged("Is Squard Mode Selected!"));
    EXPECT_TRUE(logged("Is Free For All Mode Selected!"));
    EXPECT_TRUE(sentEvent("On Play Button Click!"));
}

struct Back {
    int visible;
    int mode;
    int expected;
    int expectedLater;
};

// From screen 2 the mode decides: 0 and 1 return to 4 at once, 2 passes through an empty moment to
// 11. Screens 5, 9 and 10 have no back step here and stay as they are.
TEST_F(MenuTest, BackStepFollowsTheFixedTable) {
    const Back table[] = {
        {0, 0, 10, 10}, {1, 0, 0, 0}, {4, 0, 1, 1}, {2, 0, 4, 4}, {2, 1, 4, 4}, {2, 2, -1, 11},
        {7, 1, 4, 4},   {3, 0, 0, 0}, {11, 2, 4, 4}, {5, 0, 5, 5}, {9, 0, 9, 9}, {10, 0, 10, 10},
    };
    openMenu();
    for (const Back& b : table) {
        SCOPED_TRACE(::testing::Message() << "screen " << b.visible << " mode " << b.mode);
        showOnly(b.visible);
        holder().selectedMode = b.mode;
        menu().BtnOnBackClickGeneric();
        EXPECT_EQ(shownScreen(), b.expected);
        world.advanceGameSeconds(0.65, kFrame);
        EXPECT_EQ(shownScreen(), b.expectedLater);
    }
}

TEST_F(MenuTest, HomeRowOpensItsScreenAndHidesTheLogo) {
    struct Case {
        const char* button;
        int screen;
    };
    openMenu();
    for (Case c : {Case{"BtnSettings", 3}, Case{"BtnWeapons", 4}, Case{"BtnRank", 9}, Case{"BtnFreeCoins", 6}}) {
        SCOPED_TRACE(c.button);
        // Each round starts from home, so the logo is seen coming back before the next button
        // hides it.
        menu().BtnHomeClick();
        ASSERT_EQ(shownScreen(), 0);
        EXPECT_TRUE(at("Canvas/TopBar/Logo")->activeSelf());
        ASSERT_TRUE(click(kScreens + "Screen0/" + c.button));
        EXPECT_EQ(shownScreen(), c.screen);
        EXPECT_FALSE(at("Canvas/TopBar/Logo")->activeSelf());
    }
}

// The first trigger opens the profile and writes MMT = 1; with that stored, the second one leaves
// the player on the home screen.
TEST_F(MenuTest, ProfileHintShowsOnlyOnce) {
    openMenu();
    menu().TriggerMMProfileT();
    EXPECT_EQ(shownScreen(), 5);
    EXPECT_TRUE(at(kScreens + "Screen5/Arrow")->activeSelf());
    EXPECT_EQ(store().getInt("MMT"), 1);
    menu().BtnHomeClick();
    menu().TriggerMMProfileT();
    EXPECT_EQ(shownScreen(), 0);
}

TEST_F(MenuTest, SettingsSlidersStoreTheirValues) {
    openMenu();
    // Switched on directly, without the Settings button, so only the sliders are under test.
    at(kScreens + "Screen3")->setActive(true);
    at(kScreens + "Screen3/Music")->getComponent<engine::Slider>()->setValue(0.25f);
    at(kScreens + "Screen3/Sound")->getComponent<engine::Slider>()->setValue(0.75f);
    at(kScreens + "Screen3/Sensitivity")->getComponent<engine::Slider>()->setValue(6.0f);
    EXPECT_FLOAT_EQ(store().getFloat("music"), 0.25f);
    EXPECT_FLOAT_EQ(store().getFloat("sound"), 0.75f);
    EXPECT_FLOAT_EQ(store().getFloat("sensitivity"), 6.0f);
    // The music slider acts on the playing source at once, without the menu being reopened.
    EXPECT_FLOAT_EQ(at("BGSource")->getComponent<engine::AudioSource>()->volume, 0.25f);
}

// The id is stored and the old row loses its mark before the name lookup fails, so 7 ends up saved
// with an error in the log and no crash.
TEST_F(MenuTest, LanguageFlagOutsideTheTableIsSkippedWithAnError) {
    openMenu();
    menu().BtnOnLanguageFlagClick(7);
    EXPECT_EQ(store().getInt("languageID"), 7);
    EXPECT_FALSE(at(kScreens + "Screen3/Lang0/Selected")->activeSelf());
    EXPECT_TRUE(logged("MMHandler: no language name 7"));
}

// The fee depends on tapping an environment, not on the one preselected: environment 0 is chosen
// by default and Play takes nothing. Start then shows the loader, which changes the scene itself
// once its bar has run.
TEST_F(MenuTest, TeamMatchStartsTheSelectedEnvironmentThroughTheLoadingBar) {
    openMenu();
    showOnly(4);
    menu().TryMultiplayerMode();
    EXPECT_EQ(holder().selectedMode, 1);
    EXPECT_EQ(holder().selectedEnvID, 0);
    EXPECT_EQ(shownScreen(), 7);
    menu().OnBtnPlayClick();
    EXPECT_EQ(shownScreen(), 8);
    EXPECT_EQ(store().getInt("haveCoins"), 1000) << "no environment tapped: no fee";
    ASSERT_TRUE(click(kScreens + "Screen8/Start"));
    EXPECT_TRUE(at("Loader")->activeSelf());
    EXPECT_EQ(at("Loader")->getComponent<game::fake_loading>()->SceneNameToLoad, "MenuLevel");
    world.advanceGameSeconds(2.2, kFrame);
    EXPECT_EQ(world.scenes().currentName(), "MenuLevel");
}

// Environment 2 costs exactly the 1000 coins in the wallet, which is still enough; environment 3
// is beyond it.
TEST_F(MenuTest, TeamMatchFeeIsChargedOnPlayAndTooDearEnvironmentsAreRefused) {
    openMenu();
    showOnly(4);
    menu().TryMultiplayerMode();
    ASSERT_TRUE(click(kScreens + "Screen7/Env2"));
    EXPECT_EQ(holder().selectedEnvID, 2);
    EXPECT_TRUE(at(kScreens + "Screen7/Env2/Border")->activeSelf());
    EXPECT_FALSE(at(kScreens + "Screen7/Env0/Border")->activeSelf());
    // The click itself succeeds, because the refusal happens after it: a notice appears, and the
    // selection and amount of environment 2 stay.
    ASSERT_TRUE(click(kScreens + "Screen7/Env3"));
    EXPECT_TRUE(at(kScreens + "Screen7/NotEnough")->activeSelf());
    EXPECT_EQ(holder().selectedEnvID, 2);
    auto* picker = at(kScreens + "Screen7")->getComponent<game::EnvSelectionScript>();
    EXPECT_EQ(picker->playAmount, 1000);
    menu().OnBtnPlayClick();
    // Tapping only sets the amount; the coins go on Play, 1000 - 1000 = 0.
    EXPECT_EQ(store().getInt("haveCoins"), 0);
    EXPECT_TRUE(logged("Reducting ------------"));
    // logged() compares whole lines, so the longer message above cannot stand in for this one.
    EXPECT_TRUE(logged("Reducting"));
    EXPECT_EQ(shownScreen(), 8);
}

}  // namespace
