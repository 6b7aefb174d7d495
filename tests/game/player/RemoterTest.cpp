// RemoterTest.cpp -- the remote bomb: placing on a surface or loose, detonating, and the objective that ends a level.
#include <gtest/gtest.h>

#include "tests/game/player/WeaponRigFixture.h"

#include <string>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Text.h"
#include "game/hud/UIManagerScript.h"
#include "game/player/PlayerControllerWrapperScript.h"
#include "game/player/remotebomb.h"
#include "game/player/remoter.h"
#include "game/player/weaponselector.h"
#include "game/world/ObjToExplodeScript.h"

namespace game_player_test {

// Stands in for the blast template: counts the blasts that went off.
class RemoterBlastProbe : public engine::Component {
    FPS_COMPONENT(RemoterBlastProbe, engine::Component)
public:
    // Static, so blasts can be counted without a pointer to the objects that ran them; SetUp()
    // puts it back to 0 for each test.
    static inline int started = 0;
    void start() override { ++started; }
};

void RemoterBlastProbe::reflect(engine::TypeBuilder<RemoterBlastProbe>&) {}
FPS_REGISTER(RemoterBlastProbe)

}  // namespace game_player_test

namespace {

using game_player_test::RemoterBlastProbe;

// These three must match the clip lengths given as JSON in SetUp(), since the waits in place() and
// detonate() are worked out from them.
constexpr float kPlaceAnim = 1.0f;
constexpr float kFireAnim = 0.5f;
constexpr float kReadyAnim = 0.4f;
// Has to be a valid index into the six slots built in SetUp().
constexpr int kPreviousWeapon = 4;

// Puts together what the remote bomb touches: rig, HUD, weapon selector, wrapper, blast and bomb
// templates. The usual path through a test is start(), place(), detonate(), each of which waits
// long enough for its stage to finish before the checks.
class RemoterTest : public game_player_test::WeaponRigFixture {
protected:
    void SetUp() override {
        // The base goes first: the rig and the HUD used below come from it.
        WeaponRigFixture::SetUp();
        RemoterBlastProbe::started = 0;
        auto& lib = engine::AnimationLibrary::of(world);
        // The clips hold a length and nothing else, as the timing is all these tests need from
        // them.
        ASSERT_TRUE(lib.addClipJson("RemoterPlace", R"({"length": 1.0})"));
        ASSERT_TRUE(lib.addClipJson("RemoterFire", R"({"length": 0.5})"));
        ASSERT_TRUE(lib.addClipJson("RemoterReady", R"({"length": 0.4})"));
        rig->addComponent<engine::Camera>();

        hud = game::UIManagerScript::Insatnce.get();
        hud->btnFire = world.createObject("BtnFire");
        controls = world.createObject("Controls");
        hud->controllerUI = {controls};
        // The order matters: screenOpen() reads index 1, the complete screen.
        for (const char* name : {"PauseScreen", "CompleteScreen", "FailedScreen"}) {
            auto* s = world.createObject(name);
            s->setActive(false);
            hud->Screens.push_back(s);
        }
        hud->popupDialog = world.createObject("Popup");
        hud->popupText = world.createObject("PopupText")->addComponent<engine::Text>();
        // Longer than any test runs, so a message is still there when it is checked and does not
        // time out first.
        hud->popupStayTime = 100;

        // Stored before the selector and the wrapper are added, so both find it when they start.
        world.store().setInt("EquipedWeaponID", kPreviousWeapon);
        auto* player = world.createObject("Player");
        selector = player->addComponent<game::weaponselector>();
        for (int i = 0; i < 6; ++i) selector->Weapons.push_back(world.createObject("Slot" + std::to_string(i)));
        wrapper = player->addComponent<game::PlayerControllerWrapperScript>();

        blast = world.createObject("BlastTemplate");
        blast->setActive(false);
        blast->addComponent<RemoterBlastProbe>();
        bombTemplate = world.createObject("BombTemplate");
        bombTemplate->setActive(false);
        bombTemplate->addComponent<engine::SphereCollider>()->radius = 0.05f;
        // The template carries a body so that a loose bomb falls; one that sticks to a surface
        // loses it.
        bombTemplate->addComponent<engine::Rigidbody>();
        auto* rb = bombTemplate->addComponent<game::remotebomb>();
        rb->explosion = blast;

        auto* o = world.createObject("Remoter");
        // Kept off until its fields are filled in; draw() in start() brings it up later.
        o->setActive(false);
        o->setParent(rig, false);
        o->addComponent<engine::Animation>();
        hand = world.createObject("HandBomb");
        hand->setParent(o, false);
        w = o->addComponent<game::remoter>();
        w->rayfirer = rig;
        w->recoilCamera = rig;
        w->player = player;
        w->bombprefab = bombTemplate;
        w->handbomb = hand;
        w->PCWS = wrapper;
        w->placeAnim = "RemoterPlace";
        w->fireAnim = "RemoterFire";
        w->readyAnim = "RemoterReady";
    }
    // A wall within reach of the bomb, straight ahead of the rig.
    engine::GameObject* wall(float distance) {
        auto* o = world.createObject("Wall");
        // The box is 0.5 deep, so moving its centre back by 0.25 puts the near face exactly at the
        // given distance.
        o->setPosition({0, 1, distance + 0.25f});
        o->addComponent<engine::BoxCollider>()->size = {4, 4, 0.5f};
        world.system<engine::PhysicsWorld>().syncTransforms();
        return o;
    }
    // Message and reserve are set before the weapon is drawn. The text is emptied after two
    // frames, so anything found in it later came from the test's own actions and not from the
    // drawing.
    void start(const std::string& message, int reserve) {
        w->messageOnRemoteThrow = message;
        w->ammo = reserve;
        draw(w);
        frames(2);
        hud->popupText->setText("");
    }
    void seconds(double s) { world.advanceGameSeconds(s, kFrame); }
    // Holds fire for one frame, then lets the placement or detonation run its course.
    void pressFire(double settle) {
        input().hold("Fire1");
        frames(1);
        input().release("Fire1");
        seconds(settle);
    }
    // The bomb appears half way through the 1 s animation and arms kArmDelay later; 0.1 s is added
    // as margin.
    void place() { pressFire(kPlaceAnim * 0.5 + game::remoter::kArmDelay + 0.1); }
    // 0.5 + 0.4 + 0.2 = 1.1 s, which covers the fire and ready animations and also the bomb's own
    // delay of 0.8 s.
    void detonate() { pressFire(kFireAnim + kReadyAnim + 0.2); }
    bool screenOpen() const { return hud->Screens[1]->activeSelf(); }

    game::UIManagerScript* hud = nullptr;
    engine::GameObject* controls = nullptr;
    game::weaponselector* selector = nullptr;
    game::PlayerControllerWrapperScript* wrapper = nullptr;
    engine::GameObject* blast = nullptr;
    engine::GameObject* bombTemplate = nullptr;
    engine::GameObject* hand = nullptr;
    game::remoter* w = nullptr;
};

TEST_F(RemoterTest, StartsWithItsSettledValues) {
    // Built without a world or an object, so these are the values of the class itself, before any
    // setup touches them.
    const game::remoter fresh;
    EXPECT_FLOAT_EQ(fresh.runXrotation, 20);
    EXPECT_FLOAT_EQ(fresh.speed, 1);
    EXPECT_FLOAT_EQ(fresh.smoothdamping, 2);
    EXPECT_FLOAT_EQ(fresh.aimFOV, 45);
    EXPECT_FLOAT_EQ(fresh.normalFOV, 65);
    EXPECT_FLOAT_EQ(fresh.weaponnormalFOV, 32);
    EXPECT_FLOAT_EQ(fresh.weaponaimFOV, 20);
    EXPECT_EQ(fresh.ammo, 200);
    EXPECT_EQ(fresh.currentammo, 20);
    EXPECT_EQ(fresh.clipSize, 20);
    EXPECT_FALSE(fresh.bombready);
    EXPECT_FALSE(fresh.isOnce);
    EXPECT_TRUE(fresh.messageOnRemoteThrow.empty());
    const game::remotebomb bomb;
    EXPECT_FLOAT_EQ(bomb.waitdetonate, 0.8f);
}

TEST_F(RemoterTest, PlacedBombSticksToTheSurfaceAheadAndArmsAfterHalfThePlaceAnimation) {
    engine::GameObject* target = wall(1.0f);
    // The new bomb appears ahead of the hand, on the path of the placing ray: the ray must look past it.
    auto* spot = world.createObject("BombSpot");
    spot->setParent(w->gameObject(), false);
    spot->setLocalPosition({0, 0, 0.3f});
    w->bombposition = spot;
    start("", 10);
    input().hold("Fire1");
    frames(1);
    input().release("Fire1");
    // The bomb is taken from the magazine at the press, 20 down to 19, while the bomb itself does
    // not exist until half the animation has passed.
    EXPECT_EQ(w->currentammo, 19);
    EXPECT_TRUE((engine::log().countContaining("Set Bomb") > 0));
    EXPECT_FALSE(w->bombInstance);
    seconds(kPlaceAnim * 0.5 + 0.05);
    ASSERT_TRUE(w->bombInstance);
    EXPECT_FALSE(hand->activeSelf());
    // Placed is not yet armed: the two are separate stages with kArmDelay between them.
    EXPECT_FALSE(w->bombready);
    seconds(game::remoter::kArmDelay);
    EXPECT_TRUE(w->bombready);
    engine::GameObject* bomb = w->bombInstance.get();
    EXPECT_EQ(bomb->parent(), target);
    // Without its body the bomb no longer falls and simply follows the wall it hangs on.
    EXPECT_EQ(bomb->getComponent<engine::Rigidbody>(), nullptr);
    EXPECT_NEAR(bomb->position().z, 1.0f, 1e-3);
    // Facing out of the wall: its forward runs along the surface normal, back towards the rig.
    EXPECT_NEAR(bomb->forward().z, -1.0f, 1e-3);
}

TEST_F(RemoterTest, PlacementWithNothingInReachLeavesALooseBombThatFallsAndStillBlows) {
    start("", 10);
    place();
    ASSERT_TRUE(w->bombInstance);
    engine::GameObject* bomb = w->bombInstance.get();
    // No surface was found, so the bomb keeps its body and has no parent, and gravity takes it.
    EXPECT_NE(bomb->getComponent<engine::Rigidbody>(), nullptr);
    EXPECT_EQ(bomb->parent(), nullptr);
    const float y0 = bomb->position().y;
    seconds(0.3);
    EXPECT_LT(bomb->position().y, y0);
    // Arming does not depend on having stuck to something.
    ASSERT_TRUE(w->bombready);
    detonate();
    EXPECT_EQ(RemoterBlastProbe::started, 1);
    EXPECT_FALSE(w->bombInstance);
}

TEST_F(RemoterTest, DetonationWaitsForTheBombsDelayThenReloadsFromTheReserve) {
    wall(1.0f);
    start("", 10);
    place();
    input().hold("Fire1");
    frames(1);
    input().release("Fire1");
    // The detonator disarms at the press itself, well before the blast, so a further press cannot
    // set off the same bomb twice.
    EXPECT_FALSE(w->bombready);
    EXPECT_TRUE((engine::log().countContaining("Set Fire") > 0));
    // 0.7 s and then 0.9 s after the press lie on either side of the bomb's 0.8 s delay.
    seconds(0.7);
    EXPECT_EQ(RemoterBlastProbe::started, 0);
    ASSERT_TRUE(w->bombInstance);
    seconds(0.2);
    EXPECT_EQ(RemoterBlastProbe::started, 1);
    EXPECT_FALSE(w->bombInstance);
    seconds(kReadyAnim + 0.2);
    // The magazine is topped up to its size from the reserve.
    EXPECT_EQ(w->currentammo, 10);
    // The 19 left after the placement do not count towards the new load: the reserve of 10, less
    // than a full clip of 20, becomes the magazine and nothing stays behind.
    EXPECT_EQ(w->ammo, 0);
    EXPECT_TRUE(hand->activeSelf());
    EXPECT_FALSE(w->isreloading);
}

TEST_F(RemoterTest, DetonatingWithNoBombPlacedOnlyClicks) {
    start("", 10);
    frames(1);
    // Called directly, because the fire button would place a bomb when none is out.
    w->fire();
    seconds(kFireAnim + kReadyAnim + 1.0);
    EXPECT_EQ(RemoterBlastProbe::started, 0);
    EXPECT_TRUE((engine::log().countContaining("Set Fire") > 0));
    EXPECT_FALSE(w->bombready);
    // A missing bomb is an ordinary case here and must not be reported as an error.
    for (const auto& line : engine::log().lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

TEST_F(RemoterTest, PlainBombNeverEndsAnything) {
    wall(1.0f);
    // An empty message is what marks a plain bomb; the large reserve lets all three rounds reload.
    start("", 200);
    for (int i = 0; i < 3; ++i) {
        place();
        ASSERT_TRUE(w->bombready) << i;
        detonate();
    }
    // Longer than the five seconds the HUD takes to bring up the complete screen, so a request
    // made by mistake would show.
    seconds(6);
    EXPECT_EQ(RemoterBlastProbe::started, 3);
    EXPECT_TRUE(controls->activeSelf());
    EXPECT_TRUE(hud->btnFire->activeSelf());
    EXPECT_FALSE(screenOpen());
    EXPECT_FALSE(w->isOnce);
    EXPECT_EQ(hud->popupText->text(), "");
}

TEST_F(RemoterTest, ObjectiveBombShowsItsMessageAndEndsTheLevelOnDetonation) {
    wall(1.0f);
    auto* level = world.createObject("LevelHandler");
    level->setTag("LevelHandler");
    // The prop's companions come on with it; the objective's call must not disturb them.
    auto* smoke = world.createObject("Smoke");
    smoke->setActive(false);
    // Switched off while the component is added and its list filled, so that the prop comes on
    // with the list already in place.
    level->setActive(false);
    level->addComponent<game::ObjToExplodeScript>()->objToEnableOnStart = {smoke};
    level->setActive(true);
    ASSERT_TRUE(smoke->activeSelf());
    start("Plant the bomb on the truck", 200);
    w->PCWS->weaponToEquipID = kPreviousWeapon;
    input().hold("Fire1");
    frames(1);
    input().release("Fire1");
    EXPECT_EQ(hud->popupText->text(), "Plant the bomb on the truck");
    // Placing the objective bomb takes away the fire button only; the rest of the controls stay
    // until the detonation.
    EXPECT_FALSE(hud->btnFire->activeSelf());
    EXPECT_TRUE(controls->activeSelf());
    seconds(kPlaceAnim * 0.5 + game::remoter::kArmDelay + 0.1);
    ASSERT_TRUE(w->bombready);
    EXPECT_FALSE(w->isOnce);

    input().hold("Fire1");
    frames(1);
    input().release("Fire1");
    // 0.6 s after the press is past the fire animation but short of the bomb's 0.8 s delay, so the
    // objective ends ahead of the blast.
    seconds(kFireAnim + 0.1);
    EXPECT_TRUE(w->isOnce);
    EXPECT_FALSE(controls->activeSelf());
    // The objective hands back the weapon the wrapper holds in weaponToEquipID.
    EXPECT_EQ(selector->equipWeapon, kPreviousWeapon);
    EXPECT_TRUE(smoke->activeSelf());
    for (const auto& line : engine::log().lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    // The HUD shows the mission-complete screen five seconds after the request, whatever delay was asked.
    world.advanceRealSeconds(4.7, kFrame);
    EXPECT_FALSE(screenOpen());
    // The request was made about 0.1 s before the real-time waits began, so the checks fall at
    // roughly 4.8 s and 5.3 s after it.
    world.advanceRealSeconds(0.5, kFrame);
    EXPECT_TRUE(screenOpen());
}

TEST_F(RemoterTest, ObjectiveWithAnEmptyReserveDoesNotEndThroughTheBomb) {
    wall(1.0f);
    // The end of the objective comes with a reload, as the test after this one shows. With nothing
    // in reserve there is none, so the bomb blows but the level goes on.
    start("Plant the bomb", 0);
    place();
    ASSERT_TRUE(w->bombready);
    detonate();
    seconds(6);
    EXPECT_EQ(RemoterBlastProbe::started, 1);
    EXPECT_FALSE(w->isOnce);
    EXPECT_TRUE(controls->activeSelf());
    EXPECT_FALSE(screenOpen());
    // Still the value for no request, so no weapon was handed back either.
    EXPECT_EQ(selector->equipWeapon, game::weaponselector::kNoWeapon);
}

TEST_F(RemoterTest, ReloadAfterAPlacementEndsTheObjectiveBeforeDetonation) {
    wall(1.0f);
    start("Plant the bomb", 200);
    place();
    ASSERT_TRUE(w->bombready);
    // The placement left 19 of 20 in the magazine, which is what makes a reload possible here.
    input().hold("Reload");
    frames(1);
    input().release("Reload");
    EXPECT_TRUE(w->isOnce);
    EXPECT_FALSE(controls->activeSelf());
    EXPECT_EQ(selector->equipWeapon, kPreviousWeapon);
    // The bomb is still in place and has not gone off: the reload alone ended the objective.
    EXPECT_TRUE(w->bombInstance);
    EXPECT_EQ(RemoterBlastProbe::started, 0);
}

TEST_F(RemoterTest, ReloadWithAFullMagazineDoesNothing) {
    start("Plant the bomb", 200);
    // With 20 of 20 in the magazine the press is ignored, so an objective cannot be ended before a
    // bomb has been placed.
    input().hold("Reload");
    frames(3);
    input().release("Reload");
    EXPECT_FALSE(w->isOnce);
    EXPECT_FALSE(w->isreloading);
    EXPECT_TRUE(controls->activeSelf());
}

TEST_F(RemoterTest, SecondPlacementAfterTheEndShowsTheMessageAgainButEndsNothingMore) {
    wall(1.0f);
    start("Plant the bomb", 200);
    place();
    detonate();
    ASSERT_TRUE(w->isOnce);
    ASSERT_EQ(selector->equipWeapon, kPreviousWeapon);
    // Whatever the player carries now, a later end would hand it over: it must not happen.
    wrapper->weaponToEquipID = 2;
    // The HUD is put back to its state before the first end, so what the second round changes can
    // be told apart.
    controls->setActive(true);
    hud->btnFire->setActive(true);
    hud->popupText->setText("");
    place();
    EXPECT_EQ(hud->popupText->text(), "Plant the bomb");
    EXPECT_FALSE(hud->btnFire->activeSelf());
    detonate();
    EXPECT_TRUE(controls->activeSelf());
    EXPECT_EQ(selector->equipWeapon, kPreviousWeapon);
}

TEST_F(RemoterTest, SwitchingOffMidPlacementLeavesTheDetonatorUnarmed) {
    wall(1.0f);
    start("", 10);
    input().hold("Fire1");
    frames(1);
    input().release("Fire1");
    // Lands between the bomb's appearance and its arming, the stage at which switching off must
    // cancel the rest.
    seconds(kPlaceAnim * 0.5 + 0.1);
    ASSERT_TRUE(w->bombInstance);
    w->gameObject()->setActive(false);
    seconds(1);
    EXPECT_FALSE(w->bombready);
    // Drawn again, it places afresh instead of detonating the stray bomb.
    draw(w);
    frames(1);
    EXPECT_FALSE(w->placing());
}

TEST_F(RemoterTest, WithNoBombsInHandFireOnlyClicks) {
    wall(1.0f);
    // Magazine and reserve are both empty, so no reload can supply a bomb either.
    w->currentammo = 0;
    start("", 0);
    place();
    EXPECT_FALSE(w->bombInstance);
    EXPECT_FALSE(w->bombready);
    // The count stays at zero and must not drop to -1.
    EXPECT_EQ(w->currentammo, 0);
}

}  // namespace
