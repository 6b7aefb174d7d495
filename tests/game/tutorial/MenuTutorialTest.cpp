// MenuTutorialTest.cpp -- the walk through the menus: its stages, its one live state, and the saved flag ending it.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/store/SaveStore.h"
#include "game/tutorial/MMTutorial.h"
#include "game/tutorial/MMTutorialHandlerScript.h"
#include "game/tutorial/MMWeaponSelectionTutorialHandler.h"

namespace {

// Drives the menu walk through a small hand-built menu and checks which buttons and screens each
// stage leaves on. The fixture's buildMenu writes the saved flag, builds the screens, wires their
// handlers and steps the world once; a test then switches a screen on to make its handler react.
// The stage is kept in the one MMTutorial that the static Instance points to, so a change made
// from the weapon screen shows on the home screen. A saved flag of 1 ends the walk.
constexpr double kFrame = 1.0 / 60.0;

class MenuTutorialTest : public ::testing::Test {
protected:
    // Instance is static and outlives each test's world, so it is emptied before a new walk can
    // register.
    void SetUp() override { game::MMTutorial::Instance = nullptr; }
    // The menu as the scene has it: home screen with its buttons, the environment selection, the weapon screen.
    void buildMenu(int saved) {
        // The flag has to be in the store before the walk component runs: with 1 there, no
        // Instance is registered.
        world.store().setInt("MMTutorial", saved);
        walk = world.createObject("Walk")->addComponent<game::MMTutorial>();
        home = world.createObject("Home");
        home->setActive(false);
        menuHandler = home->addComponent<game::MMTutorialHandlerScript>();
        // The two tutorial buttons start off and the two usual ones on, the reverse of what a
        // guided visit shows, so a handler that did nothing would fail the first test.
        for (auto [field, name, on] : {std::tuple{&menuHandler->btnBattleTutorial, "Hand", false},
                                       std::tuple{&menuHandler->btnTutorialBattle, "TutorialBattle", false},
                                       std::tuple{&menuHandler->btnStore, "Store", true},
                                       std::tuple{&menuHandler->btnOrgBattle, "Play", true}}) {
            *field = world.createObject(name, home);
            (*field)->setActive(on);
        }
        homeRow = world.createObject("HomeRow");
        envScreen = world.createObject("EnvSelection");
        envScreen->setActive(false);
        menuHandler->MMScreen = {homeRow};
        menuHandler->EnvSelectionScreen = {envScreen};
        weapons = world.createObject("Weapons");
        weapons->setActive(false);
        weaponHandler = weapons->addComponent<game::MMWeaponSelectionTutorialHandler>();
        weaponHandler->btnNext = world.createObject("Next", weapons);
        weaponHandler->btnBack = world.createObject("Back", weapons);
        // Next starts off while Back stays on, so an ended walk can be seen to leave both alone.
        weaponHandler->btnNext->setActive(false);
        world.step(kFrame);
    }
    bool on(const engine::Ref<engine::GameObject>& o) { return o->activeSelf(); }
    void reopen(engine::GameObject* screen) {
        // The handlers react to their screen being switched on, so it has to go off first for a
        // second visit to count.
        screen->setActive(false);
        screen->setActive(true);
    }

    engine::World world;
    game::MMTutorial* walk = nullptr;
    engine::GameObject* home = nullptr;
    engine::GameObject* homeRow = nullptr;
    engine::GameObject* envScreen = nullptr;
    engine::GameObject* weapons = nullptr;
    game::MMTutorialHandlerScript* menuHandler = nullptr;
    game::MMWeaponSelectionTutorialHandler* weaponHandler = nullptr;
};

TEST_F(MenuTutorialTest, AFreshPlayerIsGuidedToTheTutorialBattleWithOnlyTheNextButton) {
    buildMenu(0);
    ASSERT_EQ(game::MMTutorial::Instance.get(), walk);
    ASSERT_EQ(world.persistentRoots().size(), 1u);
    EXPECT_EQ(world.persistentRoots()[0].get(), walk->gameObject()) << "kept across scene loads";
    home->setActive(true);
    EXPECT_TRUE(on(menuHandler->btnBattleTutorial));
    EXPECT_TRUE(on(menuHandler->btnTutorialBattle));
    EXPECT_FALSE(on(menuHandler->btnStore));
    EXPECT_FALSE(on(menuHandler->btnOrgBattle));
    weapons->setActive(true);
    EXPECT_TRUE(on(weaponHandler->btnNext));
    EXPECT_FALSE(on(weaponHandler->btnBack));
}

TEST_F(MenuTutorialTest, AfterTheNextButtonEveryReturnToTheMenuOpensTheEnvironmentSelection) {
    buildMenu(0);
    weaponHandler->ChangeSceneIDFOrTutorial();
    EXPECT_EQ(walk->sceneID, 1);
    for (int visit = 0; visit < 2; ++visit) {
        // Both screens are put in the wrong state before each visit, so a pass on the second visit
        // can't be left over from the first.
        homeRow->setActive(true);
        envScreen->setActive(false);
        reopen(home);
        EXPECT_FALSE(homeRow->activeSelf()) << visit;
        EXPECT_TRUE(envScreen->activeSelf()) << visit;
    }
    weaponHandler->btnBack->setActive(true);
    reopen(weapons);
    EXPECT_TRUE(on(weaponHandler->btnBack)) << "the weapon screen is normal again";
}

TEST_F(MenuTutorialTest, ALaterCopyOfTheWalkStateIsRemovedSoTheStageIsKept) {
    buildMenu(0);
    // Stage 1 is not where a new walk begins, so the last check can tell the kept state from the
    // later copy.
    walk->ToSetSceneID(1);
    world.createObject("WalkAgain")->addComponent<game::MMTutorial>();
    world.step(kFrame);
    EXPECT_EQ(world.findPath("WalkAgain"), nullptr);
    EXPECT_EQ(game::MMTutorial::find(world), walk);
    EXPECT_EQ(game::MMTutorial::find(world)->sceneID, 1);
}

TEST_F(MenuTutorialTest, AnEndedWalkChangesNothingAndRegistersNoState) {
    buildMenu(1);
    EXPECT_FALSE(game::MMTutorial::Instance);
    home->setActive(true);
    weapons->setActive(true);
    EXPECT_FALSE(on(menuHandler->btnTutorialBattle));
    EXPECT_TRUE(on(menuHandler->btnOrgBattle));
    EXPECT_TRUE(on(weaponHandler->btnBack));
    EXPECT_FALSE(on(weaponHandler->btnNext));
}

TEST_F(MenuTutorialTest, StartingALevelDuringTheWalkEndsItForGood) {
    buildMenu(0);
    weaponHandler->ChangeSceneIDFOrTutorial();
    world.store().setInt("MMTutorial", 1);  // what the level grid and the demo button write
    reopen(home);
    EXPECT_TRUE(homeRow->activeSelf());
    EXPECT_FALSE(envScreen->activeSelf());
}

}  // namespace
