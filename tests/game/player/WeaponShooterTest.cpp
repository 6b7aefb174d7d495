// WeaponShooterTest.cpp -- the plain gun: held fire, magazine and reserve, reload arithmetic, empty click, auto fire.
#include <gtest/gtest.h>

#include "tests/game/player/WeaponRigFixture.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/Reflect.h"
#include "game/core/GameManagerScript.h"
#include "game/hud/UIManagerScript.h"
#include "game/player/genericShooter.h"
#include "game/player/raycastfire.h"
#include "game/player/sniper.h"
#include "platform/input/InputLayer.h"

namespace game_player_test {

// A target that answers "Damage" like a soldier's health would.
class WeaponShooterDummy : public engine::Component {
    FPS_COMPONENT(WeaponShooterDummy, engine::Component)
public:
    // The starting value is high enough that no test kills the dummy: at 25 per shot it would take
    // 4000 hits to reach zero.
    float health = 100000;
    // Counts Damage calls, so a test can compare hits taken with rounds spent and health lost
    // without knowing the fire rate.
    int shots = 0;
    void Damage(float amount) {
        health -= amount;
        ++shots;
    }
};

// The op ties the string "Damage" to the method, so a message sent under that name reaches the
// dummy without the sender knowing its type.
void WeaponShooterDummy::reflect(engine::TypeBuilder<WeaponShooterDummy>& t) {
    t.field("health", &WeaponShooterDummy::health).op("Damage", &WeaponShooterDummy::Damage);
}
FPS_REGISTER(WeaponShooterDummy)

}  // namespace game_player_test

namespace {

using game_player_test::WeaponShooterDummy;

class WeaponShooterTest : public game_player_test::WeaponRigFixture {
protected:
    // Places a weapon of type W, fills in damage and sound, and draws it last, so the draw already
    // sees those values. The counts passed in are those before the draw: 30 and 90 become 30
    // loaded and 60 in reserve. The fixture's audio pointer follows the most recent weapon.
    template <class W = game::genericShooter>
    W* makeWeapon(int magazine, int reserve, float damage = 25) {
        W* w = placeWeapon<W>("Gun", magazine, reserve);
        w->damage = damage;
        audio = w->gameObject()->template addComponent<engine::AudioSource>();
        // With playing on awake off, a playing source in a test means that the weapon started it.
        audio->playOnAwake = false;
        w->myAudioSource = audio;
        return draw(w);
    }
    // The default layer 0 does not set off automatic fire; the auto fire test passes the enemy
    // layer instead.
    WeaponShooterDummy* target(int layer = 0) { return placeTarget<WeaponShooterDummy>(5, "Untagged", layer); }
    engine::AudioSource* audio = nullptr;
};

TEST_F(WeaponShooterTest, DrawingLoadsAFreshMagazineFromTheReserve) {
    struct Case {
        int magazine, reserve, wantMagazine, wantReserve;
    };
    // The magazine is refilled to its size from the reserve; rounds left in it are not given back.
    for (const Case c : {Case{30, 90, 30, 60}, Case{30, 20, 20, 0}, Case{8, 8, 8, 0}}) {
        auto* w = makeWeapon(c.magazine, c.reserve);
        frames(3);
        EXPECT_EQ(w->clipSize, c.magazine);
        EXPECT_EQ(w->currentammo, c.wantMagazine) << c.magazine << "/" << c.reserve;
        EXPECT_EQ(w->ammo, c.wantReserve) << c.magazine << "/" << c.reserve;
        EXPECT_FALSE(w->isreloading);
        // Each case removes its gun and runs a frame, so the next one starts without a second
        // weapon in the rig.
        world.destroy(w->gameObject());
        frames(1);
    }
}

// Ties three numbers together: health lost, hits counted by the dummy and rounds gone from the
// magazine. Three shots would mean 75 health and 3 rounds. The number of shots is left open
// because it depends on the fire rate.
TEST_F(WeaponShooterTest, HoldingFireLowersHealthByTheDamagePerShot) {
    auto* dummy = target();
    auto* w = makeWeapon(30, 90, 25);
    frames(2);
    const float before = dummy->health;
    const int rounds = w->currentammo;
    input().hold("Fire1");
    frames(10);
    input().release("Fire1");
    frames(1);
    // Without this guard the equalities below would also hold at zero shots.
    ASSERT_GT(dummy->shots, 0);
    EXPECT_FLOAT_EQ(before - dummy->health, 25.0f * static_cast<float>(dummy->shots));
    EXPECT_EQ(rounds - w->currentammo, dummy->shots);
    EXPECT_FLOAT_EQ(firer->damage, 25);
    EXPECT_FALSE(firer->isFireBtnPressed);
}

// A reload sets the magazine to the smaller of clip size and reserve and takes that many from the
// reserve. Rounds still loaded are lost: 5 loaded with 20 in reserve gives 20 and 0, not 25.
TEST_F(WeaponShooterTest, ReloadMovesTheSmallerOfClipAndReserve) {
    struct Case {
        int magazine, reserve, wantMagazine, wantReserve;
    };
    for (const Case c : {Case{5, 20, 20, 0}, Case{5, 100, 30, 70}, Case{0, 30, 30, 0}}) {
        auto* w = makeWeapon(30, 30);
        frames(3);
        // The counts are overwritten after the draw, which has already turned 30/30 into 30 loaded
        // and none in reserve.
        w->currentammo = c.magazine;
        w->ammo = c.reserve;
        w->reload();
        frames(3);
        EXPECT_EQ(w->currentammo, c.wantMagazine) << c.magazine << "+" << c.reserve;
        EXPECT_EQ(w->ammo, c.wantReserve) << c.magazine << "+" << c.reserve;
        world.destroy(w->gameObject());
        frames(1);
    }
}

// The reserve is the telling value here. A reload that went through would leave the magazine at 30
// but cut the reserve from 60 to 30.
TEST_F(WeaponShooterTest, HoldingReloadWithAFullMagazineDoesNothing) {
    auto* w = makeWeapon(30, 90);
    frames(3);
    ASSERT_EQ(w->ammo, 60);
    input().hold("Reload");
    frames(5);
    EXPECT_EQ(w->currentammo, 30);
    EXPECT_EQ(w->ammo, 60);
    EXPECT_FALSE(w->isreloading);
}

TEST_F(WeaponShooterTest, EmptyWeaponOnlyClicks) {
    auto* dummy = target();
    auto* w = makeWeapon(0, 0);
    std::shared_ptr<const engine::AudioClip> click = std::make_shared<engine::AudioClip>("Click", 0.2f);
    w->emptySound = click;
    frames(2);
    input().hold("Fire1");
    frames(4);
    EXPECT_EQ(dummy->shots, 0);
    EXPECT_FALSE(w->canfire);
    EXPECT_FALSE(w->canreload);
    // Compares the shared pointers, so the source must hold this very clip and not one with an
    // equal name.
    EXPECT_EQ(audio->clip.shared(), click);
    EXPECT_TRUE(audio->isPlaying());
    // A pick-up refills the reserve but the weapon stays unable to reload until drawn again.
    w->pickAmmo(40);
    EXPECT_EQ(w->ammo, 40);
}

// No button is held: the enemy layer of the object in front starts the fire, and moving that
// object to layer 0 stops it.
TEST_F(WeaponShooterTest, AutomaticFireKeepsShootingWhileOnTheEnemyLayer) {
    auto* dummy = target(game::raycastfire::kEnemyLayer);
    auto* w = makeWeapon(30, 90, 10);
    firer->isAutoFire = true;
    frames(6);
    EXPECT_TRUE(firer->startFire);
    const int shots = dummy->shots;
    EXPECT_GT(shots, 0);
    frames(4);
    EXPECT_GT(dummy->shots, shots);
    dummy->gameObject()->setLayer(0);
    // Two frames pass before the count is taken, so a shot fired around the layer change does not
    // disturb the comparison.
    frames(2);
    const int after = dummy->shots;
    frames(4);
    EXPECT_FALSE(firer->startFire);
    EXPECT_EQ(dummy->shots, after);
    EXPECT_LT(w->currentammo, 30);
}

// Fire1 stays held through both halves, first with the game paused and then with no HUD instance
// at all, which the weapon must survive without firing.
TEST_F(WeaponShooterTest, PausedOrWithoutHudIgnoresInput) {
    auto* dummy = target();
    makeWeapon(30, 90);
    frames(2);
    game::UIManagerScript::Insatnce->isGamePause = true;
    input().hold("Fire1");
    frames(4);
    EXPECT_EQ(dummy->shots, 0);
    game::UIManagerScript::Insatnce = nullptr;
    frames(4);
    EXPECT_EQ(dummy->shots, 0);
}

TEST_F(WeaponShooterTest, DrawPushesTheWeaponsBallistics) {
    auto* w = makeWeapon(30, 90, 33);
    // These values change after the draw, so the firer can have them only through the doNormal
    // call below.
    w->range = 12;
    w->force = 700;
    w->projectilecount = 6;
    w->doNormal();
    EXPECT_FLOAT_EQ(firer->damage, 33);
    EXPECT_FLOAT_EQ(firer->range, 12);
    EXPECT_FLOAT_EQ(firer->force, 700);
    EXPECT_EQ(firer->projectilecount, 6);
}

}  // namespace
