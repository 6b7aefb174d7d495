// WeaponFamilyTest.cpp -- the members that differ from the plain gun: sides, blades, strikes, throws, rockets, reloads.
#include <gtest/gtest.h>

#include "tests/game/player/WeaponRigFixture.h"

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Reflect.h"
#include "game/core/GameManagerScript.h"
#include "game/hud/UIManagerScript.h"
#include "game/player/RPG.h"
#include "game/player/Thumper.h"
#include "game/player/flamethrower.h"
#include "game/player/machinegun.h"
#include "game/player/minigun.h"
#include "game/player/molotov.h"
#include "game/player/shotgun.h"
#include "game/player/akimboShooter.h"
#include "game/player/flashlight.h"
#include "game/player/knife.h"
#include "game/player/meleeWeapon.h"
#include "game/player/raycastfire.h"
#include "game/player/revolver.h"
#include "game/player/rocket.h"
#include "game/player/shield.h"
#include "game/player/sniper.h"
#include "game/player/throwgrenade.h"
#include "game/player/weaponselector.h"
#include "platform/input/InputLayer.h"

namespace game_player_test {

// Drives weapon components one at a time on a shared firing rig and checks what reaches a target,
// what the magazine and reserve lose, and which objects appear or go dark. A test draws a weapon,
// sets its fields, steps a few frames so it settles, then calls fire() or holds an input and
// advances game time past any delay. Shots arrive at the dummy as named messages, and its two
// lists keep ordinary damage apart from hit box damage. The rig, the world and the input layer
// come from the fixture and are built anew for each test.
class WeaponFamilyDummy : public engine::Component {
    FPS_COMPONENT(WeaponFamilyDummy, engine::Component)
public:
    // One entry is added per message, so the size counts deliveries and the value shows the amount
    // of each.
    std::vector<float> hits;
    std::vector<float> blasts;
    void Damage(float amount) { hits.push_back(amount); }
    void SingleHitBoxDamage(float amount) { blasts.push_back(amount); }
};

// The strings are the message names a weapon sends, so renaming one here would leave the lists
// empty without a compile error.
void WeaponFamilyDummy::reflect(engine::TypeBuilder<WeaponFamilyDummy>& t) {
    t.op("Damage", &WeaponFamilyDummy::Damage).op("SingleHitBoxDamage", &WeaponFamilyDummy::SingleHitBoxDamage);
}
FPS_REGISTER(WeaponFamilyDummy)

}  // namespace game_player_test

namespace {

using game_player_test::WeaponFamilyDummy;

class WeaponFamilyTest : public game_player_test::WeaponRigFixture {
protected:
    // The base set-up must run first because it creates the firer. Zero inaccuracy keeps shots on
    // the line to the target, so hit counts can be exact.
    void SetUp() override {
        WeaponRigFixture::SetUp();
        firer->inaccuracy = 0;
    }
    // The weapon is already switched on and in its hip pose on return, so fields a test sets
    // afterwards miss that first doNormal. Tests that need the pose applied to new values call
    // doNormal() again.
    template <class W>
    W* makeWeapon(int magazine, int reserve) {
        return draw(placeWeapon<W>("Weapon", magazine, reserve));
    }
    WeaponFamilyDummy* target(float distance, const std::string& tag = "Untagged") {
        return placeTarget<WeaponFamilyDummy>(distance, tag, 0);
    }
};

// Four direct calls with no frame between them spend one round each whichever side fires, so 20
// becomes 16.
TEST_F(WeaponFamilyTest, AkimboAlternatesTheSides) {
    auto* w = makeWeapon<game::akimboShooter>(20, 40);
    w->leftmuzzle = world.createObject("Left");
    w->rightmuzzle = world.createObject("Right");
    frames(2);
    std::vector<std::string> sides;
    for (int i = 0; i < 4; ++i) {
        w->fire();
        // A missing muzzle is recorded as "none", which fails the comparison below instead of
        // dereferencing null.
        sides.push_back(firer->currentmuzzle ? firer->currentmuzzle->name() : "none");
    }
    EXPECT_EQ(sides, (std::vector<std::string>{"Right", "Left", "Right", "Left"}));
    EXPECT_EQ(w->currentammo, 16);
}

TEST_F(WeaponFamilyTest, BladeStrikesAfterItsDelayAndNeedsNoRounds) {
    auto* dummy = target(2);
    auto* w = makeWeapon<game::knife>(0, 0);
    w->strikedelay = 0.25f;
    frames(2);
    input().hold("Fire1");
    frames(1);
    // Letting go after one frame keeps this to a single swing, which must still land although the
    // button is up.
    input().release("Fire1");
    EXPECT_TRUE(dummy->hits.empty());
    EXPECT_EQ(w->strikes, 1);
    // With the frame already run this reaches about 0.32 seconds, past the 0.25 second delay. The
    // empty 0/0 magazine must neither block the blade nor start a reload.
    world.advanceGameSeconds(0.3, kFrame);
    ASSERT_EQ(dummy->hits.size(), 1u);
    EXPECT_FLOAT_EQ(dummy->hits[0], game::raycastfire::kMeleeDamage);
    EXPECT_TRUE(w->canfire);
    EXPECT_FALSE(w->isreloading);
}

TEST_F(WeaponFamilyTest, HeldBladeSwingsOncePerBlow) {
    auto* dummy = target(2);
    auto* w = makeWeapon<game::flashlight>(0, 0);
    w->strikedelay = 0.25f;
    frames(2);
    input().hold("Fire1");
    world.advanceGameSeconds(1.0, kFrame);
    // One swing per quarter second, whatever the frame rate.
    EXPECT_GE(w->strikes, 4);
    EXPECT_LE(w->strikes, 5);
    // Blows land a delay after their swing, so the latest swing may still be pending and hits can
    // trail strikes by one.
    EXPECT_GE(static_cast<int>(dummy->hits.size()), 3);
}

TEST_F(WeaponFamilyTest, ShieldGuardsInsteadOfAiming) {
    auto* w = makeWeapon<game::shield>(0, 0);
    frames(2);
    input().hold("Aim");
    frames(2);
    EXPECT_TRUE(w->guarding);
    // The field of view target stays at its normal value, which shows that the button raised the
    // guard and did not zoom.
    EXPECT_FLOAT_EQ(w->nextField, w->normalFOV);
    input().release("Aim");
    frames(2);
    EXPECT_FALSE(w->guarding);
}

TEST_F(WeaponFamilyTest, RigStrikeLandsOnceAfterTheDelay) {
    auto* dummy = target(2);
    auto* m = rig->addComponent<game::meleeWeapon>();
    m->delay = 0.3f;
    frames(1);
    m->domelee();
    // The second call comes while the first strike is under way and must not add a blow.
    m->domelee();
    // The strike is due at 0.3 seconds, so it is checked at 0.2, before it lands, and at 0.4,
    // after.
    world.advanceGameSeconds(0.2, kFrame);
    EXPECT_TRUE(dummy->hits.empty());
    world.advanceGameSeconds(0.2, kFrame);
    EXPECT_EQ(dummy->hits.size(), 1u);
    EXPECT_FALSE(m->striking);
}

TEST_F(WeaponFamilyTest, ThrowTakesOneGrenadeFromTheSelector) {
    auto* selector = world.createObject("Selector")->addComponent<game::weaponselector>();
    auto* tmpl = world.createObject("GrenadeTemplate");
    tmpl->setActive(false);
    auto* thrower = rig->addComponent<game::throwgrenade>();
    thrower->grenade = tmpl;
    thrower->ejectdelay = 0.25f;
    frames(1);
    // The thrower was never handed the selector, so it must have found it by itself within the
    // first frame.
    ASSERT_EQ(thrower->inventory.get(), selector);
    struct Case {
        int have, left, thrown;
    };
    for (const Case c : {Case{2, 1, 1}, Case{0, 0, 0}}) {
        selector->grenade = c.have;
        // Taken afresh for each case and compared as a difference, so the template and anything
        // left from the case before cancel out.
        const std::size_t before = world.findAllWithTag("Untagged").size();
        thrower->throwstuff();
        EXPECT_EQ(selector->grenade, c.left) << c.have;
        // The count in the selector drops at the call, but the grenade itself appears only after
        // the 0.25 second eject delay.
        world.advanceGameSeconds(0.3, kFrame);
        EXPECT_EQ(world.findAllWithTag("Untagged").size() - before, static_cast<std::size_t>(c.thrown)) << c.have;
    }
}

TEST_F(WeaponFamilyTest, RocketBurstsOnTheFirstThingInItsPath) {
    struct Case {
        const char* tag;
        std::size_t hits, blasts;
    };
    // The target's tag decides the message: a "HitBox" target gets SingleHitBoxDamage, the
    // untagged one gets Damage.
    for (const Case c : {Case{"Untagged", 1, 0}, Case{"HitBox", 0, 1}}) {
        auto* dummy = target(10, c.tag);
        auto* rocketTemplate = world.createObject("RocketTemplate");
        rocketTemplate->setActive(false);
        rocketTemplate->addComponent<game::rocket>()->speed = 30;
        auto* w = makeWeapon<game::RPG>(1, 2);
        w->damage = 300;
        w->projectile = rocketTemplate;
        frames(2);
        w->fire();
        EXPECT_EQ(w->currentammo, 0);
        // At speed 30 the target 10 units away is reached in about 0.33 seconds, which leaves time
        // for the reload as well.
        world.advanceGameSeconds(0.6, kFrame);
        EXPECT_EQ(dummy->hits.size(), c.hits) << c.tag;
        EXPECT_EQ(dummy->blasts.size(), c.blasts) << c.tag;
        if (!dummy->hits.empty()) {
            EXPECT_FLOAT_EQ(dummy->hits[0], 300);
        }
        // The template still carries a rocket component, but it is switched off and this search
        // does not return it.
        EXPECT_TRUE(world.findObjectsOfType<game::rocket>().empty()) << c.tag;
        // The empty tube reloaded one rocket from the reserve.
        EXPECT_EQ(w->currentammo, 1) << c.tag;
        EXPECT_EQ(w->ammo, 1) << c.tag;
        // Both cases share one world, so the old target, weapon and template have to go before the
        // next shot.
        world.destroy(dummy->gameObject());
        world.destroy(w->gameObject());
        world.destroy(rocketTemplate);
        frames(1);
    }
}

TEST_F(WeaponFamilyTest, BoltAndCylinderTopUpKeepChamberedRounds) {
    auto* s = makeWeapon<game::sniper>(5, 10);
    auto* r = makeWeapon<game::revolver>(6, 10);
    frames(3);
    // Drawing tops up a full magazine: nothing is taken from the reserve.
    EXPECT_EQ(s->ammo, 10);
    EXPECT_EQ(r->ammo, 10);
    // Only the missing rounds leave the reserve: the sniper needs 5 - 2 = 3 and keeps 7, the
    // revolver needs 6 - 1 = 5 and keeps 5.
    s->currentammo = 2;
    r->currentammo = 1;
    s->reload();
    r->reload();
    frames(3);
    EXPECT_EQ(s->currentammo, 5);
    EXPECT_EQ(s->ammo, 7);
    EXPECT_EQ(s->ammoToReload, 3);
    EXPECT_EQ(r->currentammo, 6);
    EXPECT_EQ(r->ammo, 5);
}

TEST_F(WeaponFamilyTest, CylinderShowsTheRoundsLeft) {
    auto* r = makeWeapon<game::revolver>(6, 6);
    std::vector<engine::GameObject*> chambers;
    for (int i = 0; i < game::revolver::kChambers; ++i) chambers.push_back(world.createObject("Round"));
    r->bullet1 = chambers[0];
    r->bullet2 = chambers[1];
    r->bullet3 = chambers[2];
    r->bullet4 = chambers[3];
    r->bullet5 = chambers[4];
    r->bullet6 = chambers[5];
    frames(2);
    r->fire();
    r->fire();
    frames(1);
    // Two shots from six leave four, so indices 0 to 3 stay lit and the highest numbered rounds go
    // dark first.
    for (int i = 0; i < game::revolver::kChambers; ++i) EXPECT_EQ(chambers[i]->activeSelf(), i < 4) << i;
}

TEST_F(WeaponFamilyTest, ShotgunSendsItsPelletsAndTopsUpShellByShell) {
    auto* dummy = target(5);
    auto* w = makeWeapon<game::shotgun>(6, 12);
    w->projectilecount = 8;
    w->damage = 10;
    w->doNormal();
    frames(2);
    EXPECT_EQ(w->currentammo, 6);
    EXPECT_EQ(w->ammo, 12);
    w->fire();
    // Each pellet sends its own message within the call, yet the whole blast costs one shell, as
    // the reload of a single shell below shows.
    EXPECT_EQ(dummy->hits.size(), 8u);
    w->reload();
    frames(3);
    EXPECT_EQ(w->currentammo, 6);
    EXPECT_EQ(w->ammo, 11);
    EXPECT_EQ(w->ammoToReload, 1);
}

TEST_F(WeaponFamilyTest, RotaryGunFiresAtItsIntervalWhateverTheFrameRate) {
    auto* dummy = target(5);
    auto* w = makeWeapon<game::minigun>(200, 200);
    w->shotinterval = 0.1f;
    frames(2);
    input().hold("Fire1");
    world.advanceGameSeconds(1.0, kFrame);
    // An interval of 0.1 seconds is 6.4 frames, so shots cannot fall evenly on frames; the bounds
    // allow one either side of ten.
    EXPECT_GE(dummy->hits.size(), 9u);
    EXPECT_LE(dummy->hits.size(), 11u);
    EXPECT_GT(w->barrelspeed, 0);
}

TEST_F(WeaponFamilyTest, BeltShowsItsLastRounds) {
    auto* w = makeWeapon<game::machinegun>(10, 10);
    std::vector<engine::GameObject*> rounds;
    for (int i = 0; i < game::machinegun::kVisibleRounds; ++i) rounds.push_back(world.createObject("Round"));
    w->bullet1 = rounds[0];
    w->bullet2 = rounds[1];
    w->bullet3 = rounds[2];
    w->bullet4 = rounds[3];
    w->bullet5 = rounds[4];
    w->bullet6 = rounds[5];
    w->bullet7 = rounds[6];
    w->bullet8 = rounds[7];
    frames(2);
    for (int shots = 0; shots < 5; ++shots) w->fire();
    frames(1);
    EXPECT_EQ(w->nextbullet, 5);
    // Ten rounds less five shots leaves five, fewer than the belt can show, so only indices 0 to 4
    // stay on.
    for (int i = 0; i < game::machinegun::kVisibleRounds; ++i) EXPECT_EQ(rounds[i]->activeSelf(), i < 5) << i;
}

TEST_F(WeaponFamilyTest, TwinBarrelsAlternate) {
    auto* w = makeWeapon<game::Thumper>(4, 8);
    w->leftmuzzle = world.createObject("Left");
    w->rightmuzzle = world.createObject("Right");
    frames(2);
    std::vector<std::string> sides;
    // Three shots from a magazine of four never empty it, so no reload can disturb the order.
    for (int i = 0; i < 3; ++i) {
        w->fire();
        sides.push_back(firer->currentmuzzle ? firer->currentmuzzle->name() : "none");
    }
    EXPECT_EQ(sides, (std::vector<std::string>{"Right", "Left", "Right"}));
}

TEST_F(WeaponFamilyTest, FlamesBurnOnlyInsideTheirCone) {
    struct Case {
        engine::Vec3 at;
        std::size_t hits;
    };
    auto* w = makeWeapon<game::flamethrower>(50, 50);
    w->range = 6;
    w->damage = 5;
    w->doNormal();
    frames(2);
    // The rig stands at (0, 1, 0) with range 6. The first target is 3 ahead; the second is about
    // 4.1 away, in range but far off to the side; the third is straight ahead but 9 away.
    for (const Case c : {Case{{0, 1, 3}, 1}, Case{{4, 1, 1}, 0}, Case{{0, 1, 9}, 0}}) {
        auto* dummy = target(0);
        dummy->gameObject()->setPosition(c.at);
        dummy->gameObject()->getComponent<engine::BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
        // The target was moved after placeTarget had synced the physics world, so it must be
        // synced again or the flames would test the old position.
        world.system<engine::PhysicsWorld>().syncTransforms();
        w->fire();
        EXPECT_EQ(dummy->hits.size(), c.hits) << c.at.x << "," << c.at.z;
        world.destroy(dummy->gameObject());
        frames(1);
    }
}

TEST_F(WeaponFamilyTest, BottleIsThrownAsABody) {
    auto* bottle = world.createObject("BottleTemplate");
    bottle->setActive(false);
    bottle->addComponent<engine::Rigidbody>();
    auto* w = makeWeapon<game::molotov>(1, 3);
    w->projectile = bottle;
    w->throwforce = 12;
    frames(2);
    w->fire();
    std::vector<engine::Rigidbody*> bodies = world.findObjectsOfType<engine::Rigidbody>();
    // The template's own body is switched off and not found, so the single body is the thrown
    // copy.
    ASSERT_EQ(bodies.size(), 1u);
    frames(2);
    EXPECT_GT(bodies[0]->gameObject()->position().z, 0.05f);
}

}  // namespace
