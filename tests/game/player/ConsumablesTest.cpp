// ConsumablesTest.cpp -- the grenade and health-kit buttons, the inventory panel and the in-level weapon list.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/core/MMStatsHolder.h"
#include "game/player/GrenadeHandlerScript.h"
#include "game/player/HeathBarControler.h"
#include "game/player/HealthKitHandlerScript.h"
#include "game/player/InGameINventoryHandler.h"
#include "game/player/InGameInventoryHandlerScript.h"
#include "game/player/playercontroller.h"
#include "game/player/weaponselector.h"
#include "game/tdm/HealthScript.h"
#include "platform/input/InputLayer.h"

namespace {

// Tests the consumable buttons, the inventory panel, the in-level weapon list and the floating
// health bar on hand-built objects instead of a level. The helpers write the saved stock, build a
// button with its parts, wire the handler to them and run one frame, so a test starts with a
// handler that has read its stock. The selector and player components are switched off, so what
// changes in them comes from the handler or the test itself. Two counts run side by side, the one
// the handler keeps for the level and the saved one, and the checks show where they part.
constexpr double kFrame = 1.0 / 60.0;

// A HUD button as the level template draws it: the button, its radial fill, its count and its lock mark.
struct HudButton {
    engine::Button* button = nullptr;
    engine::Image* fill = nullptr;
    engine::Text* count = nullptr;
    engine::GameObject* blocker = nullptr;
};

class ConsumablesTest : public ::testing::Test {
protected:
    void SetUp() override { engine::log().clear(); }

    // The parts are children of the button, so they go away with it. The lock mark starts hidden,
    // which leaves it to the handler to show it when the stock is empty.
    HudButton makeButton(const char* name) {
        HudButton b;
        engine::GameObject* o = world.createObject(name);
        b.button = o->addComponent<engine::Button>();
        b.fill = world.createObject("Fill", o)->addComponent<engine::Image>();
        b.fill->fillMethod = engine::FillMethod::Radial360;
        b.count = world.createObject("Count", o)->addComponent<engine::Text>();
        b.blocker = world.createObject("Blocker", o);
        b.blocker->setActive(false);
        return b;
    }

    // A grenade button over a selector that stands in for the player's weapons.
    game::GrenadeHandlerScript* grenades(int saved) {
        world.store().setInt("haveGrenades", saved);
        selector = world.createObject("Player")->addComponent<game::weaponselector>();
        selector->setEnabled(false);  // no weapons to switch; only the grenade count and gate matter here
        g = makeButton("BtnGrenade");
        auto* h = g.button->gameObject()->addComponent<game::GrenadeHandlerScript>();
        h->btnGrenade = g.button;
        h->filler = g.fill;
        h->grenadeCounterTM = g.count;
        h->grenadeBlocker = g.blocker;
        world.step(kFrame);
        return h;
    }

    // The mode is put on the stats holder and picks how a kit heals; the holder, the player and
    // their values are in place before the step that starts the handler.
    game::HealthKitHandlerScript* kits(int saved, int mode, float hitpoints, float maxhitpoints = 1000) {
        world.store().setInt("haveHealthKit", saved);
        auto* holder = world.createObject("Holder")->addComponent<game::MMStatsHolder>();
        holder->selectedMode = mode;
        player = world.createObject("Player")->addComponent<game::playercontroller>();
        player->setEnabled(false);  // no capsule or camera: regeneration would blur the numbers
        player->hitpoints = hitpoints;
        player->maxhitpoints = maxhitpoints;
        k = makeButton("BtnHealthKit");
        full = world.createObject("HealthFull");
        full->setActive(false);
        auto* h = k.button->gameObject()->addComponent<game::HealthKitHandlerScript>();
        h->btnHealthKit = k.button;
        h->filler = k.fill;
        h->healthKitCounterTM = k.count;
        h->healthFullMessage = full;
        world.step(kFrame);
        return h;
    }

    // Short waits counted in frames: 15 of them are a quarter of a second, enough for the healing
    // steps but far below the cool-down.
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(kFrame);
    }
    int saved(const char* key) { return world.store().getInt(key); }

    engine::World world;
    game::weaponselector* selector = nullptr;
    game::playercontroller* player = nullptr;
    HudButton g;
    HudButton k;
    engine::GameObject* full = nullptr;
};

// ---- grenades ---------------------------------------------------------------------------------------------

TEST_F(ConsumablesTest, GrenadeCountComesFromTheSaveAndAnEmptyStockLocksTheButton) {
    auto* h = grenades(0);
    EXPECT_EQ(h->grenadeCounter, 0);
    EXPECT_FALSE(g.button->interactable);
    EXPECT_TRUE(g.blocker->activeSelf());
    EXPECT_FLOAT_EQ(g.fill->fillAmount(), 0);
    EXPECT_EQ(g.count->text(), "0");
    EXPECT_EQ(selector->grenade, 0) << "the weapons have nothing to throw";
    EXPECT_TRUE(selector->grenadeLocked);

    h->OnGrenadeClick();
    // Longer than the ten-second refill, so a cool-down started by mistake would have opened the
    // button by now.
    world.advanceRealSeconds(12, kFrame);
    EXPECT_FALSE(g.button->interactable) << "a stock of 0 keeps the button locked all level";
    EXPECT_EQ(saved("haveGrenades"), 0);
}

TEST_F(ConsumablesTest, AGrenadeUseLocksTheButtonUntilTheRealTimeCoolDownRefills) {
    auto* h = grenades(3);
    EXPECT_EQ(g.count->text(), "3");
    EXPECT_EQ(selector->grenade, 3);
    h->OnGrenadeClick();
    EXPECT_EQ(h->grenadeCounter, 2);
    EXPECT_EQ(g.count->text(), "2");
    EXPECT_EQ(saved("haveGrenades"), 2);
    EXPECT_FALSE(g.button->interactable);
    EXPECT_TRUE(g.blocker->activeSelf());
    EXPECT_EQ(engine::log().countExact("THROW"), 1u);
    EXPECT_FALSE(selector->grenadeLocked) << "the throw this use paid for still goes";

    // A second tap during the cool-down does nothing, even at the paused time scale.
    world.clock().setTimeScale(0.00001f);
    // Half of the ten seconds, hence a fill near 0.5. At this time scale game time hardly moves,
    // so the fill can only come from real time.
    world.advanceRealSeconds(5, kFrame);
    EXPECT_NEAR(g.fill->fillAmount(), 0.5f, 0.02f);
    h->OnGrenadeClick();
    EXPECT_EQ(h->grenadeCounter, 2);
    EXPECT_EQ(saved("haveGrenades"), 2);

    world.advanceRealSeconds(5.2, kFrame);
    EXPECT_TRUE(g.button->interactable) << "about ten seconds of real time";
    EXPECT_FALSE(g.blocker->activeSelf());
    EXPECT_FLOAT_EQ(g.fill->fillAmount(), 1);
    EXPECT_GE(engine::log().countExact("Filling"), 200u);
}

TEST_F(ConsumablesTest, TheLastGrenadeIsThrownButTheSavedCountStays) {
    auto* h = grenades(1);
    h->OnGrenadeClick();
    EXPECT_EQ(h->grenadeCounter, 0);
    EXPECT_EQ(saved("haveGrenades"), 1) << "only a use that leaves grenades lowers the stock";
    EXPECT_EQ(engine::log().countExact("THROW"), 0u);
    world.advanceRealSeconds(12, kFrame);
    EXPECT_FALSE(g.button->interactable) << "no cool-down without grenades left";
    EXPECT_EQ(g.count->text(), "0");
}

TEST_F(ConsumablesTest, TheThrowButtonPressedDirectlySpendsFromTheSameCount) {
    auto* h = grenades(2);
    auto& input = platform::InputLayer::of(world);
    // A named action goes through the input layer, not through the handler's click method, and the
    // frames give the handler time to see it.
    input.tap("ThrowGrenade");
    frames(3);
    EXPECT_EQ(h->grenadeCounter, 1) << "a key or the touch button is a use like a tap on the HUD";
    EXPECT_FALSE(g.button->interactable);
    // The weapon would throw now and take its grenade from the selector.
    selector->grenade -= 1;
    // The disabled selector cannot throw, so the test took the grenade off itself; the handler
    // needs a frame to see the lower number and lock the weapon again.
    frames(1);
    EXPECT_TRUE(selector->grenadeLocked) << "paid for and thrown: nothing more until the cool-down ends";
    input.tap("ThrowGrenade");
    frames(3);
    EXPECT_EQ(h->grenadeCounter, 1) << "pressed during the cool-down";
}

TEST_F(ConsumablesTest, TheButtonsOwnTapIsOneUse) {
    auto* h = grenades(3);
    h->OnGrenadeClick();
    // A click also lets the weapon throw. Over these frames that throw must not be counted as a
    // second use, which would take the count to 1.
    frames(4);
    EXPECT_EQ(h->grenadeCounter, 2);
    EXPECT_EQ(saved("haveGrenades"), 2);
}

// ---- health kits ------------------------------------------------------------------------------------------

struct HealCase {
    // Becomes the test's name through the generator below, so it must be unique and made of
    // letters and digits.
    const char* name;
    int mode;
    float before;
    float max;
    float after;
};

class HealthKitHealing : public ConsumablesTest, public ::testing::WithParamInterface<HealCase> {};

TEST_P(HealthKitHealing, HealsInStepsUpToTheModesCeiling) {
    const HealCase c = GetParam();
    auto* h = kits(3, c.mode, c.before, c.max);
    h->OnHealthKitClick();
    // Mode 0 adds 500 while health is below 1000: 950 goes to 1450 in one step, 300 to 800 and
    // then 1300. Mode 1 adds 50 while below 150: 60, 110, 160. The last step is not cut, so health
    // may end above the ceiling.
    frames(15);
    EXPECT_FLOAT_EQ(player->hitpoints, c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, HealthKitHealing,
    ::testing::Values(HealCase{"MissionOneStep", 0, 950, 1000, 1450}, HealCase{"MissionTwoSteps", 0, 300, 1000, 1300},
                      HealCase{"TeamMatchTwoSteps", 1, 60, 150, 160}),
    [](const ::testing::TestParamInfo<HealCase>& p) { return std::string(p.param.name); });

TEST_F(ConsumablesTest, FreeForAllHealsTheAuthoredAmountTenTimes) {
    auto* h = kits(3, 2, 100);
    // Here the step size comes from the field: ten times 20 on top of 100 gives 300, with no need
    // to reach the maximum.
    h->amountToAdd = 20;
    h->OnHealthKitClick();
    frames(15);
    EXPECT_FLOAT_EQ(player->hitpoints, 300);
}

TEST_F(ConsumablesTest, AKitAtOrAboveFullHealthIsNotUsed) {
    // Regeneration stops a fraction past the maximum; that is full too.
    for (float hp : {1000.0f, 1000.4f}) {
        // Removes the previous round's objects, so the new handler cannot find the old player or
        // holder. The world and its store go on, and the helper writes the stock again.
        world.clearScene();
        auto* h = kits(3, 0, hp);
        h->OnHealthKitClick();
        frames(15);
        EXPECT_FLOAT_EQ(player->hitpoints, hp);
        EXPECT_TRUE(full->activeSelf()) << hp;
        EXPECT_EQ(h->healthKitCounter, 3) << hp;
        EXPECT_EQ(saved("haveHealthKit"), 3) << hp;
        EXPECT_TRUE(k.button->interactable) << hp;
    }
}

TEST_F(ConsumablesTest, EachKitLowersTheStockExceptTheLast) {
    auto* h = kits(3, 0, 100);
    // Saved stock after each use. The level count runs 2, 1, 0, but the third use leaves the save
    // at 1.
    const int expected[] = {2, 1, 1};
    for (int use = 0; use < 3; ++use) {
        // The kit before brought health to 1100; without this reset the next one would be refused
        // as full.
        player->hitpoints = 100;
        h->OnHealthKitClick();
        EXPECT_EQ(h->healthKitCounter, 2 - use);
        EXPECT_EQ(saved("haveHealthKit"), expected[use]) << "use " << use;
        EXPECT_FALSE(k.button->interactable);
        world.advanceRealSeconds(10.5, kFrame);
    }
    EXPECT_FALSE(k.button->interactable) << "the last kit leaves the button locked";
    EXPECT_EQ(k.count->text(), "0");
    EXPECT_EQ(engine::log().countExact("Used HealthKit"), 2u);
}

TEST_F(ConsumablesTest, TheKitsCoolDownBlocksASecondUse) {
    auto* h = kits(3, 0, 100);
    h->OnHealthKitClick();
    frames(15);
    // Low again, so only the cool-down can be the reason for refusing the second kit.
    player->hitpoints = 100;
    h->OnHealthKitClick();
    frames(15);
    EXPECT_FLOAT_EQ(player->hitpoints, 100);
    EXPECT_EQ(h->healthKitCounter, 2);
    world.advanceRealSeconds(10.5, kFrame);
    h->OnHealthKitClick();
    frames(15);
    EXPECT_GT(player->hitpoints, 100);
    EXPECT_EQ(h->healthKitCounter, 1);
}

TEST_F(ConsumablesTest, NoKitsMeansALockedButton) {
    auto* h = kits(0, 0, 100);
    EXPECT_FALSE(k.button->interactable);
    EXPECT_FLOAT_EQ(k.fill->fillAmount(), 0);
    // Calls the handler directly, past the locked button, to show that the handler itself refuses
    // at 0.
    h->OnHealthKitClick();
    frames(15);
    EXPECT_FLOAT_EQ(player->hitpoints, 100);
}

// ---- the pop-up panel and the weapon list -----------------------------------------------------------------

TEST_F(ConsumablesTest, ThePanelLocksTheHudButtonsWhileOpenUnlessToldToSkipOnce) {
    engine::GameObject* panelObject = world.createObject("Panel");
    panelObject->addComponent<engine::UiRect>()->anchoredPosition = {0, 0};
    auto* panel = panelObject->addComponent<game::InGameINventoryHandler>();
    engine::GameObject* home = world.createObject("Home");
    home->addComponent<engine::UiRect>()->anchoredPosition = {0, -40};
    panel->resetPos = home;
    auto* fire = world.createObject("Fire")->addComponent<engine::Button>();
    auto* pause = world.createObject("Pause")->addComponent<engine::Button>();
    panel->btns = {fire, pause};
    // The panel begins closed, as the calls below expect; opening, locking the buttons and closing
    // all take effect inside the call, without a step.
    panelObject->setActive(false);
    world.step(kFrame);

    panel->EnableScreen();
    EXPECT_TRUE(panelObject->activeSelf());
    EXPECT_FALSE(fire->interactable);
    EXPECT_FALSE(pause->interactable);
    // Moved first, so that closing has something to undo: y must go from 200 to the home object's
    // -40.
    panelObject->getComponent<engine::UiRect>()->anchoredPosition = {300, 200};  // dragged away
    panel->DisableScreen();
    EXPECT_FALSE(panelObject->activeSelf());
    EXPECT_TRUE(fire->interactable);
    EXPECT_EQ(panelObject->getComponent<engine::UiRect>()->anchoredPosition.y, -40.0f) << "back home when shut";

    panel->SetIsOnce(true);
    EXPECT_EQ(engine::log().countExact("SET"), 1u);
    panel->EnableScreen();
    EXPECT_TRUE(fire->interactable) << "skipped once";
    EXPECT_FALSE(panel->isOnce);
    panel->DisableScreen();
    panel->EnableScreen();
    EXPECT_FALSE(fire->interactable) << "and only once";
}

TEST_F(ConsumablesTest, TheWeaponListLocksUnownedWeaponsAndEquipsOwnedOnes) {
    world.store().setInt("Pistol_1", 1);
    world.store().setInt("Carbin", 1);
    world.store().setInt("RPG", 0);
    world.store().setInt("EquipedWeaponID", 17);
    selector = world.createObject("Player")->addComponent<game::weaponselector>();
    selector->setEnabled(false);
    engine::GameObject* panelObject = world.createObject("Panel");
    auto* panel = panelObject->addComponent<game::InGameINventoryHandler>();
    auto* fire = world.createObject("Fire")->addComponent<engine::Button>();
    panel->btns = {fire};
    engine::GameObject* listObject = world.createObject("List", panelObject);
    auto* list = listObject->addComponent<game::InGameInventoryHandlerScript>();
    // The tags, IDs and lock marks are matched by index: entry 2 is RPG, ID 28 and the third mark.
    list->weaponTags = {"Pistol_1", "Carbin", "RPG"};
    list->weaponOrgGameID = {4, 17, 28};
    for (const char* n : {"LockPistol", "LockCarbine", "LockRPG"})
        list->weaponsLock.push_back(world.createObject(n, listObject));
    panelObject->setActive(false);
    world.step(kFrame);

    panel->EnableScreen();
    // The list gets a frame to start and bring its locks up to date before they are checked.
    world.step(kFrame);
    EXPECT_FALSE(list->weaponsLock[0]->activeSelf());
    EXPECT_FALSE(list->weaponsLock[1]->activeSelf());
    EXPECT_TRUE(list->weaponsLock[2]->activeSelf());

    list->OnWeaponClick(2);
    EXPECT_TRUE(panelObject->activeSelf()) << "an unowned weapon cannot be equipped here";
    EXPECT_EQ(saved("EquipedWeaponID"), 17);

    list->OnWeaponClick(0);
    // Index 0 stands for ID 4. The click reaches three places: the selector for this level, the
    // save, and the panel, which it closes and so frees the button.
    EXPECT_EQ(selector->equipWeapon, 4);
    EXPECT_EQ(saved("EquipedWeaponID"), 4) << "carried into the next level";
    EXPECT_FALSE(panelObject->activeSelf()) << "the list closes";
    EXPECT_TRUE(fire->interactable);

    // Bought meanwhile (the shop writes the key): unlocked the next time the list opens.
    world.store().setInt("RPG", 1);
    panel->EnableScreen();
    world.step(kFrame);
    EXPECT_FALSE(list->weaponsLock[2]->activeSelf());
}

// ---- the floating health bar ------------------------------------------------------------------------------

// The bar starts full at the character's health, follows it down, and turns upright toward the player; while
// its canvas is hidden it is left alone.
TEST(HeathBarControlerTest, FollowsTheHealthAndFacesThePlayerWhileShown) {
    engine::World world;
    engine::GameObject* soldier = world.createObject("Soldier");
    auto* health = soldier->addComponent<game::HealthScript>();
    health->setEnabled(false);  // no brain or gun to report to: only the number matters here
    // Set before the first step, since the bar takes the health it finds then as its maximum.
    health->health = 200;
    engine::GameObject* canvas = world.createObject("Bar", soldier);
    canvas->setPosition({0, 2, 0});
    auto* fill = world.createObject("Fill", canvas)->addComponent<engine::Image>();
    fill->fillMethod = engine::FillMethod::Horizontal;
    auto* bar = canvas->addComponent<game::HeathBarControler>();
    bar->healthCanvas = canvas;
    bar->healthBar = fill;
    engine::GameObject* player = world.createObject("Player");
    // The bar is given no pointer to the player, so the tagged object must exist before the step.
    player->setTag("Player");
    player->setPosition({5, 0, 0});
    world.step(kFrame);
    EXPECT_FLOAT_EQ(bar->maxHealth, 200);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 1);

    health->health = 50;
    world.step(kFrame);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.25f);
    // The canvas is 2 above the ground and the player 5 away along x at height 0. Dropping the
    // height difference leaves exactly the x direction.
    const engine::Vec3 f = canvas->forward();
    EXPECT_NEAR(f.x, 1, 1e-4) << "toward the player";
    EXPECT_NEAR(f.y, 0, 1e-4) << "upright, though the player stands lower";

    // Switches off the object that also holds the bar component. Following the health would give
    // 150 / 200 = 0.75, so 0.25 shows that nothing was updated.
    canvas->setActive(false);
    health->health = 150;
    world.step(kFrame);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.25f);
}

}  // namespace
