// WeaponTest.cpp -- drone guns and projectiles: cooldown, barrels, spread, pools, flight, homing, launch order.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/render/ParticleSystem.h"
#include "game/drones/Explosion.h"
#include "game/drones/Health.h"
#include "game/drones/ParticleSystemController.h"
#include "game/drones/Projectile.h"
#include "game/drones/ProjectileTargetable.h"
#include "game/drones/ProjectileWeaponAI.h"
#include "game/drones/SmallObjectPool.h"
#include "tests/game/drones/DroneRig.h"

namespace {

using namespace drone_test;

// Each test sets up its own target and gun, then moves time on with frames() or seconds(). Where a
// test places colliders with these helpers, it calls sync() before stepping, so the first shot
// already meets them.
class DroneWeaponTest : public DroneWorld {
  protected:
    // A plain health to shoot at, on a box.
    game::Health* dummy(engine::Vec3 at, engine::Vec3 size = {2, 2, 0.5f}) {
        auto* o = world.createObject("Dummy");
        o->setPosition(at);
        o->addComponent<engine::BoxCollider>()->size = size;
        auto* h = o->addComponent<game::Health>();
        // Both values start at 1000, so the damage dealt can be read as 1000 minus health and no
        // test comes near killing the target.
        h->maxHealth = h->health = 1000;
        return h;
    }
    game::GatlingWeaponAI* gatling(int barrels, engine::Vec3 at = {}) {
        auto* o = world.createObject("Gun");
        // Kept off while it is put together, so the weapon first becomes active with its barrels
        // and hitParticles already filled in.
        o->setActive(false);
        o->setPosition(at);
        auto* g = o->addComponent<game::GatlingWeaponAI>();
        for (int i = 0; i < barrels; ++i) {
            auto* b = world.createObject("Barrel" + std::to_string(i), o);
            // Barrel 0 sits at x -0.1 and barrel 1 at 0.1, so two barrels straddle the centre
            // line, while a lone barrel is slightly to the left.
            b->setLocalPosition({0.2f * static_cast<float>(i) - 0.1f, 0, 0.3f});
            game::GunBarrel gb;
            gb.barrel = b;
            g->barrels.push_back(gb);
        }
        auto* spark = world.createObject("Spark");
        spark->setActive(false);
        g->hitParticles = spark;
        o->setActive(true);
        return g;
    }
};

TEST_F(DroneWeaponTest, FirstShotAtOnceThenOneShotPerCooldown) {
    auto* g = gatling(1);
    frames(1);
    EXPECT_FALSE(g->IsCoolingDown());
    g->Fire();
    EXPECT_TRUE(g->isFiring());
    seconds(0.5);
    EXPECT_FALSE(g->isFiring());
    // Kept to show that a refused Fire() leaves the stored time of the last shot alone.
    const float first = g->_lastFireTime;
    g->Fire();  // finished, but still cooling down
    EXPECT_EQ(g->_lastFireTime, first);
    // Together with the earlier half second this makes 2.1 s since the first shot, just past the
    // two-second cooldown. The check below asks for 1.9 s, which leaves room for frame rounding.
    seconds(1.6);
    g->Fire();
    EXPECT_GT(g->_lastFireTime, first + 1.9f);
}

TEST_F(DroneWeaponTest, TwoBarrelsDealTwoEveryTwoSeconds) {
    auto* h = dummy({0, 0, 5});
    auto* g = gatling(2);
    sync();
    frames(1);
    for (int i = 0; i < 6 * 60; ++i) {  // a drone's attack calls Fire every frame
        g->Fire();
        frames(1);
    }
    // Six seconds fit volleys at about 0, 2 and 4 s. Three volleys from two barrels at one point
    // each take 6, leaving 994.
    EXPECT_FLOAT_EQ(h->health, 1000 - 3 * 2);
    EXPECT_EQ(engine::log().countContaining("exceeds cache size"), 0u);
}

TEST_F(DroneWeaponTest, SpreadStaysWithinTheOffset) {
    auto* g = gatling(1);
    auto* wallObject = world.createObject("Backstop");
    // The near face is at z 49.5, where a shot 0.57 degrees off lands about half a metre aside, so
    // the wide wall gives every shot in the cone a hit point to measure.
    wallObject->setPosition({0, 0, 50});
    wallObject->addComponent<engine::BoxCollider>()->size = {100, 100, 1};
    sync();
    frames(1);
    float worst = 0;
    for (int i = 0; i < 40; ++i) {
        // Putting the last shot far in the past lets every pass fire without waiting out the
        // cooldown.
        g->_lastFireTime = -100;
        g->Fire();
        seconds(0.05);
        const engine::Vec3 p = g->barrels[0].hit.point - g->barrels[0].barrel->position();
        worst = std::max(worst, engine::angle(p, engine::Vec3::forward));
    }
    // Without this lower bound a gun with no spread at all would pass the test.
    EXPECT_GT(worst, 0.0f);
    EXPECT_LE(worst, 0.6f);  // asin(0.01) is 0.57 degrees
}

TEST_F(DroneWeaponTest, SeekClampsThePitch) {
    auto* g = gatling(1);
    g->seek = true;
    g->seekMaxAngle = 30;
    frames(1);
    auto* below = target("Low", {0, -10, 5});
    g->Seek(below);
    // The target is 10 down and 5 ahead, about 63 degrees below level, so the pitch stops at the
    // limit. Looking down is the positive direction.
    EXPECT_NEAR(g->weaponTransform->localEulerAngles().x, 30, 0.1);
    auto* above = target("High", {0, 10, 5});
    g->Seek(above);
    // Looking up 30 degrees may read as -30 or 330; repeat() brings both to 330.
    EXPECT_NEAR(engine::repeat(g->weaponTransform->localEulerAngles().x, 360), 330, 0.1);
    auto* level = target("Level", {0, 0.5f, 10});
    g->Seek(level);
    // Half a unit up over ten ahead is about 2.9 degrees, inside the limit, so this pitch must
    // come through unclamped.
    EXPECT_NEAR(engine::deltaAngle(0, g->weaponTransform->localEulerAngles().x), 357.1f - 360, 0.2);
}

TEST_F(DroneWeaponTest, ExhaustedPoolTakesBackTheLastCopyWithAWarning) {
    auto* tpl = world.createObject("Fx");
    game::SmallObjectPool pool(world, *tpl, 3);
    EXPECT_EQ(pool.size(), 3);
    EXPECT_EQ(pool.at(0)->parent()->name(), "_SmallObjectPoolContainer_");
    EXPECT_EQ(pool.at(2)->name(), "Fx2");
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* c = pool.Get();
        EXPECT_EQ(c, pool.at(i));
        // Get() leaves switching on to the caller. A copy that is on counts as taken, which is why
        // the next Get() moves to the following index.
        c->setActive(true);
    }
    engine::GameObject* again = pool.Get();
    // With all three copies on, the fourth call gets the last one, index 2, and not the first one
    // or null.
    EXPECT_EQ(again, pool.at(2));
    // The copy taken back arrives switched off, so the caller can activate it again like a fresh
    // one.
    EXPECT_FALSE(again->activeSelf());
    EXPECT_EQ(engine::log().countExact("Spawn of Fx exceeds cache size of 3! Reusing already active object."), 1u);
}

// ---- projectiles --------------------------------------------------------------------------------------------------

class DroneProjectileTest : public DroneWeaponTest {
  protected:
    // The shell itself is off, so copies start off too and a test can set lifeTime or speed before
    // setActive(true) begins the flight.
    engine::GameObject* projectileTemplate(bool homing) {
        auto* p = world.createObject("Shell");
        p->setActive(false);
        game::Projectile* c = homing ? static_cast<game::Projectile*>(p->addComponent<game::ProjectileTargetable>())
                                     : p->addComponent<game::Projectile>();
        c->radius = 0.3f;
        // Templates stay on under a switched-off holder, so their copies come out switched on.
        auto* shelf = world.createObject("Templates");
        shelf->setActive(false);
        c->explosionPrefab = world.createObject("Blast", shelf);
        return p;
    }
    int blasts() {
        int n = 0;
        // The template blast shares this name but sits under the switched-off holder. Checking
        // activeInHierarchy leaves it out, where activeSelf would count it.
        world.forEachObject([&](engine::GameObject& o) { n += o.name() == "Blast" && o.activeInHierarchy(); });
        return n;
    }
};

TEST_F(DroneProjectileTest, ClearsItsOwnWallForAMetreThenBurstsOnContact) {
    auto* shellTpl = projectileTemplate(false);
    auto* inside = world.createObject("Launcher");
    inside->addComponent<engine::BoxCollider>()->size = {1, 1, 1};
    wall({0, 0, 3}, {4, 4, 0.5f});
    sync();
    auto* shell = world.instantiate(*shellTpl, {0, 0, 0}, engine::Quat::identity());
    auto* p = shell->getComponent<game::Projectile>();
    // Five seconds is far longer than the third of a second flown here, so only contact can end
    // this flight.
    p->lifeTime = 5;
    shell->setActive(true);
    frames(3);  // 0.5 m in, still inside the launcher box
    EXPECT_FALSE(p->collided);
    // The wall's near face is at z 2.75. At about 10 units a second the shell gets there well
    // within this time.
    seconds(0.3);
    EXPECT_TRUE(p->collided);
    EXPECT_EQ(p->hit->gameObject()->name(), "Wall");
    EXPECT_EQ(blasts(), 1);
    EXPECT_FALSE(shell->activeSelf()) << "no trail to wait for: back to its pool at once";
}

TEST_F(DroneProjectileTest, BurstsInTheAirWhenItsTimeRunsOut) {
    auto* shellTpl = projectileTemplate(false);
    auto* shell = world.instantiate(*shellTpl, {0, 0, 0}, engine::Quat::identity());
    auto* p = shell->getComponent<game::Projectile>();
    shell->setActive(true);
    // This checks just before the half-second lifetime ends, and the next wait checks just after
    // it.
    seconds(0.45);
    EXPECT_FALSE(p->collided);
    seconds(0.1);
    EXPECT_TRUE(p->collided);
    // Half a second at 10 units a second is 5 units; the tolerance covers about a frame and a half
    // of travel.
    EXPECT_NEAR(p->lifeDistance, 5.0f, 0.25f);
    EXPECT_EQ(blasts(), 1);
}

TEST_F(DroneProjectileTest, GoesBackToItsPoolOnceItsTrailHasDiedOut) {
    auto* shellTpl = projectileTemplate(false);
    auto* trail = world.createObject("Trail", shellTpl);
    auto* ps = trail->addComponent<engine::ParticleSystem>();
    ps->duration = 0.5f;
    ps->emissionRate = 40;
    ps->startLifetime = 0.4f;
    auto* watcher = trail->addComponent<game::ParticleSystemController>();
    watcher->checkFrequency = 0.1f;
    // The trail has to be switched off and not destroyed, because the pooled shell needs it for
    // its next flight.
    watcher->OnlyDeactivate = true;
    // Set before the pool is built, since the pool makes its copies from this template in its
    // constructor.
    shellTpl->getComponent<game::Projectile>()->particleEffect = trail;
    game::SmallObjectPool pool(world, *shellTpl, 2);
    engine::GameObject* shell = pool.Get();
    shell->setActive(true);
    auto* p = shell->getComponent<game::Projectile>();
    seconds(0.6);
    ASSERT_TRUE(p->collided) << "burst in the air after half a second";
    EXPECT_TRUE(shell->activeSelf()) << "the trail is still dying out";
    // The last loop, the 0.4 s particle life and one 0.1 s check add up to about a second, so this
    // leaves slack.
    seconds(1.5);
    EXPECT_FALSE(shell->activeSelf()) << "its trail stopped looping, died and switched itself off";
    // Taken again, it flies with its trail on.
    engine::GameObject* again = pool.Get();
    again->setActive(true);
    EXPECT_TRUE(again->getComponent<game::Projectile>()->particleEffect->activeSelf());
    EXPECT_FALSE(again->getComponent<game::Projectile>()->collided);
}

TEST_F(DroneProjectileTest, HomingShellStartsFromRestAndTurnsTowardThePlayer) {
    auto* shellTpl = projectileTemplate(true);
    // The player is straight along x while the shell starts out facing z, so any x in its
    // direction comes from homing.
    playerBody({10, 0, 0});
    auto* shell = world.instantiate(*shellTpl, {0, 0, 0}, engine::Quat::identity());
    auto* p = shell->getComponent<game::ProjectileTargetable>();
    p->lifeTime = 20;
    p->speed = 4;
    shell->setActive(true);
    frames(1);
    EXPECT_LT(p->currentSpeed, 0.1f);
    EXPECT_GT(p->dir.x, 0.0f);
    seconds(4);
    EXPECT_GT(p->currentSpeed, 2.0f);
    EXPECT_GT(shell->position().x, 1.0f);
}

TEST_F(DroneProjectileTest, LaunchPointsTakeTurns) {
    auto* shellTpl = projectileTemplate(false);
    auto* o = world.createObject("Launcher");
    o->setActive(false);
    auto* w = o->addComponent<game::ProjectileWeaponAI>();
    w->projectilePrefab = shellTpl;
    w->cooldown = 0.5f;
    for (int i = 0; i < 3; ++i) {
        auto* s = world.createObject("Spawn" + std::to_string(i), o);
        s->setLocalPosition({static_cast<float>(i), 0, 0});
        w->spawnPositions.emplace_back(s);
    }
    o->setActive(true);
    frames(1);
    std::vector<int> order;
    for (int shot = 0; shot < 4; ++shot) {
        // Read before Fire(), which moves the index on to the next launch point.
        order.push_back(w->_next);
        w->Fire();
        EXPECT_FALSE(w->CanFire());
        // Slightly more than the 0.5 s cooldown, so the next Fire() is not refused.
        seconds(0.6);
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0}));
}

TEST_F(DroneProjectileTest, ExplosionFallsOffWithTheSquareOfTheDistanceAndPushesLevel) {
    struct Case {
        float at;
        // The cases fit 5 * (1 - (d / 5)^2): at 2.5 that is 5 * 0.75 = 3.75. At 5.01 the box still
        // reaches in to 4.91, yet the damage is 0, so distance counts to the centre.
        float damage;
    } cases[] = {{0, 5}, {2.5f, 3.75f}, {5.01f, 0}};
    for (const Case& c : cases) {
        auto* h = dummy({c.at, 0, 0}, {0.2f, 0.2f, 0.2f});
        sync();
        auto* o = world.createObject("Boom");
        o->setActive(false);
        auto* e = o->addComponent<game::Explosion>();
        // With every bit set, the mask takes in all layers.
        e->effectLayers = -1;
        // Switching the object on sets off the blast. The damage is checked straight afterwards
        // with no frame in between, so effectLayers must be set first.
        o->setActive(true);
        EXPECT_NEAR(1000 - h->health, c.damage, 1e-3) << c.at;
        world.destroy(o);
        // Target and blast both go before the next case, so only one dummy is ever in range.
        world.destroy(h->gameObject());
        frames(1);
    }
    // Triggers are spared; bodies are pushed level.
    auto* ghost = world.createObject("Ghost");
    ghost->setPosition({1, 0, 0});
    ghost->addComponent<engine::SphereCollider>()->isTrigger = true;
    auto* gh = ghost->addComponent<game::Health>();
    auto* crate = world.createObject("Crate");
    // Up and to the side of the blast, so a push straight away from the centre would lift it; the
    // test wants sideways speed only.
    crate->setPosition({1, 1, 0});
    crate->addComponent<engine::BoxCollider>();
    auto* rb = crate->addComponent<engine::Rigidbody>();
    // Gravity would add its own vertical speed and spoil the check that the push is level.
    rb->useGravity = false;
    sync();
    frames(1);
    auto* o = world.createObject("Boom");
    o->setActive(false);
    o->addComponent<game::Explosion>()->effectLayers = -1;
    o->setActive(true);
    frames(1);
    EXPECT_FLOAT_EQ(gh->health, 100);
    EXPECT_GT(rb->velocity().x, 0.0f);
    EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-4);
}

}  // namespace
