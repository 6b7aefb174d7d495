// InLevelShopTest.cpp -- the weapon shop opened during a level: paging, buying, equipping and its time scale.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/hud/InGAmeWeaponSelectionHandler.h"
#include "game/hud/UIManagerScript.h"
#include "game/hud/WeaponAnimHandler.h"
#include "game/player/InGameINventoryHandler.h"
#include "game/player/weaponselector.h"

namespace {

// One step is a sixtieth of a second, so the 0.6 second wait in the buying test comes to about 36
// steps.
constexpr double kFrame = 1.0 / 60.0;

// Builds a shop of six lists with two pistols on the first one: index 0 is owned, index 1 costs
// 1000 and is not. Tests open the shop, call its button handlers directly and then read the store,
// the active flags and the time scale. GoogleTest makes a new fixture, and so a new world, for
// each test.
class InLevelShopTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The log is shared by the whole process, so lines left by an earlier test would upset the
        // exact counts below.
        engine::log().clear();
        world.store().setInt("haveCoins", 1000);
        world.store().setInt("Pistol_1", 1);
        world.store().setInt("DoublePistol", 0);
        hud = world.createObject("HUD")->addComponent<game::UIManagerScript>();
        selector = world.createObject("Player")->addComponent<game::weaponselector>();
        // The selector component is off, yet the equip tests still expect equipWeapon to change,
        // so the shop must write to it whatever its enabled state.
        selector->setEnabled(false);
        panel = world.createObject("Panel")->addComponent<game::InGameINventoryHandler>();
        panel->gameObject()->setActive(false);

        shopObject = world.createObject("Shop");
        shop = shopObject->addComponent<game::InGAmeWeaponSelectionHandler>();
        shop->pistolHandler = panel;
        shop->coinsTM = world.createObject("Coins", shopObject)->addComponent<engine::Text>();
        shop->listNameTM = world.createObject("Title", shopObject)->addComponent<engine::Text>();
        // Six lists make 5 the last index, which is where paging back from list 0 has to land.
        for (int i = 0; i < 6; ++i) {
            shop->weaponScreens.push_back(world.createObject("List" + std::to_string(i), shopObject));
            shop->listNames.push_back("LIST " + std::to_string(i));
        }
        shop->NotEnoughCashScreen = world.createObject("NotEnough", shopObject);
        shop->btnNotEnoughCashBAck = world.createObject("Back", shopObject);
        shop->btnExit = world.createObject("Exit", shopObject);
        shop->btnAdOn = world.createObject("AdOn", shopObject);
        shop->NotEnoughCashScreen->setActive(false);
        shop->btnNotEnoughCashBAck->setActive(false);
        // These lists run in parallel with the buttons, locks and marks filled below: index 1
        // means DoublePistol, price 1000, in-game ID 6. An entry added to one needs an entry in
        // all of them.
        shop->pistolsTag = {"Pistol_1", "DoublePistol"};
        shop->pistolsAmount = {500, 1000};
        shop->pistolInGameID = {4, 6};
        for (const char* n : {"M9", "Dual"}) {
            engine::GameObject* b = world.createObject(n, shop->weaponScreens[0].get());
            shop->btnPistols.push_back(b->addComponent<engine::Button>());
            shop->pistolsLock.push_back(world.createObject("Lock", b));
            engine::GameObject* mark = world.createObject("Equipped", b);
            mark->setActive(false);
            shop->pistolsSprites.push_back(mark);
        }
        // The shop is closed before the first step, so that frame runs without it and each test
        // decides when it opens, after changing the store if it needs to.
        shopObject->setActive(false);
        world.step(kFrame);
    }

    // Runs one frame after activation, so tests see the shop after it has had a step and not only
    // its activation.
    void open() {
        shopObject->setActive(true);
        world.step(kFrame);
    }
    // Reads the store and not a component field, so a check covers what is really saved.
    int saved(const char* key) { return world.store().getInt(key); }
    bool shown(int list) { return shop->weaponScreens[static_cast<std::size_t>(list)]->activeSelf(); }

    // The pointers below do not own anything; they point at objects created in this world.
    engine::World world;
    game::UIManagerScript* hud = nullptr;
    game::weaponselector* selector = nullptr;
    game::InGameINventoryHandler* panel = nullptr;
    engine::GameObject* shopObject = nullptr;
    game::InGAmeWeaponSelectionHandler* shop = nullptr;
};

TEST_F(InLevelShopTest, OpeningSlowsTheGameAndShowsTheFirstListWithOwnershipMarks) {
    open();
    EXPECT_FLOAT_EQ(world.clock().timeScale(), 0.0001f);
    EXPECT_TRUE(hud->isGamePause);
    EXPECT_EQ(shop->coinsTM->text(), "1000");
    EXPECT_TRUE(shown(0));
    EXPECT_EQ(shop->listNameTM->text(), "LIST 0");
    EXPECT_FALSE(shop->pistolsLock[0]->activeSelf()) << "owned";
    EXPECT_TRUE(shop->pistolsLock[1]->activeSelf());

    // No step follows, so the time scale, the pause flag and the lists must all be reset while the
    // object is being deactivated.
    shopObject->setActive(false);
    EXPECT_FLOAT_EQ(world.clock().timeScale(), 1.0f);
    EXPECT_FALSE(hud->isGamePause);
    EXPECT_TRUE(panel->isOnce) << "the inventory skips its next lock";
    // activeSelf is each list's own flag, so an inactive parent is not enough: the shop must
    // switch off every list itself.
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(shown(i)) << i;
}

TEST_F(InLevelShopTest, ClosingFromThePauseMenusTimeScaleStillResumes) {
    // Touches the time scale through the HUD before the shop opens; closing must still end at 1.0
    // and not at a scale remembered from before.
    hud->ToSetTimeScle(false);
    open();
    EXPECT_FLOAT_EQ(world.clock().timeScale(), 0.0001f);
    shop->DisableAllScreens();
    EXPECT_TRUE(shopObject->activeSelf()) << "the close button's first handler only hides the lists";
    shopObject->setActive(false);
    EXPECT_FLOAT_EQ(world.clock().timeScale(), 1.0f);
    EXPECT_FALSE(hud->isGamePause);
}

TEST_F(InLevelShopTest, PagingWrapsAroundBothEnds) {
    open();
    // From list 0 one step back wraps to 5, and one step forward from 5 wraps to 0.
    shop->BtnOnBackClick();
    EXPECT_EQ(shop->currentListID, 5);
    EXPECT_TRUE(shown(5));
    EXPECT_FALSE(shown(0)) << "one list at a time";
    EXPECT_EQ(shop->listNameTM->text(), "LIST 5");
    shop->BtnOnNextClick();
    EXPECT_EQ(shop->currentListID, 0);
    EXPECT_TRUE(shown(0));
    EXPECT_FALSE(shown(5));
}

TEST_F(InLevelShopTest, BuyingWithExactlyThePriceLeavesNoCoinsAndOwnsButDoesNotEquip) {
    // Restates the fixture's value because it is the boundary under test: 1000 coins against a
    // price of 1000 must be enough.
    world.store().setInt("haveCoins", 1000);
    open();
    shop->EquipPistolWeapon(1);
    EXPECT_EQ(saved("haveCoins"), 0) << "taken at the tap";
    EXPECT_EQ(saved("DoublePistol"), 1);
    EXPECT_FALSE(shop->pistolsLock[1]->activeSelf());
    EXPECT_TRUE(shopObject->activeSelf()) << "bought, not equipped";
    EXPECT_NE(selector->equipWeapon, 6);
    // Real seconds are needed here: at the shop's scale of 0.0001, 0.6 real seconds are only
    // 0.00006 game seconds.
    world.advanceRealSeconds(0.6, kFrame);
    EXPECT_EQ(shop->coinsTM->text(), "0") << "the read-out counts down in real time";

    // The same call now takes the other branch, because the first tap saved DoublePistol as 1.
    shop->EquipPistolWeapon(1);
    EXPECT_EQ(selector->equipWeapon, 6) << "a second tap equips it";
    EXPECT_EQ(saved("EquipWeapon"), 6);
    EXPECT_TRUE(shop->pistolsSprites[1]->activeSelf());
    EXPECT_FALSE(shopObject->activeSelf()) << "equipping closes the shop";
    EXPECT_FLOAT_EQ(world.clock().timeScale(), 1.0f) << "in the same tap";
}

TEST_F(InLevelShopTest, OneCoinShortShowsThePopUpAndSavesNothing) {
    // One below the price of 1000, the other side of the boundary from the exact-price purchase.
    world.store().setInt("haveCoins", 999);
    open();
    shop->EquipPistolWeapon(1);
    EXPECT_EQ(saved("haveCoins"), 999);
    EXPECT_EQ(saved("DoublePistol"), 0);
    // The pop-up swaps the controls: its own back button appears while the exit and ad buttons go
    // away.
    EXPECT_TRUE(shop->NotEnoughCashScreen->activeSelf());
    EXPECT_TRUE(shop->btnNotEnoughCashBAck->activeSelf());
    EXPECT_FALSE(shop->btnExit->activeSelf());
    EXPECT_FALSE(shop->btnAdOn->activeSelf());
    EXPECT_EQ(engine::log().countExact("You Don't Have Enough Cash!"), 1u);
    EXPECT_TRUE(shop->pistolsLock[1]->activeSelf());
}

TEST_F(InLevelShopTest, EquippingAnOwnedWeaponSwitchesTheSelector) {
    open();
    // Index 0 was saved as owned in SetUp, so its price of 500 is not taken.
    shop->EquipPistolWeapon(0);
    EXPECT_EQ(selector->equipWeapon, 4);
    EXPECT_EQ(saved("EquipWeapon"), 4);
    EXPECT_EQ(saved("haveCoins"), 1000) << "owned weapons cost nothing";
    EXPECT_FALSE(shopObject->activeSelf());
}

TEST_F(InLevelShopTest, AWeaponOutsideItsListIsReportedNotBought) {
    open();
    // Only indices 0 and 1 exist, so 7 must be caught before any of the parallel lists is read.
    shop->EquipPistolWeapon(7);
    EXPECT_EQ(saved("haveCoins"), 1000);
    EXPECT_EQ(engine::log().countContaining("no pistol weapon 7"), 1u);
}

TEST_F(InLevelShopTest, AShownModelParksWhenHidden) {
    engine::GameObject* model = world.createObject("Model");
    model->addComponent<engine::UiRect>()->anchoredPosition = {10, 10};
    auto* anim = model->addComponent<game::WeaponAnimHandler>();
    engine::GameObject* park = world.createObject("Park");
    park->addComponent<engine::UiRect>()->anchoredPosition = {-900, 0};
    anim->DisabledPos = park;
    world.step(kFrame);
    // Moves the model to the park object's anchored position, x from 10 to -900, and hides it
    // within the same call.
    anim->DisabledWeapon();
    EXPECT_FALSE(model->activeSelf());
    EXPECT_EQ(model->getComponent<engine::UiRect>()->anchoredPosition.x, -900.0f);
    anim->EnabledWeapon();
    EXPECT_TRUE(model->activeSelf());
}

}  // namespace
