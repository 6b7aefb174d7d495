// WeaponShopTest.cpp -- the shipped weapon shop scene on a seeded store, and the weapon-award panel.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/MMStatsHolder.h"
#include "game/meta/ForceFullyBuyNewWeaponHandler.h"
#include "game/meta/GameplayStatistic.h"
#include "game/meta/MMHandler.h"
#include "game/meta/ShopWeaponModel.h"
#include "game/meta/WeaponSelectionHandler.h"
#include "platform/Services.h"
#include "platform/analytics/LocalAnalytics.h"
#include "platform/device/LocalDevice.h"

namespace {

// Drives the weapon shop the way a player does, by clicking buttons found by path, then compares
// the store, the labels and the visible objects. The fixture seeds an empty store first; a test
// changes saved values next and opens the shop last, because the scene takes its wallet and
// opening slot from the store. Prices and stats changed after opening are followed by a move to
// their slot. The award tests need no scene: they build the panel from bare objects and let its
// activation do the work.
constexpr double kFrame = 1.0 / 60.0;
const std::string kUi = "Canvas/";

class WeaponShopTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::log().clear();
        world.setContentDir(FPS_CONTENT_DIR);
        platform::Services::of(world).setAnalytics(std::make_unique<platform::LocalAnalytics>(world.clock(), ""));
        auto device = std::make_unique<platform::LocalDevice>();
        // The services take ownership of the device, so the raw pointer is kept here to read the
        // vibration count later.
        phone = device.get();
        platform::Services::of(world).setDevice(std::move(device));
        // One step of this component fills the empty store: the tests below count on 1000 coins
        // and weapon 17 from it.
        world.createObject("Seed")->addComponent<game::GameplayStatistic>();
        world.step(kFrame);
    }
    // Call this after changing the store. The step after loading lets the scene's components start
    // before the first click.
    void openShop() {
        ASSERT_TRUE(world.scenes().loadNow("WeaponSelection"));
        world.step(kFrame);
        shop = world.findObjectOfType<game::WeaponSelectionHandler>();
        ASSERT_NE(shop, nullptr);
    }
    // A wrong path fails the test with the path in the message and gives an empty string, so the
    // remaining checks still run. The object itself must carry a Text.
    std::string text(const std::string& path) {
        auto* o = world.findPath(kUi + path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->getComponent<engine::Text>()->text() : std::string();
    }
    // Takes the full path, unlike the other helpers, because the turntable and the loading cover
    // lie outside the canvas. An object under a hidden parent counts as hidden.
    bool shown(const std::string& path) {
        auto* o = world.findPath(path);
        EXPECT_NE(o, nullptr) << path;
        return o && o->activeInHierarchy();
    }
    bool click(const std::string& path) {
        auto* o = world.findPath(kUi + path);
        EXPECT_NE(o, nullptr) << path;
        auto* b = o ? o->getComponent<engine::Button>() : nullptr;
        return b && b->click();
    }
    bool interactable(const std::string& path) { return world.findPath(kUi + path)->getComponent<engine::Button>()->interactable; }
    // Returns void because a fatal gtest assertion can only be used in a void function.
    void goToSlot(int slot) { ASSERT_TRUE(click("WeaponList/Slot" + std::to_string(slot))); }
    int coins() { return world.store().getInt("haveCoins"); }

    engine::World world;
    game::WeaponSelectionHandler* shop = nullptr;
    platform::LocalDevice* phone = nullptr;
};

struct OpeningCase {
    int equipped;
    int slot;
};

// The fixture already derives from Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class WeaponShopOpeningTest : public WeaponShopTest, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(WeaponShopOpeningTest, EquippedWeaponChoosesTheOpeningSlot) {
    world.store().setInt("EquipedWeaponID", GetParam().equipped);
    openShop();
    EXPECT_EQ(shop->selectedWeaponID, GetParam().slot);
    EXPECT_TRUE(shown(kUi + "WeaponList/Slot" + std::to_string(GetParam().slot) + "/Highlight"));
    EXPECT_EQ(text("Info/WeaponName"), shop->weaponsName[static_cast<std::size_t>(GetParam().slot)]);
}

// 17 is the first-run weapon; 99 is in no slot, so the authored slot 0 stays.
INSTANTIATE_TEST_SUITE_P(Table, WeaponShopOpeningTest,
                         ::testing::Values(OpeningCase{17, 1}, OpeningCase{4, 0}, OpeningCase{24, 2},
                                           OpeningCase{13, 3}, OpeningCase{6, 4}, OpeningCase{14, 5},
                                           OpeningCase{11, 6}, OpeningCase{19, 7}, OpeningCase{26, 8},
                                           OpeningCase{28, 9}, OpeningCase{99, 0}));

TEST_F(WeaponShopTest, FreshStoreOpensOnTheCarbineWithTheWalletShown) {
    openShop();
    EXPECT_EQ(shop->selectedWeaponID, 1);
    EXPECT_EQ(text("TopBar/Wallet/Coins"), "1000");
    EXPECT_TRUE(shown(kUi + "Deal/BtnEquip")) << "the carbine is owned";
    EXPECT_FALSE(shown(kUi + "Deal/BtnBuy"));
    EXPECT_TRUE(shown("Turntable/Model1"));
    EXPECT_FALSE(shown("Turntable/Model0"));
}

TEST_F(WeaponShopTest, BrowsingOntoAnOwnedWeaponEquipsItAndOntoAnUnownedOneDoesNot) {
    openShop();
    // The clicks go from slot 1 to 0, back to 1 and on to 2. Slots 0 and 1 are owned and write 4
    // and then 17; slot 2 writes nothing, so 17 remains.
    ASSERT_TRUE(click("Prev"));
    EXPECT_EQ(world.store().getInt("EquipedWeaponID"), 4) << "the pistol is owned";
    ASSERT_TRUE(click("Next"));
    ASSERT_TRUE(click("Next"));
    EXPECT_EQ(shop->selectedWeaponID, 2);
    EXPECT_EQ(world.store().getInt("EquipedWeaponID"), 17) << "CQ-16 is not owned; the carbine stays";
    EXPECT_TRUE(shown(kUi + "Deal/BtnBuy"));
    EXPECT_FALSE(shown(kUi + "Deal/BtnEquip"));
    EXPECT_TRUE(shown(kUi + "WeaponList/Slot1/Highlight"))
        << "browsing leaves the list highlight where it was";
}

TEST_F(WeaponShopTest, PurchaseWithExactlyThePriceSucceedsAndCountsTheDisplayDown) {
    // 3500 is the price of slot 2, and with the 3499 of the next test it pins the comparison: an
    // equal balance is enough.
    world.store().setInt("haveCoins", 3500);
    openShop();
    goToSlot(2);
    ASSERT_TRUE(click("Deal/BtnBuy"));
    EXPECT_EQ(coins(), 0) << "written at once";
    EXPECT_EQ(world.store().getInt("CQ16"), 1);
    EXPECT_EQ(world.store().getInt("EquipedWeaponID"), 24);
    EXPECT_TRUE(shown(kUi + "Deal/BtnEquip"));
    EXPECT_FALSE(shown(kUi + "Deal/BtnBuy")) << "the buy button is the scene's locked view: no second purchase";
    // The label still shows the old balance right after the click; it counts down over the next
    // frames, apart from the store.
    EXPECT_EQ(text("TopBar/Wallet/Coins"), "3500");
    world.advanceRealSeconds(0.6, kFrame);
    EXPECT_EQ(text("TopBar/Wallet/Coins"), "0");
}

TEST_F(WeaponShopTest, OneCoinShortShowsTheMessageAndWritesNothing) {
    world.store().setInt("haveCoins", 3499);
    openShop();
    goToSlot(2);
    ASSERT_TRUE(click("Deal/BtnBuy"));
    EXPECT_EQ(coins(), 3499);
    EXPECT_EQ(world.store().getInt("CQ16"), 0);
    EXPECT_EQ(world.store().getInt("EquipedWeaponID"), 17);
    EXPECT_TRUE(shown(kUi + "Deal/NotEnough"));
    EXPECT_EQ(text("Deal/NotEnough"), "You Don't Have Enough Coins To Buy CQ-16 !");
    ASSERT_TRUE(click("Next"));
    EXPECT_FALSE(shown(kUi + "Deal/NotEnough")) << "showing any slot hides the message again";
}

TEST_F(WeaponShopTest, DisplayDropsByWholeStepsForAPriceThatIsNoMultipleOfTen) {
    world.store().setInt("haveCoins", 2000);
    openShop();
    // The price is changed before the slot is shown and bought. 2000 - 1234 leaves 766 in the
    // store.
    shop->weaponsAmountInGame[2] = 1234;
    goToSlot(2);
    ASSERT_TRUE(click("Deal/BtnBuy"));
    EXPECT_EQ(coins(), 766);
    world.advanceRealSeconds(1.0, kFrame);
    // A tenth of 1234, cut to 123, is taken off per step. Ten steps give 770, still above 766, so
    // an eleventh follows and the label ends at 647, below the real balance.
    EXPECT_EQ(text("TopBar/Wallet/Coins"), std::to_string(2000 - 123 * 11));
}

TEST_F(WeaponShopTest, BrowseButtonsStopAtTheEndsOfTheRow) {
    openShop();
    // Slot 9 is the last of ten, so Next locks there and is freed by the move to 8; Prev locks the
    // same way at slot 0.
    goToSlot(9);
    EXPECT_FALSE(interactable("Next"));
    ASSERT_TRUE(click("Prev"));
    EXPECT_TRUE(interactable("Next"));
    goToSlot(0);
    EXPECT_FALSE(interactable("Prev"));
    goToSlot(5);
    EXPECT_TRUE(interactable("Prev")) << "a list tap away from an end lets Back work again";
    ASSERT_TRUE(click("Prev"));
    EXPECT_EQ(shop->selectedWeaponID, 4);
}

TEST_F(WeaponShopTest, StatsShowTruncatedPercentagesAndBarsFillInSteps) {
    openShop();
    // 0.755 times 100 is 75.5, which is cut to 75, not rounded to 76.
    shop->weaponPower[3] = 0.755f;
    goToSlot(3);
    EXPECT_EQ(text("Info/PowerRow/Number"), "75");
    auto* bar = world.findPath(kUi + "Info/PowerRow/BarBack/Fill")->getComponent<engine::Image>();
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.0f);
    world.advanceRealSeconds(1.0, kFrame);
    // The fill moves in steps and stops at the first one that reaches the target, so it ends at
    // 0.76 for 0.755.
    EXPECT_NEAR(bar->fillAmount(), 0.76f, 0.001f);
    // Every shipped stat shows the number its authored value reads as.
    for (int slot = 0; slot < 10; ++slot) {
        goToSlot(slot);
        const float grip = shop->weaponGrip[static_cast<std::size_t>(slot)];
        // The product must stay in float: 0.29f times 100 rounds to 29 there, but in double it is
        // 28.999999 and would be cut to 28.
        EXPECT_EQ(text("Info/GripRow/Number"), std::to_string(static_cast<int>(grip * 100.0f))) << slot;
    }
}

TEST_F(WeaponShopTest, EquipWritesTheAuthoredInLevelIndex) {
    openShop();
    // The button saves this field under EquipWeapon, a different key from EquipedWeaponID, even
    // though slot 1 is on show.
    shop->selectedWeaponInGameID = 26;
    ASSERT_TRUE(click("Deal/BtnEquip"));
    EXPECT_EQ(world.store().getInt("EquipWeapon"), 26);
}

TEST_F(WeaponShopTest, TestFireKicksTheModelOnceUntilTheShotIsOver) {
    openShop();
    auto* gun = world.findPath("Turntable/Model1")->getComponent<game::ShopWeaponModel>();
    ASSERT_TRUE(click("Deal/BtnFire"));
    EXPECT_TRUE(gun->isFiring());
    EXPECT_TRUE(shown("Turntable/Model1/MuzzleFlash"));
    // The click itself still succeeds; the running shot is what turns it down, so the vibration
    // count stays at 1.
    ASSERT_TRUE(click("Deal/BtnFire"));
    EXPECT_EQ(phone->vibrations(), 1) << "a shot in progress ignores the button";
    world.advanceRealSeconds(0.5, kFrame);
    EXPECT_FALSE(gun->isFiring());
    EXPECT_FALSE(shown("Turntable/Model1/MuzzleFlash"));
    ASSERT_TRUE(click("Deal/BtnFire"));
    EXPECT_EQ(phone->vibrations(), 2);
}

TEST_F(WeaponShopTest, TheCarriedWeaponIsMarkedAndItsEquipButtonSaysSo) {
    openShop();  // a fresh store carries the carbine, slot 1
    const auto marked = [&](int slot) { return shown(kUi + "WeaponList/Slot" + std::to_string(slot) + "/Equipped"); };
    EXPECT_EQ(text("Deal/BtnEquip/Label"), "EQUIPPED");
    EXPECT_TRUE(marked(1));
    EXPECT_FALSE(marked(0));
    goToSlot(2);  // not owned: the carbine stays the carried one
    EXPECT_TRUE(marked(1));
    EXPECT_FALSE(marked(2));
    goToSlot(0);  // owned: browsing onto it carries it
    EXPECT_TRUE(marked(0));
    EXPECT_FALSE(marked(1));
    EXPECT_EQ(text("Deal/BtnEquip/Label"), "EQUIPPED");
    // The store is changed behind the shop's back. The click on Equip makes it read the key again,
    // so the mark moves to slot 1 while slot 0 stays on show.
    world.store().setInt("EquipedWeaponID", 17);
    ASSERT_TRUE(click("Deal/BtnEquip"));
    EXPECT_EQ(text("Deal/BtnEquip/Label"), "EQUIP") << "the pistol on show is no longer the carried one";
    EXPECT_TRUE(marked(1));
}

TEST_F(WeaponShopTest, TestFireSendsATracerOutOfTheMuzzle) {
    openShop();
    auto* tracer = world.findPath("Turntable/Model1/Tracer");
    ASSERT_NE(tracer, nullptr);
    EXPECT_FALSE(tracer->activeSelf());
    // Kept in local space, so the turntable's own placement does not matter, and compared at the
    // end to show that the tracer is put back for the next shot.
    const engine::Vec3 rest = tracer->localPosition();
    ASSERT_TRUE(click("Deal/BtnFire"));
    EXPECT_TRUE(tracer->activeSelf());
    world.advanceRealSeconds(0.1, kFrame);
    EXPECT_TRUE(tracer->activeSelf());
    EXPECT_GT(tracer->localPosition().z, rest.z + 0.3f) << "it flies along the barrel";
    world.advanceRealSeconds(0.4, kFrame);
    EXPECT_FALSE(tracer->activeSelf());
    EXPECT_FLOAT_EQ(tracer->localPosition().z, rest.z);
}

TEST_F(WeaponShopTest, OutOfRangeSlotIsSkippedWithAnError) {
    openShop();
    shop->EnableWeaponByID(10);
    bool reported = false;
    for (auto& l : engine::log().lines()) reported |= l.level == engine::LogLevel::Error;
    EXPECT_TRUE(reported);
}

TEST_F(WeaponShopTest, MenuStoreButtonOpensTheShopAndBackReturnsToTheMenu) {
    ASSERT_TRUE(world.scenes().loadNow("MM"));
    world.step(kFrame);
    auto* store = world.findPath("Canvas/Screens/Screen0/BtnStore")->getComponent<engine::Button>();
    ASSERT_TRUE(store->click());
    // The scene changes some frames after the click. The loop leaves as soon as it has, and the
    // limit of 30 keeps a failed change from hanging the test.
    for (int i = 0; i < 30 && world.scenes().currentName() != "WeaponSelection"; ++i) world.step(kFrame);
    ASSERT_EQ(world.scenes().currentName(), "WeaponSelection");
    // Gives the new scene's components a frame to start before Back is clicked.
    world.step(kFrame);
    ASSERT_TRUE(click("TopBar/Back"));
    EXPECT_TRUE(shown("LoadingCover"));
    for (int i = 0; i < 30 && world.scenes().currentName() != "MM"; ++i) world.step(kFrame);
    EXPECT_EQ(world.scenes().currentName(), "MM");
    for (auto& l : engine::log().lines()) EXPECT_NE(l.level, engine::LogLevel::Error) << l.text;
}

TEST_F(WeaponShopTest, ShippedMenuChargesTheForcedPurchaseOnEveryEnabling) {
    ASSERT_TRUE(world.scenes().loadNow("MM"));
    world.step(kFrame);
    ASSERT_TRUE(game::MMStatsHolder::Instance);
    // The holder and its flag outlive the scene load and the flag is not cleared by a purchase, so
    // each visit charges 5000: 1000 becomes -4000, then -9000.
    game::MMStatsHolder::Instance->isCQ16 = true;
    for (int visit = 1; visit <= 2; ++visit) {
        ASSERT_TRUE(world.scenes().loadNow("MM"));
        world.step(kFrame);
        EXPECT_EQ(coins(), 1000 - 5000 * visit) << "no balance test, and again on every visit";
        EXPECT_EQ(world.store().getInt("CQ16"), 1);
        EXPECT_TRUE(game::MMHandler::instance->isScreenShown(4));
    }
}

// ---- the award panel --------------------------------------------------------------------------------------

struct AwardCase {
    int levelCount;
    int cq16;
    int spectre;
    bool showsCQ16;
    bool showsSpectre;
    int equippedAfter;
};

class WeaponAwardTest : public ::testing::TestWithParam<AwardCase> {
protected:
    engine::World world;
};

TEST_P(WeaponAwardTest, AwardsHangOnExactProgress) {
    const AwardCase c = GetParam();
    auto& store = world.store();
    store.setInt("LevelCount", c.levelCount);
    store.setInt("CQ16", c.cq16);
    store.setInt("spectreM4", c.spectre);
    store.setInt("EquipedWeaponID", 17);
    auto* panel = world.createObject("Award");
    // Kept inactive while the component is added and wired, so that its enabling code first runs
    // with all three objects set. Activation runs it at once, without a world step.
    panel->setActive(false);
    auto* cq = world.createObject("CQ16Panel");
    auto* spectre = world.createObject("SpectrePanel");
    auto* ads = world.createObject("Ads");
    cq->setActive(false);
    spectre->setActive(false);
    auto* award = panel->addComponent<game::ForceFullyBuyNewWeaponHandler>();
    award->CQ16 = cq;
    award->Spectre = spectre;
    award->adsHolder = ads;
    panel->setActive(true);
    EXPECT_EQ(cq->activeSelf(), c.showsCQ16);
    EXPECT_EQ(spectre->activeSelf(), c.showsSpectre);
    EXPECT_EQ(store.getInt("CQ16"), c.showsCQ16 ? 1 : c.cq16);
    EXPECT_EQ(store.getInt("spectreM4"), c.showsSpectre ? 1 : c.spectre);
    EXPECT_EQ(store.getInt("EquipedWeaponID"), c.equippedAfter);
    EXPECT_FALSE(ads->activeSelf());
    award->SwitchToMM();
    EXPECT_TRUE(ads->activeSelf());

    // Enabling again never hands the same weapon out twice: the key is owned now.
    cq->setActive(false);
    spectre->setActive(false);
    // Back to 17, so a second award would show up as a changed weapon as well as a visible panel.
    store.setInt("EquipedWeaponID", 17);
    panel->setActive(false);
    panel->setActive(true);
    EXPECT_FALSE(cq->activeSelf());
    EXPECT_FALSE(spectre->activeSelf());
    EXPECT_EQ(store.getInt("EquipedWeaponID"), 17);
}

INSTANTIATE_TEST_SUITE_P(Table, WeaponAwardTest,
                         ::testing::Values(AwardCase{2, 0, 0, true, false, 24},    // first award
                                           AwardCase{1, 0, 0, false, false, 17},   // too early
                                           AwardCase{3, 0, 0, false, false, 17},   // needs exactly 2
                                           AwardCase{2, 1, 0, false, false, 17},   // CQ16 owned, spectre needs 5
                                           AwardCase{5, 1, 0, false, true, 13},    // second award
                                           AwardCase{5, 0, 0, false, true, 13},    // 5 does not award CQ16
                                           AwardCase{5, 1, 1, false, false, 17},   // both owned
                                           AwardCase{6, 1, 0, false, false, 17}));  // needs exactly 5

}  // namespace
