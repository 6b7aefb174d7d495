// PickupTest.cpp -- the dropped weapon (random model, equip on touch, hide) and the hold-to-collect objective
// item.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerTarget.h"
#include "engine/ui/Text.h"
#include "game/core/LevelPlacemenetManager.h"
#include "game/hud/UIManagerScript.h"
#include "game/player/InGameWeaponPickupScript.h"
#include "game/player/PlayerPickUpItemScript.h"
#include "game/player/weaponselector.h"
#include "platform/input/TouchButton.h"

namespace {

// Drives two touch-triggered pickups through a live world, mostly by stepping frames and sometimes
// by calling a handler directly. The base fixture owns the world, seeds its random numbers and
// clears two static instance pointers around each test. The weapon half builds a selector and a
// pickup whose two tables turn an offer into a selector slot, then checks what is shown, equipped
// or refused. The collect half wires HUD, ring, button and icon by hand and measures how long a
// held button takes to fill the ring. Objects moved by hand are synced to physics before the next
// step.
constexpr double kFrame = engine::kDefaultFrameTime;

// Each test gets its own world, but the log and the two instance pointers are shared by the whole
// process, so they are reset here rather than relying on the world's lifetime.
class PickupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::log().clear();
        // The statics do not own what they point to. A pointer left from an earlier test would
        // refer to an object of a world that is already gone.
        game::UIManagerScript::Insatnce = nullptr;
        game::LevelPlacemenetManager::Instance = nullptr;
        world.setContentDir(FPS_CONTENT_DIR);
        // A fixed seed makes the drawn offers the same on every run, which the test that waits for
        // every offer to come up depends on.
        world.random().seed(11);
        world.clock().setFixedDeltaTime(static_cast<float>(kFrame));
    }
    void TearDown() override {
        // TearDown runs before the world member is destroyed, so the pointers are dropped while
        // their objects still exist.
        game::UIManagerScript::Insatnce = nullptr;
        game::LevelPlacemenetManager::Instance = nullptr;
    }
    void frames(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i) world.step(dt);
    }
    // Pushes positions set by hand into the physics world without letting any game time pass.
    void sync() { world.system<engine::PhysicsWorld>().syncTransforms(); }
    // A collider of the given tag that can raise trigger events (a character, as the player is).
    engine::Collider* walker(const std::string& tag, const engine::Vec3& at) {
        auto* o = world.createObject(tag + "Walker");
        o->setTag(tag);
        o->setPosition(at);
        auto* cc = o->addComponent<engine::CharacterController>();
        cc->radius = 0.3f;
        cc->height = 1.8f;
        // The centre sits at half the height of 1.8, so the capsule's lowest point is at the
        // object's own position and `at` means where the feet are.
        cc->center = {0, 0.9f, 0};
        sync();
        return cc;
    }
    int logged(const std::string& text) const {
        int n = 0;
        // Counts lines whose whole text matches; a line that merely contains the text adds
        // nothing.
        for (const auto& l : engine::log().lines()) n += l.text == text ? 1 : 0;
        return n;
    }
    engine::World world;
};

// ---- weapon pick-up
// ----------------------------------------------------------------------------------------------

class WeaponPickupTest : public PickupTest {
  protected:
    void SetUp() override {
        PickupTest::SetUp();
        auto* playerObj = world.createObject("Selector");
        selector = playerObj->addComponent<game::weaponselector>();
        // Twenty slots cover the highest slot number used in the pickup's table below, which is
        // 14.
        for (int i = 0; i < 20; ++i) {
            auto* w = world.createObject("Weapon" + std::to_string(i), playerObj);
            w->setActive(false);
            selector->Weapons.push_back(w);
        }
        holder = world.createObject("PickHolder");
        pickObj = world.createObject("WeaponPickUp", holder);
        // The pickup starts switched off so that show() decides when it becomes active, and with
        // it when an offer is drawn.
        pickObj->setActive(false);
        auto* trigger = pickObj->addComponent<engine::BoxCollider>();
        trigger->isTrigger = true;
        trigger->size = {1.4f, 1.2f, 1.4f};
        // Half the height of 1.2, so the trigger reaches from the pickup's own height up to 1.2
        // above it.
        trigger->center = {0, 0.6f, 0};
        pickup = pickObj->addComponent<game::InGameWeaponPickupScript>();
        pickup->weaponOrgGameID = {4, 2, 6, 14, 13};
        // Each entry is an index into weaponOrgGameID, not a slot. Offer 0 holds 3, and entry 3 of
        // that table is slot 14; offer 1 gives slot 4 and offer 2 gives slot 13.
        pickup->equipedWeaponID = {3, 0, 4};
        for (int i = 0; i < 3; ++i) {
            auto* m = world.createObject("Model" + std::to_string(i), pickObj);
            models.push_back(m);
            pickup->weaponModels.push_back(m);
        }
        frames(1);
    }
    void show(const engine::Vec3& at) {
        // The parent is moved, not the pickup, and the move comes before activation so that the
        // pickup is already in place when it appears.
        holder->setPosition(at);
        pickObj->setActive(true);
        sync();
    }
    // Returns the index of the active model only if exactly one is active. With none, or with
    // models 0 and 2 both on, the result is -2, which can never equal a valid weaponID.
    int shownModel() const {
        int shown = -1, count = 0;
        for (std::size_t i = 0; i < models.size(); ++i)
            if (models[i]->activeSelf()) {
                shown = static_cast<int>(i);
                ++count;
            }
        return count == 1 ? shown : -2;
    }
    game::weaponselector* selector = nullptr;
    engine::GameObject* holder = nullptr;
    engine::GameObject* pickObj = nullptr;
    game::InGameWeaponPickupScript* pickup = nullptr;
    std::vector<engine::GameObject*> models;
};

TEST_F(WeaponPickupTest, ShowsExactlyTheModelOfTheOfferEveryTimeItIsShown) {
    std::vector<int> seen(3, 0);
    for (int round = 0; round < 30; ++round) {
        show({0, 0, 0});
        // Both bounds are asserted because weaponID indexes `seen` a few lines down.
        ASSERT_GE(pickup->weaponID, 0);
        ASSERT_LT(pickup->weaponID, 3);
        EXPECT_EQ(shownModel(), pickup->weaponID) << "round " << round;
        ++seen[static_cast<std::size_t>(pickup->weaponID)];
        // Hiding it again makes the next show() a real activation, which is what draws a new
        // offer.
        pickObj->setActive(false);
    }
    for (int n : seen) EXPECT_GT(n, 0) << "every offer comes up";
}

TEST_F(WeaponPickupTest, PlayerWalkingInEquipsTheOfferedSlotAndHidesIt) {
    show({5, 0, 5});
    frames(1);
    // The offer is read before the player arrives, so the expected slot does not depend on
    // anything the touch itself changes.
    const int offer = pickup->weaponID;
    // The same two lookups the pickup has to make: offer to table index, then table index to
    // selector slot.
    const int slot = pickup->weaponOrgGameID[static_cast<std::size_t>(
        pickup->equipedWeaponID[static_cast<std::size_t>(offer)])];
    walker("Player", {5, 0, 5});
    // A few frames let the physics step find the overlap and raise the trigger; nothing here calls
    // the handler directly.
    frames(3);
    EXPECT_EQ(selector->equipWeapon, slot);
    EXPECT_FALSE(pickObj->activeSelf());
}

TEST_F(WeaponPickupTest, EveryOfferMapsThroughBothTables) {
    // offer index -> weapon table entry -> selector slot
    const int expected[] = {14, 4, 13};
    // The player stands far from the pickup, so the only trigger events are the ones this test
    // sends by hand.
    auto* player = walker("Player", {50, 0, 50});
    for (int offer = 0; offer < 3; ++offer) {
        // Each accepted touch hides the pickup, so it has to be shown again for the next offer.
        show({0, 0, 0});
        // Set after show(), because showing draws a random offer that would overwrite it.
        pickup->weaponID = offer;
        pickup->onTriggerEnter(*player);
        EXPECT_EQ(selector->equipWeapon, expected[offer]) << "offer " << offer;
        EXPECT_FALSE(pickObj->activeSelf());
    }
}

TEST_F(WeaponPickupTest, OtherCollidersAreIgnored) {
    show({0, 0, 0});
    frames(1);
    const int before = selector->equipWeapon;
    // The walkers stay in place from round to round, so by the last round three of them overlap
    // the pickup and still nothing is equipped.
    for (const char* tag : {"Untagged", "HitBox", "EnemyContainer"}) {
        walker(tag, {0, 0, 0});
        frames(3);
    }
    EXPECT_EQ(selector->equipWeapon, before);
    EXPECT_TRUE(pickObj->activeSelf());
}

TEST_F(WeaponPickupTest, OfferOutsideTheTablesIsReportedAndChangesNothing) {
    show({0, 0, 0});
    auto* player = walker("Player", {50, 0, 50});
    const int before = selector->equipWeapon;
    // The middle entry now points to index 9, past the end of the five-entry weaponOrgGameID.
    pickup->equipedWeaponID = {3, 9, 4};
    // The two values fail at different tables: 7 is outside the three offers, while 1 is a valid
    // offer whose entry 9 is outside the slot table.
    for (int bad : {7, 1}) {
        // Cleared in each round so that the last line, checked below, must come from this call.
        engine::log().clear();
        pickup->weaponID = bad;
        pickup->onTriggerEnter(*player);
        EXPECT_EQ(selector->equipWeapon, before);
        EXPECT_TRUE(pickObj->activeSelf());
        ASSERT_FALSE(engine::log().lines().empty());
        EXPECT_EQ(engine::log().lines().back().level, engine::LogLevel::Error);
    }
}

TEST_F(WeaponPickupTest, TemplateOffersOnlyRealWeaponSlots) {
    std::string error;
    engine::GameObject* t = world.templates().get("WeaponPickup", &error);
    ASSERT_NE(t, nullptr) << error;
    // The template itself is inspected, without making a copy, since only its authored tables
    // matter here.
    auto* script = t->getComponent<game::InGameWeaponPickupScript>();
    ASSERT_NE(script, nullptr);
    // One model per offer: the same weaponID picks from both lists, so their lengths must agree.
    EXPECT_EQ(script->weaponModels.size(), script->equipedWeaponID.size());
    for (int e : script->equipedWeaponID) {
        ASSERT_GE(e, 0);
        ASSERT_LT(e, static_cast<int>(script->weaponOrgGameID.size()));
    }
}

// ---- hold-to-collect item
// ----------------------------------------------------------------------------------------

class CollectItemTest : public PickupTest {
  protected:
    void SetUp() override {
        PickupTest::SetUp();
        auto* hudObj = world.createObject("HUD");
        hud = hudObj->addComponent<game::UIManagerScript>();
        popup = world.createObject("Popup");
        // Hidden at the start, so finding it active later proves that the message was shown.
        popup->setActive(false);
        hud->popupDialog = popup;
        hud->popupText = world.createObject("PopupText")->addComponent<engine::Text>();
        // Longer than any of these tests runs, so the popup cannot time out before it is checked.
        hud->popupStayTime = 100;
        game::UIManagerScript::Insatnce = hud;
        auto* placementObj = world.createObject("Placement");
        placement = placementObj->addComponent<game::LevelPlacemenetManager>();
        // Ten flags, all false; collecting is expected to set entry 6, so the list must reach at
        // least that far.
        placement->isKillBAse.assign(10, false);
        game::LevelPlacemenetManager::Instance = placement;

        item = world.createObject("Item");
        item->setPosition({0, 0, 0});
        auto* trigger = item->addComponent<engine::BoxCollider>();
        trigger->isTrigger = true;
        trigger->size = {2.5f, 2, 2.5f};
        trigger->center = {0, 1, 0};
        script = item->addComponent<game::PlayerPickUpItemScript>();
        model = world.createObject("Model", item);
        // Left active, unlike the button, ring and icon: the effect is visible until a player
        // steps in.
        effect = world.createObject("Effect", item);
        button = world.createObject("Button");
        button->setActive(false);
        ringObj = world.createObject("Ring");
        ringObj->setActive(false);
        ring = ringObj->addComponent<engine::Image>();
        ring->setFillAmount(0);
        // Created at the top level rather than under the item, because the item is switched off on
        // collection and would take a child icon with it.
        icon = world.createObject("Icon");
        icon->setActive(false);
        script->objToPick = model;
        script->effect = effect;
        script->btnPressButton = button;
        script->filler = ring;
        script->bombIcon = icon;
        script->messageOnPickup = "Bomb collected!";
        sync();
        frames(1);
    }
    // Holds the button from now on; returns the seconds until the item was collected (or -1 within `limit`).
    double holdUntilCollected(double dt, double limit) {
        // The press works without a player inside the trigger, so the timing tests need no walker.
        // The button is still held when this returns.
        script->OnButtonDown();
        const double t0 = world.clock().time();
        // The limit is in game time, so a slow machine cannot change the result. The time returned
        // includes the collecting frame and is therefore exact only to one `dt`.
        while (world.clock().time() - t0 < limit) {
            world.step(dt);
            if (script->isComplete) return world.clock().time() - t0;
        }
        return -1;
    }
    game::UIManagerScript* hud = nullptr;
    engine::GameObject* popup = nullptr;
    game::LevelPlacemenetManager* placement = nullptr;
    engine::GameObject* item = nullptr;
    game::PlayerPickUpItemScript* script = nullptr;
    engine::GameObject* model = nullptr;
    engine::GameObject* effect = nullptr;
    engine::GameObject* button = nullptr;
    engine::GameObject* ringObj = nullptr;
    engine::Image* ring = nullptr;
    engine::GameObject* icon = nullptr;
};

TEST_F(CollectItemTest, EnteringShowsTheButtonAndLeavingEmptiesTheRing) {
    auto* player = walker("Player", {0, 0, 0});
    frames(2);
    EXPECT_TRUE(button->activeSelf());
    EXPECT_TRUE(ringObj->activeSelf());
    EXPECT_FALSE(effect->activeSelf());
    script->OnButtonDown();
    // Long enough for the ring to start filling but well short of full, so leaving has something
    // to empty.
    frames(60);
    EXPECT_GT(ring->fillAmount(), 0.0f);
    // The player is moved out rather than removed, so the exit comes from the physics step seeing
    // the overlap end.
    player->gameObject()->setPosition({20, 0, 0});
    sync();
    frames(2);
    EXPECT_FLOAT_EQ(ring->fillAmount(), 0.0f);
    EXPECT_FALSE(button->activeSelf());
    EXPECT_FALSE(ringObj->activeSelf());
    EXPECT_TRUE(effect->activeSelf());
    EXPECT_FALSE(script->isPress) << "the hidden button no longer holds";
    // Sequences started before the exit may still be running; these frames show that they add
    // nothing afterwards.
    frames(60);
    EXPECT_FLOAT_EQ(ring->fillAmount(), 0.0f);
    EXPECT_FALSE(script->isComplete);
}

TEST_F(CollectItemTest, OtherCollidersShowNothing) {
    walker("Untagged", {0, 0, 0});
    frames(2);
    EXPECT_FALSE(button->activeSelf());
    EXPECT_TRUE(effect->activeSelf());
}

TEST_F(CollectItemTest, QuickPressLeavesTheRingEmpty) {
    script->OnButtonDown();
    frames(1);
    script->OnButtonUp();
    // A long wait after a one-frame press, so that a late sequence would show up in the ring.
    frames(120);
    EXPECT_FLOAT_EQ(ring->fillAmount(), 0.0f);
    EXPECT_FALSE(script->isTap);
    EXPECT_FALSE(script->isComplete);
    EXPECT_EQ(logged("On Mouse Down"), 1);
    EXPECT_EQ(logged("On Mouse Up"), 1);
}

TEST_F(CollectItemTest, ReleasingPartWayEmptiesTheRing) {
    script->OnButtonDown();
    frames(90);
    const float partWay = ring->fillAmount();
    EXPECT_GT(partWay, 0.0f);
    EXPECT_LT(partWay, 1.0f);
    script->OnButtonUp();
    frames(1);
    EXPECT_FLOAT_EQ(ring->fillAmount(), 0.0f);
    frames(30);
    EXPECT_FLOAT_EQ(ring->fillAmount(), 0.0f) << "the sequences still running add nothing after the release";
}

// The bounds are in game seconds and allow for the final partial step.
struct RateCase {
    int fps;
    double minSeconds;
    double maxSeconds;
};

class CollectRateTest : public CollectItemTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(CollectRateTest, HoldingFillsFasterTheMoreFramesStartSequences) {
    const RateCase c = GetParam();
    // The step length is the inverse of the frame rate, so both cases run the same script with
    // only the number of frames per second changed.
    const double took = holdUntilCollected(1.0 / c.fps, 10);
    ASSERT_GT(took, 0) << "never collected";
    RecordProperty("seconds", std::to_string(took));
    // The two bands, 1.9 to 2.6 and 2.8 to 3.6, do not overlap, so filling that ignored the frame
    // rate would fail at least one case.
    EXPECT_GE(took, c.minSeconds);
    EXPECT_LE(took, c.maxSeconds);
}

// About sqrt(0.3 / (0.001 * fps)) seconds: 2.2 s at 60 frames per second, 3.2 s at 30.
INSTANTIATE_TEST_SUITE_P(FrameRates, CollectRateTest,
                         ::testing::Values(RateCase{60, 1.9, 2.6}, RateCase{30, 2.8, 3.6}));

TEST_F(CollectItemTest, ThirtyFramesASecondTakesLongerThanSixty) {
    const double at60 = holdUntilCollected(1.0 / 60, 10);
    auto* second = world.instantiate(*item);
    (void)second;
    // A fresh item for the slower rate; the first one is collected and gone.
    script = second->getComponent<game::PlayerPickUpItemScript>();
    // The source item was switched off when it was collected, so the copy is switched on
    // explicitly.
    second->setActive(true);
    // The ring is shared with the first item, which left it full.
    ring->setFillAmount(0);
    script->filler = ring;
    script->isComplete = false;
    script->btnPressButton = button;
    frames(1);
    // The helper works through the `script` member, which now points to the copy.
    const double at30 = holdUntilCollected(1.0 / 30, 10);
    ASSERT_GT(at60, 0);
    ASSERT_GT(at30, 0);
    // The expected times are about 2.2 and 3.2 seconds, so half a second is a margin both can
    // meet.
    EXPECT_GT(at30, at60 + 0.5);
}

TEST_F(CollectItemTest, CollectingCarriesTheItemAndShowsTheMessage) {
    // With a player inside, the button and ring are visible first, which gives their being hidden
    // afterwards a meaning.
    walker("Player", {0, 0, 0});
    frames(2);
    ASSERT_GT(holdUntilCollected(kFrame, 10), 0);
    EXPECT_TRUE(script->isComplete);
    EXPECT_FLOAT_EQ(ring->fillAmount(), 1.0f);
    EXPECT_FALSE(item->activeSelf());
    EXPECT_FALSE(model->activeSelf());
    EXPECT_FALSE(button->activeSelf());
    EXPECT_FALSE(ringObj->activeSelf());
    EXPECT_TRUE(icon->activeSelf());
    EXPECT_TRUE(placement->isKillBAse[6]);
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_EQ(hud->popupText->text(), "Bomb collected!");
    // A message written once per press could not reach this count; it repeats while the button is
    // held.
    EXPECT_GT(logged("Is Press!"), 60);
}

TEST_F(CollectItemTest, AfterCollectionEnteringAgainShowsNothing) {
    ASSERT_GT(holdUntilCollected(kFrame, 10), 0);
    auto* player = walker("Player", {30, 0, 0});
    // The item is switched on by hand and the handlers are called directly, to show that
    // completion alone, not the hidden object, stops the prompt.
    item->setActive(true);
    script->onTriggerEnter(*player);
    EXPECT_FALSE(button->activeSelf());
    EXPECT_FALSE(ringObj->activeSelf());
    script->onTriggerExit(*player);
    // Leaving normally empties the ring, but a completed item leaves it full.
    EXPECT_FLOAT_EQ(ring->fillAmount(), 1.0f);
    EXPECT_FALSE(effect->activeSelf() && !item->activeSelf());
}

TEST_F(CollectItemTest, OnScreenButtonDrivesPressAndRelease) {
    // No player is present to bring up the button, so the test shows it itself.
    button->setActive(true);
    auto* touch = button->addComponent<platform::TouchButton>();
    touch->button = game::PlayerPickUpItemScript::kCollectButton;
    touch->device = true;
    touch->onPointerDown(engine::PointerEvent{});
    // The press reaches the script during the next world step, hence one frame before each check.
    frames(1);
    EXPECT_TRUE(script->isPress);
    frames(30);
    touch->onPointerUp(engine::PointerEvent{}, true);
    frames(1);
    EXPECT_FALSE(script->isPress);
    EXPECT_FLOAT_EQ(ring->fillAmount(), 0.0f);
}

TEST_F(CollectItemTest, TemplateWiresItsRingButtonAndIcon) {
    std::string error;
    engine::GameObject* t = world.templates().get("CollectItem", &error);
    ASSERT_NE(t, nullptr) << error;
    engine::GameObject* copy = world.instantiate(*t, engine::Vec3{10, 0, 10}, engine::Quat::identity());
    copy->setActive(true);
    auto* s = copy->getComponentInChildren<game::PlayerPickUpItemScript>();
    ASSERT_NE(s, nullptr);
    // The references are asserted first because the lines below follow them.
    ASSERT_TRUE(s->filler);
    ASSERT_TRUE(s->btnPressButton);
    ASSERT_TRUE(s->bombIcon);
    ASSERT_TRUE(s->effect);
    ASSERT_NE(s->btnPressButton->getComponent<platform::TouchButton>(), nullptr);
    EXPECT_FALSE(s->btnPressButton->activeSelf());
    EXPECT_FALSE(s->filler->gameObject()->activeSelf());
    // The icon must outlive the item it stands for.
    EXPECT_FALSE(s->bombIcon->path().rfind(s->gameObject()->path(), 0) == 0);
}

}  // namespace
