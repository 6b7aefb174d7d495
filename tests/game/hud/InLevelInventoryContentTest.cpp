// InLevelInventoryContentTest.cpp -- the shipped HUD's health-kit, weapons and shop buttons, the weapon panel and
// the in-level shop, played in shipped level scenes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/store/SaveStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/hud/InGAmeWeaponSelectionHandler.h"
#include "game/meta/WeaponSelectionHandler.h"
#include "game/player/GrenadeHandlerScript.h"
#include "game/player/HealthKitHandlerScript.h"
#include "game/player/InGameInventoryHandlerScript.h"
#include "game/player/playercontroller.h"
#include "game/player/weaponselector.h"
#include "tests/game/support/ShippedLevel.h"

namespace {

using game_test::ShippedLevel;

// Used by box() whenever a test names no screen of its own.
const engine::Vec2 kReference{1280, 720};
// The screen shapes the layout is made for: the reference, a long phone, a wider ratio at the same height.
const engine::Vec2 kScreens[] = {{1280, 720}, {2340, 1080}, {1600, 720}};
// Ends in a slash so part names can be appended directly.
constexpr const char* kInventory = "LevelHUD/Canvas/Inventory/";

// Every test starts in a loaded warehouse level with the same saved weapons. Tests act through
// click() and look at the scene by path or at the store through saved().
class InLevelInventoryContent : public ::testing::Test {
protected:
    void SetUp() override {
        // The saved values go in before the load so the level starts with them. Slot 17 belongs to
        // Carbin in the weapon table further down, so the equipped weapon is also an owned one.
        level.world.store().setInt("EquipedWeaponID", 17);
        level.world.store().setInt("Pistol_1", 1);
        level.world.store().setInt("Carbin", 1);
        // A fatal failure here makes the test framework skip the test body, so no test runs on a
        // level that did not load.
        ASSERT_TRUE(level.loadIn(0, 0, "EnvWarehouse"));
        frames(30);
    }
    engine::World& world() { return level.world; }
    // Fatal assertions cannot be used in a function that returns a value, so a wrong path is
    // reported here by name and null is still returned.
    engine::GameObject* obj(const std::string& path) {
        engine::GameObject* o = world().findPath(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    engine::UiSystem& ui() { return world().system<engine::UiSystem>(); }
    // Clicks the object itself, whatever lies over it on screen. Whether a tap would reach it is a
    // separate question, answered with hitTest().
    engine::ClickResult click(const std::string& path) { return ui().click(*obj(path)); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world().step(ShippedLevel::kFrame);
    }
    engine::UiBox box(const std::string& path, engine::Vec2 screen = kReference) {
        return obj(path)->getComponent<engine::UiRect>()->screenRect(screen);
    }
    // Reads the store and not the labels, so a test can tell what was saved from what is shown.
    int saved(const char* key) { return world().store().getInt(key); }

    ShippedLevel level;
};

bool overlaps(const engine::UiBox& a, const engine::UiBox& b) {
    // The comparisons are strict, so boxes that only share an edge do not overlap: one ending at x
    // 100 and one starting at x 100 are clear of each other.
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// A thumb on the fire button or the stick must never land on an inventory button, and each inventory button
// must be the one a tap at its centre reaches, on a plain, a long and a tall-ratio phone screen alike.
TEST_F(InLevelInventoryContent, HudButtonsAreReachableAndClearOfTheFireButtonAndStick) {
    for (const engine::Vec2 screen : kScreens) {
        const engine::UiBox fire = box("LevelHUD/Canvas/Controls/Fire1", screen);
        const engine::UiBox stick = box("LevelHUD/Canvas/Controls/Stick", screen);
        for (const char* name : {"BtnHealthKit", "BtnWeapons", "BtnShop"}) {
            const std::string path = std::string(kInventory) + "Buttons/" + name;
            const engine::UiBox b = box(path, screen);
            EXPECT_FALSE(overlaps(b, fire)) << name << " at " << screen.x << "x" << screen.y;
            EXPECT_FALSE(overlaps(b, stick)) << name << " at " << screen.x << "x" << screen.y;
            // The hit test takes the whole canvas into account, so a button covered at its centre
            // by something else gives a different target and fails below.
            engine::UiHit hit = ui().hitTest(b.center(), screen);
            ASSERT_NE(hit.target, nullptr) << name;
            EXPECT_EQ(hit.target->gameObject(), obj(path)) << name << " at " << screen.x << "x" << screen.y;
        }
    }
}

// The panel is used mid-fight and the shop over the stilled game: whatever either can show, including parts
// shown only later (lists, pop-ups, marks), stays off the fire button and the stick.
TEST_F(InLevelInventoryContent, ThePanelAndTheShopNeverCoverTheFireButtonOrTheStick) {
    for (const engine::Vec2 screen : kScreens) {
        const engine::UiBox fire = box("LevelHUD/Canvas/Controls/Fire1", screen);
        const engine::UiBox stick = box("LevelHUD/Canvas/Controls/Stick", screen);
        const engine::UiBox whole{{0, 0}, screen};
        int drawn = 0;
        // A std::function, because the lambda has to call itself by name to go down the tree.
        std::function<void(const engine::GameObject&, const std::string&)> walk = [&](const engine::GameObject& o,
                                                                                      const std::string& path) {
            // Only images and texts put anything on screen. Nothing here asks whether an object is
            // active, which is how hidden lists and pop-ups are measured too.
            if (o.getComponent<engine::Image>() || o.getComponent<engine::Text>()) {
                ++drawn;
                const engine::UiBox b = engine::UiRect::layoutOf(o, screen).screenBox();
                const std::string where = path + " at " + std::to_string(int(screen.x)) + "x" +
                                          std::to_string(int(screen.y));
                EXPECT_FALSE(overlaps(b, fire)) << where;
                EXPECT_FALSE(overlaps(b, stick)) << where;
                EXPECT_TRUE(b.min.x >= whole.min.x && b.min.y >= whole.min.y && b.max.x <= whole.max.x &&
                            b.max.y <= whole.max.y)
                    << where << " runs off the screen";
            }
            // Children are visited even when the parent draws nothing, since plain holders can
            // contain visible parts.
            for (const auto& child : o.children()) walk(*child, path + "/" + child->name());
        };
        for (const char* part : {"Panel", "Shop"}) walk(*obj(std::string(kInventory) + part), part);
        // Guards against an empty pass: if the walk found hardly anything, none of the overlap
        // checks would mean much. The count starts again for each screen.
        EXPECT_GT(drawn, 100);
    }
}

TEST_F(InLevelInventoryContent, TheShopBuysWithExactlyThePriceAndTheMenuKnowsAfterARestart) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // file.
    const std::string file = ::testing::TempDir() + "/inlevel-shop-" + std::to_string(::getpid()) + ".db";
    std::filesystem::remove(file);
    // The new store replaces the one SetUp filled, so coins and weapons have to be written again
    // before the shop opens.
    world().setStore(engine::SaveStore::open(file));
    // Exactly the price of DoublePistol, so the purchase must succeed and leave zero.
    world().store().setInt("haveCoins", 2500);
    world().store().setInt("DoublePistol", 0);
    world().store().setInt("Pistol_1", 1);

    ASSERT_EQ(click(std::string(kInventory) + "Buttons/BtnShop"), engine::ClickResult::Clicked);
    const std::string shop = std::string(kInventory) + "Shop/";
    // The game is slowed almost to a stop, not paused at zero; leaving the shop has to bring it
    // back to 1.
    EXPECT_FLOAT_EQ(world().clock().timeScale(), 0.0001f);
    EXPECT_EQ(obj(shop + "Coins/Text")->getComponent<engine::Text>()->text(), "2500");
    EXPECT_EQ(obj(shop + "Title")->getComponent<engine::Text>()->text(), "PISTOLS");
    EXPECT_TRUE(obj(shop + "Lists/List0/DoublePistol/Lock")->activeSelf());
    EXPECT_FALSE(obj(shop + "Lists/List0/Pistol_1/Lock")->activeSelf());

    ASSERT_EQ(click(shop + "Lists/List0/DoublePistol"), engine::ClickResult::Clicked);
    // The store is charged at once, while the coin label is only checked after a short wait.
    EXPECT_EQ(saved("haveCoins"), 0);
    EXPECT_EQ(saved("DoublePistol"), 1);
    EXPECT_FALSE(obj(shop + "Lists/List0/DoublePistol/Lock")->activeSelf());
    // Counted in real time, because at this time scale 0.7 s moves the game clock on by only
    // 0.00007 s.
    world().advanceRealSeconds(0.7, ShippedLevel::kFrame);
    EXPECT_EQ(obj(shop + "Coins/Text")->getComponent<engine::Text>()->text(), "0");

    ASSERT_EQ(click(shop + "BtnExit"), engine::ClickResult::Clicked);
    EXPECT_FALSE(obj(std::string(kInventory) + "Shop")->activeSelf());
    EXPECT_FLOAT_EQ(world().clock().timeScale(), 1.0f);
    world().setStore(engine::SaveStore::openInMemory());  // closes the file, as quitting would

    // A second world with nothing in common but the file, so the values it reads must have reached
    // the disk.
    ShippedLevel menu;
    menu.world.setStore(engine::SaveStore::open(file));
    EXPECT_EQ(menu.world.store().getInt("DoublePistol"), 1);
    EXPECT_EQ(menu.world.store().getInt("haveCoins"), 0);
    // Loaded after the store is swapped in, so the menu shop starts from the saved purchase.
    ASSERT_TRUE(menu.load("WeaponSelection"));
    auto* menuShop = menu.world.findObjectOfType<game::WeaponSelectionHandler>();
    ASSERT_NE(menuShop, nullptr);
    EXPECT_TRUE(menuShop->CheckWeaponStatus("DoublePistol")) << "owned in the menu's shop too";
    // Lets go of the file before it is removed.
    menu.world.setStore(engine::SaveStore::openInMemory());
    std::filesystem::remove(file);
}

TEST_F(InLevelInventoryContent, OneCoinShortShowsThePopUpAndItsOkButtonPutsTheShopBack) {
    // One less than the 2500 the weapon costs, which tests the boundary from the failing side.
    world().store().setInt("haveCoins", 2499);
    ASSERT_EQ(click(std::string(kInventory) + "Buttons/BtnShop"), engine::ClickResult::Clicked);
    const std::string shop = std::string(kInventory) + "Shop/";
    ASSERT_EQ(click(shop + "Lists/List0/DoublePistol"), engine::ClickResult::Clicked);
    // A refused purchase must change neither the coins nor the ownership.
    EXPECT_EQ(saved("haveCoins"), 2499);
    EXPECT_EQ(saved("DoublePistol"), 0);
    EXPECT_TRUE(obj(shop + "NotEnoughCash")->activeSelf());
    // The exit button is hidden while the pop-up is up and returns with the pop-up's own back
    // button.
    EXPECT_FALSE(obj(shop + "BtnExit")->activeSelf());
    ASSERT_EQ(click(shop + "BtnNotEnoughCashBack"), engine::ClickResult::Clicked);
    EXPECT_FALSE(obj(shop + "NotEnoughCash")->activeSelf());
    EXPECT_TRUE(obj(shop + "BtnExit")->activeSelf());
    EXPECT_TRUE(obj(shop + "BtnAdOn")->activeSelf());
}

TEST_F(InLevelInventoryContent, TheShopsListsMatchTheSelectorSlotsAndTheMenuShopsKeysAndPrices) {
    auto* shop = obj(std::string(kInventory) + "Shop")->getComponent<game::InGAmeWeaponSelectionHandler>();
    ASSERT_NE(shop, nullptr);
    auto* selector = world().findObjectOfType<game::weaponselector>();
    ASSERT_NE(selector, nullptr);
    // The menu shop's table, as its scene authors it.
    const std::vector<std::string> keys{"Pistol_1", "Carbin", "CQ16", "spectreM4", "DoublePistol",
                                        "pdr",      "thumper", "HMG", "Sniper",    "RPG"};
    // Slots and prices follow the order of the keys: index 4 is DoublePistol, in selector slot 6,
    // at 2500 coins.
    const std::vector<int> slots{4, 17, 24, 13, 6, 14, 11, 19, 26, 28};
    const std::vector<int> prices{500, 1500, 3500, 5000, 2500, 4000, 6500, 9000, 12000, 15000};
    int listed = 0;
    auto check = [&](const std::vector<std::string>& tags, const std::vector<int>& ids, const std::vector<int>& cost,
                     std::size_t buttons) {
        // The loop uses one index for all the lists, so their lengths must agree before any
        // element is read.
        ASSERT_EQ(tags.size(), ids.size());
        ASSERT_EQ(tags.size(), cost.size());
        ASSERT_EQ(tags.size(), buttons);
        for (std::size_t i = 0; i < tags.size(); ++i) {
            auto at = std::find(keys.begin(), keys.end(), tags[i]);
            ASSERT_NE(at, keys.end()) << tags[i];
            const auto k = static_cast<std::size_t>(at - keys.begin());
            EXPECT_EQ(ids[i], slots[k]) << tags[i];
            EXPECT_EQ(cost[i], prices[k]) << tags[i];
            // The id is used as a place in the selector's weapon list, so it must lie inside it.
            EXPECT_LT(ids[i], static_cast<int>(selector->Weapons.size())) << tags[i];
            ++listed;
        }
    };
    check(shop->pistolsTag, shop->pistolInGameID, shop->pistolsAmount, shop->btnPistols.size());
    check(shop->riflesTag, shop->rifleInGameID, shop->riflesAmount, shop->btnRifles.size());
    check(shop->smgsTag, shop->smgInGameID, shop->smgsAmount, shop->btnSMG.size());
    check(shop->shotgunsTag, shop->shotgunInGameID, shop->shotgunsAmount, shop->btnShotguns.size());
    check(shop->snipersTag, shop->sniperInGameID, shop->snipersAmount, shop->btnSnipers.size());
    check(shop->rpgsTag, shop->rpgInGameID, shop->rpgAmount, shop->btnRPG.size());
    // A failed assertion inside the lambda leaves only the lambda and the test runs on. A list
    // that stopped early therefore shows up here as a count below ten.
    EXPECT_EQ(listed, 10) << "every shop weapon once";
    EXPECT_EQ(shop->weaponScreens.size(), 6u);
    EXPECT_EQ(shop->listNames.size(), 6u);

    auto* list = obj(std::string(kInventory) + "Panel")->getComponent<game::InGameInventoryHandlerScript>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->weaponTags.size(), 10u);
    for (std::size_t i = 0; i < list->weaponTags.size(); ++i) {
        auto at = std::find(keys.begin(), keys.end(), list->weaponTags[i]);
        ASSERT_NE(at, keys.end());
        // The panel keeps its own copy of the slot ids, so it is held to the same table as the
        // shop.
        EXPECT_EQ(list->weaponOrgGameID[i], slots[static_cast<std::size_t>(at - keys.begin())]);
    }
}

TEST_F(InLevelInventoryContent, ThePanelEquipsAnOwnedWeaponAndLocksTheOthersButtonsWhileOpen) {
    const std::string panel = std::string(kInventory) + "Panel";
    ASSERT_EQ(click(std::string(kInventory) + "Buttons/BtnWeapons"), engine::ClickResult::Clicked);
    EXPECT_TRUE(obj(panel)->activeSelf());
    // With the panel open the shop button is locked, so the two cannot be opened over each other;
    // equipping closes the panel and unlocks it.
    EXPECT_FALSE(obj(std::string(kInventory) + "Buttons/BtnShop")->getComponent<engine::Button>()->interactable);
    // Owned because SetUp stored Pistol_1 as 1 before the level was loaded.
    EXPECT_FALSE(obj(panel + "/Weapons/W0/Lock")->activeSelf()) << "the M9 is owned";
    EXPECT_TRUE(obj(panel + "/Weapons/W1/Lock")->activeSelf()) << "the dual pistols are not";
    ASSERT_EQ(click(panel + "/Weapons/W0"), engine::ClickResult::Clicked);
    EXPECT_FALSE(obj(panel)->activeSelf());
    // Slot 4 is Pistol_1 in the weapon table, replacing the 17 saved by SetUp.
    EXPECT_EQ(saved("EquipedWeaponID"), 4);
    EXPECT_TRUE(obj(std::string(kInventory) + "Buttons/BtnShop")->getComponent<engine::Button>()->interactable);
    // The choice is saved at once, but the weapon in hand gets a second's worth of frames to
    // change.
    frames(60);
    EXPECT_TRUE(obj("PlayerRoot/MainCamera/WeaponRoot/Pistol")->activeSelf()) << "drawn";
}

TEST_F(InLevelInventoryContent, TheHealthKitButtonHealsThePlayerInTheLevel) {
    // The level from SetUp was loaded without this kit count, so it is cleared and loaded again
    // once the count is stored.
    world().clearScene();
    world().store().setInt("haveHealthKit", 2);
    ASSERT_TRUE(level.load("EnvWarehouse"));
    auto* player = world().findObjectOfType<game::playercontroller>();
    ASSERT_NE(player, nullptr);
    // Low enough to leave room for the whole heal: the check below expects at least 1000 points
    // more.
    player->hitpoints = 200;
    const std::string kit = std::string(kInventory) + "Buttons/BtnHealthKit";
    ASSERT_EQ(click(kit), engine::ClickResult::Clicked);
    frames(12);
    EXPECT_GE(player->hitpoints, 1200.0f);
    EXPECT_EQ(saved("haveHealthKit"), 1);
    EXPECT_EQ(obj(kit + "/Count/Text")->getComponent<engine::Text>()->text(), "1");
    // One kit is still left, so the refusal comes from the cooldown and not from an empty stock.
    EXPECT_EQ(click(kit), engine::ClickResult::NotInteractable) << "cooling down";
}

}  // namespace
