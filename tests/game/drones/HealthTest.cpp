// HealthTest.cpp -- drone damage and wreckage: bullets, readiness, regeneration, parts, the wreck's life, the
// flying drone's removal reaching the level hub exactly once and never while the level is torn down.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/GameManagerScript.h"
#include "game/core/MMStatsHolder.h"
#include "game/drones/ComponentHealth.h"
#include "game/drones/DroidDestroyer.h"
#include "game/drones/FlyingDroneHandlerScript.h"
#include "tests/game/drones/DroneRig.h"

namespace {

using namespace drone_test;

// Damages drones and follows what comes of it: lost health, a provoked attack, regeneration, a
// wreck and the level hub's count of flying drones. Damage counts only on a ready drone, so the
// helpers wake one first and give it a distant target. Wrecks are copied from a template kept
// under an inactive shelf, which keeps the template itself from running. The hub is reached
// through a static pointer that outlives a test's world, so it is cleared on both sides of each
// test.
class DroneHealthTest : public DroneWorld {
  protected:
    engine::GameObject* shelf = nullptr;

    void SetUp() override {
        DroneWorld::SetUp();
        game::GameManagerScript::Instance = nullptr;
        shelf = world.createObject("Templates");
        shelf->setActive(false);
    }
    // Runs before the fixture's world is destroyed, so nothing torn down with that world can reach
    // a hub through the pointer.
    void TearDown() override { game::GameManagerScript::Instance = nullptr; }

    // A drone woken and ready: the test state machine switches at once.
    Drone readyDrone(Kind kind, engine::Vec3 at = {0, 1, 0}) {
        Drone d = drone(kind, at);
        // Far off: a hurt drone turns on its target, which it needs to have.
        target(kind == Kind::Hover ? "DroneIdentiFly" : "DroneIdentifire", at + engine::Vec3{0, 0, 60});
        d.brain->behaviourOnLostTrack = nullptr;  // no folding at home: the test wakes it
        // Switched off as well as unlinked, since clearing the brain's pointer leaves a running
        // behaviour running.
        d.ret->setEnabled(false);
        d.brain->Activate(true);
        // Readiness follows the animator's state, which changes only when the world steps.
        frames(2);
        EXPECT_TRUE(d.brain->IsReady());
        return d;
    }
    // A wreck template whose part names match the rig's drone, with a trigger around it.
    engine::GameObject* wreckTemplate() {
        auto* w = world.createObject("Wreck", shelf);
        auto* trigger = w->addComponent<engine::SphereCollider>();
        trigger->radius = 6;
        trigger->isTrigger = true;
        auto* rb = w->addComponent<engine::Rigidbody>();
        // Kinematic at first, so the wreck hangs where the drone died until the destroyer lets it
        // fall.
        rb->isKinematic = true;
        auto* destroyer = w->addComponent<game::DroidDestroyer>();
        destroyer->destructionSpeed = 1;
        // Must be created before the fire: the wreck test takes child 0 for the gun and child 1
        // for the fire. The name has to equal that of the drone's part for its pose to be carried
        // over.
        auto* gun = world.createObject("Gun", w);
        gun->addComponent<engine::MeshRenderer>();
        gun->addComponent<engine::BoxCollider>()->size = {0.2f, 0.2f, 0.4f};
        auto* fire = world.createObject("Fire", w);
        fire->setActive(false);
        destroyer->effect = fire;
        return w;
    }
    engine::GameObject* liveWreck() {
        engine::GameObject* found = nullptr;
        world.forEachObject([&](engine::GameObject& o) {
            // The template has the same name, but its inactive shelf keeps it out. The result is
            // null when no wreck is left.
            if (o.name() == "Wreck" && o.activeInHierarchy()) found = &o;
        });
        return found;
    }
    // A level hub in mission mode, as far as drone removals need one.
    game::GameManagerScript* hub(bool keepAcrossLoads = false) {
        auto* holder = world.createObject("Holder")->addComponent<game::MMStatsHolder>();
        holder->LevelsData.resize(1);
        // The tagged audio sources and the stats holder are created before the hub is activated,
        // so they are there when it wakes.
        for (const char* tag : {"BGSource", "SFXSource"}) {
            auto* s = world.createObject(tag);
            s->setTag(tag);
            s->addComponent<engine::AudioSource>()->playOnAwake = false;
        }
        auto* o = world.createObject("Hub");
        o->setActive(false);
        auto* gm = o->addComponent<game::GameManagerScript>();
        o->setActive(true);
        // Both are kept, so that the hub does not outlive the holder when the scene is cleared.
        if (keepAcrossLoads) {
            world.keepAcrossLoads(holder->gameObject());
            world.keepAcrossLoads(o);
        }
        return gm;
    }
    // A flying drone as the mission controller creates it: it counts on the hub's live drones.
    Drone flyingDrone(game::GameManagerScript* gm) {
        Drone d = readyDrone(Kind::Hover, {0, 2, 0});
        // Switched off before the handler is added. With the handler in place, switching off would
        // already count as the drone's removal.
        d.root->setActive(false);
        d.root->addComponent<game::FlyingDroneHandlerScript>();
        d.root->setActive(true);
        // Done by hand in place of the mission controller, so the count equals the number of
        // drones built here.
        ++gm->flyingDroneKillCount;
        d.brain->Activate(true);  // switching it off folded it
        frames(2);
        return d;
    }
};

// From 100, hits of 20 leave 80, 60, 40, 20 and then 0. The sixth hit lands on a dead drone and
// must change nothing.
TEST_F(DroneHealthTest, FifthBulletKillsAndTheFirstOnesProvokeAnAttack) {
    Drone d = readyDrone(Kind::Wheeler);
    ASSERT_FALSE(d.brain->IsAttacking());
    for (int shot = 1; shot <= 4; ++shot) {
        d.health->OnDamageAmount(20);
        EXPECT_FLOAT_EQ(d.health->health, 100 - 20 * shot);
        EXPECT_TRUE(d.brain->IsAttacking());
        EXPECT_FALSE(d.health->Dead());
    }
    d.health->OnDamageAmount(20);
    EXPECT_TRUE(d.health->Dead());
    EXPECT_FLOAT_EQ(d.health->health, 0);
    EXPECT_FALSE(d.root->activeSelf()) << "without a wreck template the drone is simply switched off";
    d.health->OnDamageAmount(20);
    EXPECT_FLOAT_EQ(d.health->health, 0);
}

// The first turret is never woken, so 50 damage leaves it at 100. The table then uses ready
// turrets: zero, negative and invincible hits leave 100, and a plain 30 leaves 70.
TEST_F(DroneHealthTest, DamageIsDroppedUnlessTheDroneIsReady) {
    Drone d = drone(Kind::Turret, {0, 1, 0});
    frames(2);
    ASSERT_FALSE(d.brain->IsReady());
    d.health->OnDamage(game::DamageInfo(game::DamageType::Bullet, 50));
    EXPECT_FLOAT_EQ(d.health->health, 100);
    EXPECT_FALSE(d.brain->IsAttacking()) << "a folded drone is not provoked either";

    struct Case {
        float amount;
        bool invincible;
        float left;
    } cases[] = {{0, false, 100}, {-5, false, 100}, {30, true, 100}, {30, false, 70}};
    for (const Case& c : cases) {
        Drone r = readyDrone(Kind::Turret, {10, 1, 0});
        r.health->invincible = c.invincible;
        r.health->OnDamage(game::DamageInfo(c.amount));
        EXPECT_FLOAT_EQ(r.health->health, c.left) << c.amount << " invincible " << c.invincible;
    }
}

// At 2.9 s health is still 50. By 4.1 s, about 1.1 s of healing at 10 a second has passed, and the
// range of 60 to 70 leaves room for smooth or stepped gain. Ten seconds more would overshoot 100,
// so the ceiling must hold; the component then switches itself off.
TEST_F(DroneHealthTest, RegenerationStartsAfterThreeQuietSecondsAndStopsAtTheCeiling) {
    Drone d = readyDrone(Kind::Turret);
    d.health->regenerateSpeed = 10;
    d.health->OnDamageAmount(50);
    EXPECT_TRUE(d.health->enabled());
    seconds(2.9);
    EXPECT_FLOAT_EQ(d.health->health, 50);
    seconds(1.2);
    EXPECT_GE(d.health->health, 60);
    EXPECT_LE(d.health->health, 70);
    seconds(10);
    EXPECT_FLOAT_EQ(d.health->health, 100);
    EXPECT_FALSE(d.health->enabled());
}

TEST_F(DroneHealthTest, PartsPassOnAllButExplosions) {
    auto* body = world.createObject("Body");
    auto* part = world.createObject("Rotor", body);
    auto* ph = part->addComponent<game::ComponentHealth>();
    ph->maxHealth = ph->health = 40;
    auto* h = body->addComponent<game::Health>();
    // The test never sets componentBased; it has to be true after this frame because a child
    // carries a ComponentHealth.
    frames(1);
    ASSERT_TRUE(h->componentBased);
    h->OnDamage(game::DamageInfo(25));
    EXPECT_FLOAT_EQ(h->health, 100) << "a part-based body takes damage only through its parts";
    // A bullet of 25 takes the part from 40 to 15 and is passed on, taking the body from 100 to
    // 75.
    ph->OnDamage(game::DamageInfo(game::DamageType::Bullet, 25));
    EXPECT_FLOAT_EQ(ph->health, 15);
    EXPECT_FLOAT_EQ(h->health, 75);
    // The explosion exceeds the 15 left, so the part stops at 0 and is switched off, while the
    // body stays at 75.
    ph->OnDamage(game::DamageInfo(game::DamageType::Explosion, 25));
    EXPECT_FLOAT_EQ(ph->health, 0);
    EXPECT_TRUE(ph->Dead());
    EXPECT_FALSE(part->activeSelf());
    EXPECT_FLOAT_EQ(h->health, 75);
}

TEST_F(DroneHealthTest, WreckTakesThePoseBurnsDissolvesAndGoes) {
    Drone d = readyDrone(Kind::Hover, {3, 2, 1});
    d.health->debris = wreckTemplate();
    // Read before the kill, to compare with the place the wreck's gun takes over.
    const engine::Vec3 gunAt = d.gun->weaponTransform->position();
    d.health->OnDamageAmount(100);
    ASSERT_TRUE(d.health->Dead());
    EXPECT_FALSE(d.root->activeSelf());
    engine::GameObject* wreck = liveWreck();
    ASSERT_NE(wreck, nullptr);
    EXPECT_LT((wreck->child(0)->position() - gunAt).length(), 1e-3f) << "the gun's namesake";
    auto* destroyer = wreck->getComponent<game::DroidDestroyer>();
    auto* rb = wreck->getComponent<engine::Rigidbody>();
    // Time since death at the checks runs 0.9, 1.1, 2.1, 6.0, 6.3 and 7.4 s: still hanging,
    // falling and on fire, fully burnt, still partly visible, invisible but present, and gone. The
    // destroyer and rb pointers must not be used after the last step.
    seconds(0.9);
    EXPECT_TRUE(rb->isKinematic);
    seconds(0.2);
    EXPECT_FALSE(rb->isKinematic) << "falls after a second";
    EXPECT_TRUE(wreck->child(1)->activeSelf()) << "fire on";
    seconds(1.0);
    EXPECT_FLOAT_EQ(destroyer->burnLevel, 1);
    EXPECT_EQ(wreck->getComponentInChildren<engine::BoxCollider>(), nullptr) << "pieces freeze";
    seconds(3.9);
    EXPECT_GT(destroyer->visibility, 0);
    seconds(0.3);
    EXPECT_FLOAT_EQ(destroyer->visibility, 0);
    EXPECT_NE(liveWreck(), nullptr);
    seconds(1.1);
    EXPECT_EQ(liveWreck(), nullptr);
}

// The player stands 1 m from the wreck, inside its 6 m trigger, and then jumps out. Only six
// frames pass in all, far less than the wreck's normal life, so its removal must come from the
// player leaving.
TEST_F(DroneHealthTest, WalkingOutOfAWreckRemovesItAtOnce) {
    Drone d = readyDrone(Kind::Turret);
    d.health->debris = wreckTemplate();
    auto* player = playerBody({1, 1, 0});
    sync();
    d.health->OnDamageAmount(100);
    // Lets the wreck register the player as inside; without that there would be no leaving to
    // notice.
    frames(3);
    ASSERT_NE(liveWreck(), nullptr);
    player->setPosition({30, 1, 0});
    sync();
    frames(3);
    EXPECT_EQ(liveWreck(), nullptr);
}

TEST_F(DroneHealthTest, FlyingDroneRemovalReachesTheHubOnce) {
    game::GameManagerScript* gm = hub();
    Drone a = flyingDrone(gm);
    Drone b = flyingDrone(gm);
    ASSERT_EQ(gm->flyingDroneKillCount, 2);
    a.health->debris = wreckTemplate();
    a.health->OnDamageAmount(100);
    EXPECT_EQ(gm->flyingDroneKillCount, 1);
    frames(3);  // its removal switches it off once more: no second report
    EXPECT_EQ(gm->flyingDroneKillCount, 1);
    // Anything that switches a flying drone off removes it, and counts once however often it is repeated.
    b.root->setActive(false);
    // Switched back on before its removal is carried out, so that the next switch-off is a real
    // second one and must still not be counted.
    b.root->setActive(true);
    b.root->setActive(false);
    EXPECT_EQ(gm->flyingDroneKillCount, 0);
    frames(2);
    EXPECT_EQ(gm->flyingDroneKillCount, 0);
    int drones = 0;
    // The search also visits inactive objects, so a count of zero means the drones were destroyed
    // and not merely switched off.
    world.forEachObject([&](engine::GameObject& o) { drones += o.getComponent<game::FlyingDroneHandlerScript>() != nullptr; });
    EXPECT_EQ(drones, 0);
}

TEST_F(DroneHealthTest, TearingTheLevelDownReportsNothing) {
    // A hub kept across the load stands for the next level's hub that the instance field would reach.
    game::GameManagerScript* gm = hub(true);
    flyingDrone(gm);
    flyingDrone(gm);
    ASSERT_EQ(gm->flyingDroneKillCount, 2);
    // Destroys the drones while the kept hub survives. A wrong report would lower its count from
    // 2, either here or in the two frames that follow.
    world.clearScene();
    EXPECT_EQ(gm->flyingDroneKillCount, 2);
    frames(2);
    EXPECT_EQ(gm->flyingDroneKillCount, 2);
}

TEST_F(DroneHealthTest, FlyingDroneCarriesOneOfItsWeaponsAtRandom) {
    int picks[3] = {0, 0, 0};
    for (int i = 0; i < 300; ++i) {
        auto* root = world.createObject("Flyer");
        // Inactive until the weapon list is filled, because the choice is made when the drone is
        // activated.
        root->setActive(false);
        auto* handler = root->addComponent<game::FlyingDroneHandlerScript>();
        for (int w = 0; w < 3; ++w) {
            auto* weapon = world.createObject("Weapon" + std::to_string(w), root);
            weapon->setActive(false);
            handler->droneWeapons.emplace_back(weapon);
        }
        root->setActive(true);
        int on = 0;
        for (int w = 0; w < 3; ++w)
            if (root->child(static_cast<std::size_t>(w))->activeSelf()) {
                ++on;
                ++picks[w];
            }
        // Checked per drone, since the totals alone could hide one with two weapons and another
        // with none.
        EXPECT_EQ(on, 1);
        world.destroy(root);
        frames(1);
    }
    // An even choice gives each weapon about 100 of 300, with a standard deviation near 8, so the
    // limits leave more than three deviations on either side.
    for (int n : picks) {
        EXPECT_GT(n, 70);
        EXPECT_LT(n, 130);
    }
}

}  // namespace
