// AutoplayPilotTest.cpp -- the autoplay pilot's decisions in a small walled arena with the game's player.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/store/SaveStore.h"
#include "game/autoplay/AutoplayPilot.h"
#include "game/autoplay/PilotSight.h"
#include "game/autoplay/PilotSteering.h"
#include "game/core/GameManagerScript.h"
#include "game/core/MMStatsHolder.h"
#include "game/hud/UIManagerScript.h"
#include "game/player/genericShooter.h"
#include "game/player/playercontroller.h"
#include "game/player/raycastfire.h"
#include "game/player/weaponselector.h"
#include "game/tdm/HealthScript.h"
#include "platform/input/InputLayer.h"

namespace {

// Puts the shipped player and an AutoplayPilot on a flat floor, adds walls and soldiers, and steps
// frames to see what the pilot decides. Decisions are read from the pilot's public state, and
// their effects from the touch input, the guns and the soldiers' health. Tests that expect walking
// or fighting place their blocks and soldiers first and then call bake. The HUD screens matter as
// well, since an active result screen makes the pilot stop.
constexpr double kFrame = engine::kDefaultFrameTime;
constexpr int kStartingGun = 17;
// Enough hit points that a test can watch the pilot keep at it.
constexpr float kTough = 1e6f;

class AutoplayArena : public ::testing::Test {
protected:
    void SetUp() override {
        game::UIManagerScript::Insatnce = nullptr;
        game::MMStatsHolder::Instance = nullptr;
        game::GameManagerScript::Instance = nullptr;
        engine::log().clear();
        world.setContentDir(FPS_CONTENT_DIR);
        // A fixed seed keeps random choices the same from run to run, which the frame budgets in
        // the tests lean on.
        world.random().seed(7);
        // Stored before the player is instantiated, so the choice is already there when the
        // player's scripts wake.
        world.store().setInt("EquipedWeaponID", kStartingGun);
        block("Floor", {0, -0.5f, 0}, {80, 1, 80});
        hudScreens[0] = world.createObject("PauseScreen");
        hudScreens[1] = world.createObject("CompleteScreen");
        hudScreens[2] = world.createObject("FailedScreen");
        for (auto* s : hudScreens) s->setActive(false);
        hud = world.createObject("HUD")->addComponent<game::UIManagerScript>();
        // Order matters: index 1 is the complete screen and index 2 the failed one, and the result
        // test uses the same indexes.
        for (auto* s : hudScreens) hud->Screens.emplace_back(s);

        std::string error;
        engine::GameObject* tpl = world.templates().get("Player", &error);
        // A fatal failure in SetUp makes googletest skip the test body, so tests can use `player`
        // and `pc` without checking them.
        ASSERT_NE(tpl, nullptr) << error;
        player = world.instantiate(*tpl, engine::Vec3{0, 0, 0}, engine::Quat::identity());
        pc = player->getComponent<game::playercontroller>();
        ASSERT_NE(pc, nullptr);
        pilot = world.createObject("Pilot")->addComponent<game::AutoplayPilot>();
    }
    void TearDown() override {
        game::UIManagerScript::Insatnce = nullptr;
        game::MMStatsHolder::Instance = nullptr;
    }

    // A solid box that blocks shots and walking, and that the navigation mesh is baked from.
    engine::GameObject* block(const char* name, engine::Vec3 center, engine::Vec3 size) {
        auto* o = world.createObject(name);
        o->setPosition(center);
        o->addComponent<engine::BoxCollider>()->size = size;
        // The same size goes to the collider and the mesh source, so what stops a shot or a step
        // is also what routes go around.
        o->addComponent<engine::NavMeshSource>()->size = size;
        return o;
    }
    // A soldier as the pilot sees one: health on the root, hit zones on the enemy layer.
    engine::GameObject* soldier(engine::Vec3 feet, float health = kTough) {
        auto* root = world.createObject("Soldier");
        root->setPosition(feet);
        root->addComponent<game::HealthScript>()->health = health;
        struct Zone {
            const char* name;
            const char* tag;
            float y;
            engine::Vec3 size;
        };
        // The root stands at the feet and the boxes stack upwards: legs from 0 to 0.9, torso from
        // 0.9 to 1.5, head from about 1.53 to 1.83. Only the head carries a different tag.
        for (const Zone& z : {Zone{"Legs", "HitBox", 0.45f, {0.4f, 0.9f, 0.3f}},
                              Zone{"Torso", "HitBox", 1.2f, {0.5f, 0.6f, 0.3f}},
                              Zone{"Head", "Headshot", 1.68f, {0.3f, 0.3f, 0.3f}}}) {
            auto* part = world.createObject(z.name, root);
            part->setLocalPosition({0, z.y, 0});
            part->setTag(z.tag);
            // Zones have to be on the layer the pilot's sight uses, or it would not see the
            // soldier.
            part->setLayer(game::PilotSight::kHitZoneLayer);
            part->addComponent<engine::BoxCollider>()->size = z.size;
        }
        return root;
    }
    void bake() {
        // Boxes placed since the last frame are pushed into the physics world first, so it agrees
        // with the scene when the mesh is built.
        world.system<engine::PhysicsWorld>().syncTransforms();
        ASSERT_TRUE(world.system<engine::NavigationSystem>().bake());
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(kFrame);
    }
    engine::GameObject* eye() const { return pc->rFire->gameObject(); }
    // Degrees between the view and the nearest hit zone of `s`.
    float aimErrorTo(engine::GameObject& s) const {
        // Starts at the largest possible angle, so a soldier without zones counts as badly missed
        // and not as a perfect aim.
        float best = 180;
        for (const auto& part : s.children())
            best = std::min(best, game::PilotSteering::aimError(eye()->forward(), part->position() - eye()->position()));
        return best;
    }
    // Null when there is no inventory, no valid slot, an empty slot or no genericShooter on the
    // weapon. It follows `currentweapon`, which after a pick-up is not the gun on show.
    game::genericShooter* gun() const {
        auto* inv = pc->inventory.get();
        // Negative slots have to be turned away here, because the cast to size_t below would make
        // them huge indexes.
        if (!inv || inv->currentweapon < 0 || inv->currentweapon >= static_cast<int>(inv->Weapons.size())) return nullptr;
        engine::GameObject* w = inv->Weapons[static_cast<std::size_t>(inv->currentweapon)].get();
        return w ? w->getComponent<game::genericShooter>() : nullptr;
    }
    // Reads the touch layer, so it reports whether the fire button is held, not whether a shot
    // went off.
    bool fireHeld() { return platform::InputLayer::of(world).touch().isDown("Fire1"); }

    engine::World world;
    engine::GameObject* hudScreens[3] = {};
    game::UIManagerScript* hud = nullptr;
    engine::GameObject* player = nullptr;
    game::playercontroller* pc = nullptr;
    game::AutoplayPilot* pilot = nullptr;
};

TEST_F(AutoplayArena, TurnsOntoAVisibleSoldierWhereverItStands) {
    for (float bearing : {0.0f, 45.0f, -90.0f, 160.0f}) {
        SCOPED_TRACE(bearing);
        const float r = bearing * engine::kDeg2Rad;
        // Bearing 0 is straight ahead along +z and positive angles go towards +x, always 12 units
        // away: -90 gives x = -12, and 160 gives about (4.1, 0, -11.3), behind the player.
        engine::GameObject* s = soldier({12 * std::sin(r), 0, 12 * std::cos(r)});
        bake();
        frames(1);
        // A fresh supply for each soldier: the tough ones soak up a whole reserve.
        if (game::genericShooter* g = gun()) g->ammo = 120;
        frames(150);
        EXPECT_EQ(pilot->activity, "fight");
        EXPECT_EQ(pilot->target.get(), s);
        EXPECT_TRUE(pilot->targetVisible);
        // At 12 units, 1.5 degrees is an offset of roughly 0.31 from the centre of the nearest
        // zone.
        EXPECT_LT(aimErrorTo(*s), 1.5f) << "on target, pitch included";
        EXPECT_LT(s->getComponent<game::HealthScript>()->health, kTough) << "and hitting it";
        // Removed before the next bearing, so the pilot never has two soldiers to choose from.
        world.destroy(s);
        frames(2);
    }
}

TEST_F(AutoplayArena, FiresOnlyWithLineOfSightAndWalksAPathToAHiddenSoldier) {
    // A wall across the way: the soldier behind it cannot be seen from the start.
    block("Wall", {0, 2, 6}, {12, 4, 0.5f});
    // The wall spans x from -6 to 6 at z = 6 and is 4 high, so it lies squarely between the player
    // at the origin and this soldier.
    engine::GameObject* s = soldier({0, 0, 12});
    auto* health = s->getComponent<game::HealthScript>();
    bake();
    frames(2);
    EXPECT_EQ(pilot->activity, "hunt");
    // A straight walk needs only a start and an end, so a third corner means that the route bends.
    ASSERT_GE(pilot->route().size(), 3u) << "around the wall, not through it";
    bool aroundTheEnd = false;
    // Beyond x = 6 on either side is past an end of the wall; both ways round are accepted.
    for (const engine::Vec3& c : pilot->route()) aroundTheEnd = aroundTheEnd || std::fabs(c.x) > 6;
    EXPECT_TRUE(aroundTheEnd);

    int hiddenFrames = 0;
    bool engaged = false;
    // At most 720 frames, ending early on the first hit so that the position check below sees
    // where the shot was taken.
    for (int i = 0; i < 60 * 12 && !engaged; ++i) {
        frames(1);
        if (pilot->activity == "hunt") {
            ++hiddenFrames;
            EXPECT_FALSE(fireHeld()) << "no shot without line of sight, frame " << i;
        }
        if (pilot->firing) {
            EXPECT_TRUE(pilot->targetVisible);
        }
        // Soldiers start at exactly kTough, so any drop is a hit.
        engaged = health->health < kTough;
    }
    EXPECT_GT(hiddenFrames, 60) << "it had to walk first";
    EXPECT_TRUE(engaged) << "it reached a spot with a clear shot and hit the soldier";
    EXPECT_GT(std::fabs(player->position().x), 4) << "by going round the wall's end";
}

TEST_F(AutoplayArena, ReloadsAnEmptyOrPartlyEmptyMagazineWhenNothingIsInSight) {
    struct Case {
        const char* name;
        int loaded;
        bool pilotAsks;
    };
    for (const Case& c : {Case{"empty", 0, false}, Case{"partly empty", 5, true}}) {
        SCOPED_TRACE(c.name);
        // Time for the gun to be out and settled, and in the second round for the previous reload
        // to be over.
        frames(90);
        game::genericShooter* g = gun();
        ASSERT_NE(g, nullptr);
        ASSERT_GT(g->clipSize, c.loaded);
        g->currentammo = c.loaded;
        g->ammo = 60;
        // The counter keeps growing across both cases, so each one compares with its own starting
        // value.
        const int asked = pilot->reloadsAsked;
        frames(60 * 4);
        EXPECT_EQ(g->currentammo, g->clipSize);
        // An empty magazine the gun starts reloading by itself; a partial one only on request.
        if (c.pilotAsks) {
            EXPECT_GT(pilot->reloadsAsked, asked);
        }
    }
}

TEST_F(AutoplayArena, TradesADryGunForAnotherOnTheWeaponWheel) {
    // The gun has to be ready before it is emptied, and the soldier is added only afterwards so
    // that no shot is fired in between.
    frames(150);
    game::genericShooter* dry = gun();
    ASSERT_NE(dry, nullptr);
    dry->currentammo = 0;
    dry->ammo = 0;
    engine::GameObject* s = soldier({0, 0, 10});
    bake();
    const int slot = pc->inventory->currentweapon;
    bool sawSwitch = false;
    for (int i = 0; i < 60 * 3; ++i) {
        frames(1);
        // The switch passes quickly, so it is sampled on every frame; a look after the loop could
        // miss it.
        sawSwitch = sawSwitch || pilot->activity == "switch";
    }
    EXPECT_TRUE(sawSwitch);
    // Exactly one: a pilot that kept cycling through the wheel would also end up with another gun
    // but fail here.
    EXPECT_EQ(pilot->gunSwitches, 1);
    EXPECT_NE(pc->inventory->currentweapon, slot) << "another gun in hand";
    frames(60 * 3);
    EXPECT_LT(s->getComponent<game::HealthScript>()->health, kTough) << "and it shoots";
}

TEST_F(AutoplayArena, JudgesTheGunOnShowAfterAPickUpNotTheWheelsLastChoice) {
    frames(150);
    auto* inv = pc->inventory.get();
    ASSERT_NE(inv, nullptr);
    const int wheelSlot = inv->currentweapon;
    // A pick-up shows another slot and leaves `currentweapon` alone, as the selector does.
    const int picked = wheelSlot == 4 ? 5 : 4;
    inv->SwitchWeaponWithIndex(picked);
    frames(60);
    // Taken from the picked slot directly, because gun() would return the wheel's choice.
    auto* shown = inv->Weapons[static_cast<std::size_t>(picked)]->getComponent<game::genericShooter>();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(shown->gameObject()->activeInHierarchy());
    // The test means something only while the two slots differ, so this is asserted before the gun
    // is emptied.
    ASSERT_EQ(inv->currentweapon, wheelSlot);
    shown->currentammo = 0;
    shown->ammo = 0;
    soldier({0, 0, 10});
    bake();
    bool sawSwitch = false, heldFireDry = false;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        sawSwitch = sawSwitch || pilot->activity == "switch";
        // Counts only frames where the dry gun is still on show, both magazine and reserve are 0,
        // and the pilot is fighting. Holding fire after the swap is fine.
        heldFireDry = heldFireDry || (fireHeld() && shown->gameObject()->activeInHierarchy() && shown->ammo == 0 &&
                                      shown->currentammo == 0 && pilot->activity == "fight");
    }
    EXPECT_TRUE(sawSwitch) << "the gun in hand is dry, whatever the wheel last chose";
    EXPECT_FALSE(heldFireDry);
}

TEST_F(AutoplayArena, NotesTheResultScreenAndLetsGoOfEverything) {
    struct Case {
        int screen;
        const char* result;
    };
    // Both results run in one world, so the second case also shows that the first one was
    // forgotten.
    for (const Case& c : {Case{1, "complete"}, Case{2, "failed"}}) {
        SCOPED_TRACE(c.result);
        engine::GameObject* s = soldier({0, 0, 10});
        bake();
        frames(90);
        // The pilot has to be in a fight first, or finding the buttons released afterwards would
        // prove nothing.
        ASSERT_EQ(pilot->activity, "fight");
        hudScreens[c.screen]->setActive(true);
        frames(2);
        EXPECT_EQ(pilot->result, c.result);
        EXPECT_EQ(pilot->activity, "done");
        EXPECT_FALSE(fireHeld());
        EXPECT_FALSE(platform::InputLayer::of(world).touch().isDown("Aim"));
        // With the screen off again the result must fall back to empty, as the last check of each
        // round requires.
        hudScreens[c.screen]->setActive(false);
        world.destroy(s);
        frames(2);
        EXPECT_EQ(pilot->result, "");
    }
}

TEST_F(AutoplayArena, LooksOnlyAtSoldiersStillFighting) {
    // Placed in plain view straight ahead, so only its 0 health can be the reason it is ignored.
    engine::GameObject* dead = soldier({0, 0, 8}, 0);
    engine::GameObject* hidden = soldier({0, 0, 14});
    hidden->setActive(false);
    // The filter is asked directly first; the frames after it then show that the running pilot
    // acts on the same judgement.
    const auto living = game::AutoplayPilot::livingSoldiers(world);
    EXPECT_TRUE(living.empty()) << "a soldier at 0 health and a switched-off one do not count";
    frames(30);
    EXPECT_EQ(pilot->activity, "idle");
    EXPECT_FALSE(fireHeld());
    (void)dead;
}

}  // namespace
