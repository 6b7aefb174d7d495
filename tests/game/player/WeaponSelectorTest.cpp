// WeaponSelectorTest.cpp -- timed weapon switching, the ammunition table and text, the wheel and the wrapper.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/player/PlayerControllerWrapperScript.h"
#include "game/player/playercontroller.h"
#include "game/player/weaponselector.h"
#include "platform/input/InputLayer.h"

namespace game_player_test {

// Stands in for a first-person weapon: records the selector's messages.
class PlayerTestWeapon : public engine::Component {
    FPS_COMPONENT(PlayerTestWeapon, engine::Component)
public:
    void doRetract() { events.push_back("retract"); }
    void doNormal() { events.push_back("normal"); }
    // Keeps the total as well as the event, so a test can tell a message carrying the new reserve
    // from one carrying just the amount picked up.
    void pickAmmo(int total) {
        events.push_back("pickAmmo");
        reserve = total;
    }
    // Counts exact matches since the last clear, which lets tests assert that a message came once
    // and not merely that it came.
    int count(const std::string& e) const {
        int n = 0;
        for (const auto& x : events) n += x == e ? 1 : 0;
        return n;
    }
    std::vector<std::string> events;
    // Lies outside the totals the tests send, so a reserve that was never delivered cannot pass
    // for a real one.
    int reserve = -100;
};

// These strings must equal the message names the selector sends; a mismatch would show up as
// counts of zero.
void PlayerTestWeapon::reflect(engine::TypeBuilder<PlayerTestWeapon>& t) {
    t.op("doRetract", &PlayerTestWeapon::doRetract)
        .op("doNormal", &PlayerTestWeapon::doNormal)
        .op("pickAmmo", &PlayerTestWeapon::pickAmmo);
}
FPS_REGISTER(PlayerTestWeapon)

}  // namespace game_player_test

namespace {

using game_player_test::PlayerTestWeapon;

// A power of two, so adding frames up in a double stays exact and elapsed times can be compared
// closely.
constexpr double kFrame = 1.0 / 64.0;
// Must agree with the selector's category table and with the log text "outside the 33 weapon
// slots" expected below.
constexpr int kSlots = 33;
// Differs from 0, so a selector that ignored the stored value and began at the first slot would
// fail.
constexpr int kStartSlot = 2;

class WeaponSelectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::log().clear();
        // Stored before the player is switched on, because the selector and the wrapper read it
        // when they start.
        world.store().setInt("EquipedWeaponID", kStartSlot);
        // Built switched off, so the selector wakes with its authored slots in place.
        player = world.createObject("Player");
        player->setActive(false);
        // The weapons hang below the player, so removing the player in a test takes them along.
        auto* root = world.createObject("WeaponRoot", player);
        controller = player->addComponent<game::playercontroller>();
        selector = player->addComponent<game::weaponselector>();
        wrapper = player->addComponent<game::PlayerControllerWrapperScript>();
        // Weapon, list index and picture name share the number i, so "pic5" on the wheel can be
        // read back as slot 5.
        for (int i = 0; i < kSlots; ++i) {
            auto* w = world.createObject("Weapon" + std::to_string(i), root);
            weapons.push_back(w->addComponent<PlayerTestWeapon>());
            selector->Weapons.push_back(w);
            selector->weaponsprites.push_back("pic" + std::to_string(i));
        }
        aim = world.createObject("Crosshair");
        // Starts off, so finding it on after begin() proves that the selector switched it on.
        aim->setActive(false);
        selector->AIM = aim;
        ammo = world.createObject("AmmoText")->addComponent<engine::Text>();
        grenades = world.createObject("GrenadeText")->addComponent<engine::Text>();
        selector->ammotext = ammo;
        selector->grenadetext = grenades;
    }

    // Everything a test authors on the selector, such as its ammunition table, has to be set
    // before this call.
    void begin() {
        player->setActive(true);
        world.step(kFrame);
    }
    // Starts the level and lets the first draw finish.
    void beginAndSettle() {
        begin();
        // The first draw comes after half a second, so one second finishes it. The events it
        // caused are then dropped, and later counts cover only what the test itself does.
        world.advanceGameSeconds(1.0, kFrame);
        clearEvents();
    }
    void clearEvents() {
        for (auto* w : weapons) w->events.clear();
    }
    // Reads the slot's own switch, not whether its parents are on, since the selector shows and
    // hides slots one by one.
    bool shown(int slot) const { return weapons[static_cast<std::size_t>(slot)]->gameObject()->activeSelf(); }
    PlayerTestWeapon& weapon(int slot) { return *weapons[static_cast<std::size_t>(slot)]; }
    platform::InputLayer& input() { return platform::InputLayer::of(world); }

    engine::World world;
    engine::GameObject* player = nullptr;
    engine::GameObject* aim = nullptr;
    game::playercontroller* controller = nullptr;
    game::weaponselector* selector = nullptr;
    game::PlayerControllerWrapperScript* wrapper = nullptr;
    engine::Text* ammo = nullptr;
    engine::Text* grenades = nullptr;
    std::vector<PlayerTestWeapon*> weapons;
};

// ---- start -------------------------------------------------------------------------------------------------

TEST_F(WeaponSelectorTest, StartHidesEverySlotAndDrawsTheSavedOneAfterHalfASecond) {
    begin();
    for (int i = 0; i < kSlots; ++i) EXPECT_FALSE(shown(i)) << i;
    EXPECT_EQ(selector->grenade, 10);
    EXPECT_EQ(selector->currentweapon, kStartSlot);
    EXPECT_TRUE(selector->canswitch);
    // SetUp leaves both tables empty, so the selector has filled them itself: every slot owned,
    // every reserve zero.
    EXPECT_EQ(selector->HaveWeapons, std::vector<bool>(kSlots, true));
    EXPECT_EQ(selector->WeaponsAmmo, std::vector<int>(kSlots, 0));
    // The saved slot is the current weapon but does not count as equipped until a switch is made.
    // That is why a first switch to the start slot still runs.
    EXPECT_EQ(selector->equipWeapon, game::weaponselector::kNoWeapon);
    EXPECT_TRUE(aim->activeSelf()) << "the crosshair comes on with the selector";
    // Together with the frame in begin() this is about 0.47 seconds, just short of the draw; the
    // next 0.1 seconds crosses the half second.
    world.advanceGameSeconds(0.45, kFrame);
    EXPECT_FALSE(shown(kStartSlot));
    world.advanceGameSeconds(0.1, kFrame);
    EXPECT_TRUE(shown(kStartSlot));
    EXPECT_EQ(weapon(kStartSlot).count("normal"), 1);
    EXPECT_EQ(grenades->text(), "10");
}

TEST_F(WeaponSelectorTest, AuthoredAmmunitionTableIsKept) {
    // Filled while the player is still off. The zeros given to an empty table at start must not
    // overwrite these values.
    selector->WeaponsAmmo = std::vector<int>(kSlots, 7);
    begin();
    EXPECT_EQ(selector->WeaponsAmmo, std::vector<int>(kSlots, 7));
}

// ---- switching ---------------------------------------------------------------------------------------------

struct SwitchCase {
    // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    std::vector<int> before;  // switches done (and finished) first
    int to;
    // With no earlier switch this is the start slot, otherwise the last one switched to.
    int hidden;  // the slot put away
};

class SwitchTimingTest : public WeaponSelectorTest, public ::testing::WithParamInterface<SwitchCase> {};

// Follows one switch frame by frame. The old slot must stay until 0.15 seconds and be gone a frame
// later, and the new one must stay hidden until 0.5 and be on a frame later. The frame in which a
// change falls is left unchecked.
TEST_P(SwitchTimingTest, OldWeaponGoesAt015AndNewOneComesAt05) {
    const SwitchCase c = GetParam();
    beginAndSettle();
    for (int id : c.before) {
        selector->SwitchWeaponWithIndex(id);
        world.advanceGameSeconds(1.0, kFrame);
    }
    clearEvents();
    // Without the old slot on show the checks for putting it away would prove nothing, so the test
    // stops here.
    ASSERT_TRUE(shown(c.hidden));
    const double t0 = world.clock().time();
    selector->SwitchWeaponWithIndex(c.to);
    EXPECT_EQ(weapon(c.hidden).count("retract"), 1) << "put away at once";
    // The new slot counts as equipped from the call on, half a second before it is seen.
    EXPECT_EQ(selector->equipWeapon, c.to);
    EXPECT_TRUE(selector->isOnce);
    while (world.clock().time() - t0 < 0.7) {
        world.step(kFrame);
        const double elapsed = world.clock().time() - t0;
        if (c.hidden != c.to) {
            // At 64 frames a second 0.15 seconds is 9.6 frames, so the slot must still be on at
            // frame 9 and off at frame 11. The tiny tolerance absorbs rounding in the subtraction.
            if (elapsed < 0.15 - 1e-9) {
                EXPECT_TRUE(shown(c.hidden)) << elapsed;
            }
            if (elapsed >= 0.15 + kFrame) {
                EXPECT_FALSE(shown(c.hidden)) << elapsed;
            }
        } else if (elapsed >= 0.15 + kFrame && elapsed < 0.5 - 1e-9) {
            EXPECT_FALSE(shown(c.to)) << "the slot on show is put away before it is drawn again: " << elapsed;
        }
        if (elapsed < 0.5 - 1e-9 && c.hidden != c.to) {
            EXPECT_FALSE(shown(c.to)) << elapsed;
        }
        if (elapsed >= 0.5 + kFrame) {
            EXPECT_TRUE(shown(c.to)) << elapsed;
        }
    }
    EXPECT_EQ(weapon(c.to).count("normal"), 1);
    // Counting over the whole list also catches a third slot left on, which the checks on the two
    // named slots would miss.
    int onShow = 0;
    for (int i = 0; i < kSlots; ++i) onShow += shown(i) ? 1 : 0;
    EXPECT_EQ(onShow, 1);
}

// The second case asks for the start slot while nothing is equipped yet, so the weapon goes away
// and comes back. The two cases that first switch to 7 show that the slot put away is then the
// last equipped one, no longer the start slot.
INSTANTIATE_TEST_SUITE_P(Cases, SwitchTimingTest,
                         ::testing::Values(SwitchCase{"FirstSwitchPutsAwayTheStartSlot", {}, 5, kStartSlot},
                                           SwitchCase{"FirstSwitchToTheStartSlotStillSwitches", {}, kStartSlot,
                                                      kStartSlot},
                                           SwitchCase{"LaterSwitchPutsAwayTheLastEquipped", {7}, 9, 7},
                                           SwitchCase{"BackToTheStartSlot", {7}, kStartSlot, 7}),
                         [](const ::testing::TestParamInfo<SwitchCase>& p) { return std::string(p.param.name); });

TEST_F(WeaponSelectorTest, SwitchingToTheEquippedSlotDoesNothing) {
    beginAndSettle();
    selector->SwitchWeaponWithIndex(6);
    world.advanceGameSeconds(1.0, kFrame);
    clearEvents();
    // Slot 6 is equipped by now, so the call must return without sending either a retract or a
    // normal message.
    selector->SwitchWeaponWithIndex(6);
    world.advanceGameSeconds(1.0, kFrame);
    EXPECT_TRUE(weapon(6).events.empty());
    EXPECT_TRUE(shown(6));
}

TEST_F(WeaponSelectorTest, TwoQuickSwitchesBothRunToTheEnd) {
    beginAndSettle();
    selector->SwitchWeaponWithIndex(4);
    world.advanceGameSeconds(0.2, kFrame);
    // Counted from the first call, slot 4 is due at 0.5 seconds and slot 5 at 0.7. The second
    // request therefore arrives while the first still has its draw ahead, and each must draw its
    // weapon once.
    selector->SwitchWeaponWithIndex(5);
    world.advanceGameSeconds(1.0, kFrame);
    EXPECT_FALSE(shown(kStartSlot));
    EXPECT_TRUE(shown(5));
    EXPECT_EQ(weapon(4).count("normal"), 1) << "a switch under way is not cancelled";
    EXPECT_EQ(weapon(5).count("normal"), 1);
}

TEST_F(WeaponSelectorTest, SlotOutsideTheListIsReportedNotFollowed) {
    beginAndSettle();
    // Asks for slot 36, past the last index 32. The start slot is still put away, and the missing
    // one is logged where it would have been drawn.
    selector->SwitchWeaponWithIndex(kSlots + 3);
    world.advanceGameSeconds(1.0, kFrame);
    EXPECT_GE(engine::log().countContaining("outside the 33 weapon slots"), 1u);
    EXPECT_FALSE(shown(kStartSlot));
}

TEST_F(WeaponSelectorTest, RemovingThePlayerMidSwitchStopsTheSteps) {
    beginAndSettle();
    selector->SwitchWeaponWithIndex(8);
    // Both timed steps, at 0.15 and 0.5 seconds, are still pending here. Running on for a second
    // passes their due times, and afterwards the test looks only at the world because the player's
    // pointers are no longer valid.
    world.destroy(player);
    world.advanceGameSeconds(1.0, kFrame);
    EXPECT_EQ(world.findPath("Player"), nullptr);
}

// ---- wrapper -----------------------------------------------------------------------------------------------

TEST_F(WeaponSelectorTest, WrapperRemembersEveryWeaponButTheBomb) {
    beginAndSettle();
    EXPECT_EQ(wrapper->weaponToEquipID, kStartSlot) << "read from the saved equipped weapon";
    wrapper->EquipWeapon(12);
    EXPECT_EQ(wrapper->weaponToEquipID, 12);
    EXPECT_EQ(selector->equipWeapon, 12);
    world.advanceGameSeconds(1.0, kFrame);
    // The bomb in slot 31 is equipped like any other weapon but not remembered, so the wrapper
    // still holds 12 and EquipWeaponLastWeapon can go back to it.
    wrapper->EquipWeapon(game::PlayerControllerWrapperScript::kRemoteBombID);
    EXPECT_EQ(wrapper->weaponToEquipID, 12);
    EXPECT_EQ(selector->equipWeapon, 31);
    world.advanceGameSeconds(1.0, kFrame);
    EXPECT_TRUE(shown(31));
    wrapper->EquipWeaponLastWeapon();
    world.advanceGameSeconds(1.0, kFrame);
    EXPECT_TRUE(shown(12));
    EXPECT_FALSE(shown(31));
}

// ---- ammunition --------------------------------------------------------------------------------------------

struct AmmoTextCase {
    int magazine;
    // A reserve of -1 blanks the text whatever the magazine holds, while 0 is an ordinary count
    // and is shown.
    int reserve;
    const char* text;
};

class AmmoTextTest : public WeaponSelectorTest, public ::testing::WithParamInterface<AmmoTextCase> {};

TEST_P(AmmoTextTest, ShowsMagazineAndReserveOrNothingForMinusOne) {
    const AmmoTextCase c = GetParam();
    beginAndSettle();
    selector->currentammo = c.magazine;
    // Writes the reserve into the table entry in use. The text follows on the next frame, when the
    // selector also keeps the two values in oldAmmo and oldTotalAmmo.
    selector->UpdateCurrentWeaponAmmo(c.reserve);
    world.step(kFrame);
    EXPECT_EQ(ammo->text(), c.text);
    EXPECT_EQ(selector->oldAmmo, c.magazine);
    EXPECT_EQ(selector->oldTotalAmmo, c.reserve);
}

INSTANTIATE_TEST_SUITE_P(Values, AmmoTextTest,
                         ::testing::Values(AmmoTextCase{30, 120, "30 / 120"}, AmmoTextCase{0, 0, "0 / 0"},
                                           AmmoTextCase{5, 1, "5 / 1"}, AmmoTextCase{7, -1, ""},
                                           AmmoTextCase{0, -1, ""}));

TEST_F(WeaponSelectorTest, AmmoTextFollowsOnlyTheEntryInUse) {
    beginAndSettle();
    selector->currentammo = 30;
    selector->WeaponsAmmo[kStartSlot] = 90;
    world.step(kFrame);
    EXPECT_EQ(ammo->text(), "30 / 90");
    // Slots switched in the level keep reporting through the entry of the start slot.
    selector->SwitchWeaponWithIndex(9);
    selector->WeaponsAmmo[9] = 500;
    world.step(kFrame);
    EXPECT_EQ(ammo->text(), "30 / 90");
    // The magazine is one shared value and not a column of the table, so a change shows beside the
    // start slot's reserve even after the switch to 9.
    selector->currentammo = 29;
    world.step(kFrame);
    EXPECT_EQ(ammo->text(), "29 / 90");
}

TEST_F(WeaponSelectorTest, WeaponsAddTheirReserveOnFirstStartAndWriteItBackAfterReloads) {
    beginAndSettle();
    // Init adds to the entry, so 0 + 60 + 30 gives 90, whereas Update replaces it, so 45 is the
    // whole new value and not a further sum.
    selector->InitCurrentWeaponAmmo(60);
    selector->InitCurrentWeaponAmmo(30);
    EXPECT_EQ(selector->WeaponsAmmo[kStartSlot], 90);
    selector->UpdateCurrentWeaponAmmo(45);
    EXPECT_EQ(selector->WeaponsAmmo[kStartSlot], 45);
    // With the table gone, Init has to rebuild all 33 entries before it can add its 12 to the
    // start slot's.
    selector->WeaponsAmmo.clear();
    selector->InitCurrentWeaponAmmo(12);
    ASSERT_EQ(selector->WeaponsAmmo.size(), static_cast<std::size_t>(kSlots));
    EXPECT_EQ(selector->WeaponsAmmo[kStartSlot], 12);
}

struct PickCase {
    const char* name;
    int slot;
    int amount;
    // True when the weapon in that slot should hear of the pickup, which is so only for the
    // table's slot in use.
    bool message;
};

class PickAmmoTest : public WeaponSelectorTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(PickAmmoTest, RaisesTheEntryAndTellsOnlyTheSlotInUse) {
    const PickCase c = GetParam();
    beginAndSettle();
    // A starting value other than zero separates adding from overwriting: picking up 30 must give
    // 70, in the table and in the message alike.
    selector->WeaponsAmmo[static_cast<std::size_t>(c.slot)] = 40;
    // Even a slot on show hears nothing unless it is the table's slot in use.
    weapon(c.slot).gameObject()->setActive(true);
    selector->PickAmmo(c.slot, c.amount);
    EXPECT_EQ(selector->WeaponsAmmo[static_cast<std::size_t>(c.slot)], 40 + c.amount);
    EXPECT_EQ(weapon(c.slot).count("pickAmmo"), c.message ? 1 : 0);
    if (c.message) {
        EXPECT_EQ(weapon(c.slot).reserve, 40 + c.amount);
    }
}

// A pickup of zero leaves the entry at 40 but still sends the message with that total.
INSTANTIATE_TEST_SUITE_P(Cases, PickAmmoTest,
                         ::testing::Values(PickCase{"SlotInUse", kStartSlot, 30, true},
                                           PickCase{"OtherSlot", 11, 30, false},
                                           PickCase{"ZeroStillTells", kStartSlot, 0, true}),
                         [](const ::testing::TestParamInfo<PickCase>& p) { return std::string(p.param.name); });

TEST_F(WeaponSelectorTest, PickAmmoForAMissingSlotIsReported) {
    beginAndSettle();
    const std::vector<int> before = selector->WeaponsAmmo;
    // The first index past the end and the one before the start are both refused, each with its
    // own log line. The count can be exact because SetUp clears the log.
    selector->PickAmmo(kSlots, 10);
    selector->PickAmmo(-1, 10);
    EXPECT_EQ(selector->WeaponsAmmo, before);
    EXPECT_EQ(engine::log().countContaining("no ammunition entry"), 2u);
}

TEST_F(WeaponSelectorTest, ShowAimSwitchesTheCrosshair) {
    beginAndSettle();
    selector->showAIM(false);
    EXPECT_FALSE(aim->activeSelf());
    selector->showAIM(true);
    EXPECT_TRUE(aim->activeSelf());
}

// ---- ladder --------------------------------------------------------------------------------------------------

TEST_F(WeaponSelectorTest, LadderHidesTheWeaponAfter015AndShowsItAgainAfterLeaving) {
    beginAndSettle();
    // The selector compares this flag with its old value each frame and starts one timed step per
    // change. The retract message goes out first and the slot goes dark 0.15 seconds later, so it
    // is on at 0.1 and off at 0.2; coming back waits as long.
    selector->hideweapons = true;
    world.advanceGameSeconds(0.1, kFrame);
    EXPECT_TRUE(shown(kStartSlot));
    EXPECT_EQ(weapon(kStartSlot).count("retract"), 1);
    world.advanceGameSeconds(0.1, kFrame);
    EXPECT_FALSE(shown(kStartSlot));
    EXPECT_TRUE(selector->oldhideweapons);
    selector->hideweapons = false;
    world.advanceGameSeconds(0.1, kFrame);
    EXPECT_FALSE(shown(kStartSlot));
    world.advanceGameSeconds(0.1, kFrame);
    EXPECT_TRUE(shown(kStartSlot));
    EXPECT_EQ(weapon(kStartSlot).count("normal"), 1);
    EXPECT_EQ(weapon(kStartSlot).count("retract"), 1) << "one step per change, not one per frame";
}

TEST_F(WeaponSelectorTest, LeavingTheLadderWithinTheDelayStillBringsTheWeaponBack) {
    beginAndSettle();
    selector->hideweapons = true;
    world.advanceGameSeconds(0.05, kFrame);
    // The flag flips back after 0.05 seconds, before the hiding step is due. Once both waits have
    // run out the weapon must be on show and the old flag must match the new one.
    selector->hideweapons = false;
    world.advanceGameSeconds(0.5, kFrame);
    EXPECT_TRUE(shown(kStartSlot));
    EXPECT_FALSE(selector->oldhideweapons);
}

// ---- wheel ---------------------------------------------------------------------------------------------------

class WheelTest : public WeaponSelectorTest {
protected:
    void openWheel() {
        input().device().tap("Inventory");
        world.step(kFrame);
        world.step(kFrame);
    }
    // Holds a device axis until one move has been taken, then lets the interval run out.
    void nudge(const char* axis, float value) {
        // Waiting first makes sure an earlier move cannot hold this one back. The axis is then
        // held for a single frame, far shorter than the interval, so just one move is taken.
        world.advanceGameSeconds(selector->selectInterval + 0.05, kFrame);
        input().device().setAxis(axis, value);
        world.step(kFrame);
        input().device().setAxis(axis, 0);
        world.step(kFrame);
    }
    // The middle picture is the highlighted weapon, and its number is the slot, which ties what is
    // drawn to weaponIndex.
    std::string centrePicture() const { return selector->sUI->getComponent<engine::Image>()->picture; }
};

TEST_F(WheelTest, OpeningStopsMovementAndShowsTheWheel) {
    beginAndSettle();
    EXPECT_FALSE(selector->sUI->activeSelf());
    openWheel();
    EXPECT_TRUE(selector->inventoryOn);
    EXPECT_FALSE(controller->respondstoInput);
    EXPECT_TRUE(selector->sUI->activeSelf());
    EXPECT_TRUE(selector->hUI1->activeSelf());
    // Long enough for the same 0.15 second put-away that a switch uses.
    world.advanceGameSeconds(0.3, kFrame);
    EXPECT_FALSE(shown(kStartSlot)) << "the weapon is put away while choosing";
    // Fire closes the wheel and hands movement back to the player controller.
    input().tap("Fire1");
    world.step(kFrame);
    world.step(kFrame);
    EXPECT_FALSE(selector->inventoryOn);
    EXPECT_TRUE(controller->respondstoInput);
    EXPECT_FALSE(selector->sUI->activeSelf());
}

TEST_F(WheelTest, CannotOpenOnALadderOrWhileReloading) {
    beginAndSettle();
    controller->climbladder = true;
    openWheel();
    EXPECT_FALSE(selector->inventoryOn);
    // The ladder is cleared before canswitch is dropped, so each condition is shown to block the
    // wheel on its own.
    controller->climbladder = false;
    selector->canswitch = false;
    openWheel();
    EXPECT_FALSE(selector->inventoryOn);
}

struct WheelMoveCase {
    const char* name;
    // Applied in order, one nudge each. A negative value moves on to the next category or weapon,
    // a positive one goes back.
    std::vector<std::pair<const char*, float>> moves;
    int row;
    int slot;  // the highlighted slot afterwards
};

class WheelMoveTest : public WheelTest, public ::testing::WithParamInterface<WheelMoveCase> {};

TEST_P(WheelMoveTest, MovesWrapWithinCategoriesAndAcrossThem) {
    const WheelMoveCase c = GetParam();
    beginAndSettle();
    openWheel();
    for (const auto& [axis, value] : c.moves) nudge(axis, value);
    EXPECT_EQ(selector->currentrow, c.row);
    EXPECT_EQ(selector->weaponIndex, c.slot);
    EXPECT_EQ(centrePicture(), "pic" + std::to_string(c.slot));
    // Closing draws the highlighted weapon.
    input().tap("Fire1");
    // Closing draws the choice with the usual half second delay, so 0.7 seconds is enough to see
    // it.
    world.advanceGameSeconds(0.7, kFrame);
    EXPECT_TRUE(shown(c.slot));
    EXPECT_FALSE(shown(kStartSlot));
    // A later switch puts the wheel's choice away.
    selector->SwitchWeaponWithIndex(0);
    world.advanceGameSeconds(1.0, kFrame);
    int onShow = 0;
    for (int i = 0; i < kSlots; ++i) onShow += shown(i) ? 1 : 0;
    EXPECT_EQ(onShow, 1);
    EXPECT_TRUE(shown(0));
}

// The wheel opens in row 0. Left goes to row 1 at slot 4, from where down gives 5 and up wraps to
// 8, the last of that row. Right wraps from row 0 to row 6 at slot 30, and two moves down go to 31
// and back to 30.
INSTANTIATE_TEST_SUITE_P(
    Moves, WheelMoveTest,
    ::testing::Values(WheelMoveCase{"StickLeftIsTheNextCategory", {{"Horizontal", -1}}, 1, 4},
                      WheelMoveCase{"StickRightFromTheFirstWrapsToTheLast", {{"Horizontal", 1}}, 6, 30},
                      WheelMoveCase{"DownIsTheNextWeapon", {{"Horizontal", -1}, {"Vertical", -1}}, 1, 5},
                      WheelMoveCase{"UpFromTheFirstWrapsToTheLast", {{"Horizontal", -1}, {"Vertical", 1}}, 1, 8},
                      WheelMoveCase{"DownFromTheLastWrapsToTheFirst",
                                    {{"Horizontal", 1}, {"Vertical", -1}, {"Vertical", -1}},
                                    6,
                                    30}),
    [](const ::testing::TestParamInfo<WheelMoveCase>& p) { return std::string(p.param.name); });

TEST_F(WheelTest, MovesWaitForTheSelectInterval) {
    beginAndSettle();
    openWheel();
    // Lets the interval run out after opening, so the first move is taken as soon as the axis is
    // held. The times below need an interval between 1.0 and 2.1 seconds: one move after 1.0, a
    // second by 2.1.
    world.advanceGameSeconds(2.1, kFrame);
    input().device().setAxis("Horizontal", -1);
    world.advanceGameSeconds(1.0, kFrame);
    EXPECT_EQ(selector->currentrow, 1) << "one move per interval while held";
    world.advanceGameSeconds(1.1, kFrame);
    EXPECT_EQ(selector->currentrow, 2);
}

TEST_F(WheelTest, ASmallCategoryHidesTheSecondNeighbour) {
    beginAndSettle();
    openWheel();
    EXPECT_TRUE(selector->vUI2->activeSelf());
    // Row 6 holds only slots 30 and 31, so beside the highlighted weapon there is one neighbour to
    // show and the second picture has to go.
    nudge("Horizontal", 1);
    EXPECT_EQ(selector->currentrow, 6);
    EXPECT_FALSE(selector->vUI2->activeSelf());
    EXPECT_TRUE(selector->vUI1->activeSelf());
}

// Needs no world, as the table is static. Counting the visits to each slot catches a slot left out
// as well as one listed twice.
TEST(WeaponSelectorCategories, SevenCategoriesCoverEverySlotOnce) {
    const auto& cats = game::weaponselector::categorySlots();
    ASSERT_EQ(cats.size(), 7u);
    std::vector<int> seen(33, 0);
    for (const auto& cat : cats)
        for (int s : cat) ++seen[static_cast<std::size_t>(s)];
    for (int s = 0; s < 33; ++s) EXPECT_EQ(seen[static_cast<std::size_t>(s)], 1) << s;
    // Slot 32 sits at the end of category 3, so slots do not simply run on from row to row. The
    // wheel tests above rely on the last row being 30 and 31.
    EXPECT_EQ(cats[3].back(), 32);
    EXPECT_EQ(cats[6], (std::vector<int>{30, 31}));
}

}  // namespace
