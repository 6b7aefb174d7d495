// AiWeaponsTest.cpp -- the messages of AI bullets and explosions: order, shooter index, one per collider.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "platform/ai/AiBullet.h"
#include "platform/ai/AiExplosion.h"
#include "platform/ai/AiGun.h"
#include "platform/ai/AiShooterId.h"
#include "tests/platform/ai/AiTestSupport.h"

namespace {

using aitest::AiTestTarget;
using engine::Vec3;
using platform::ai::AiShooterId;
using Log = std::vector<std::string>;

// Fires bullets, blasts and a lone gun at box targets in an empty world and compares the messages
// the targets recorded. No scene or template is loaded: boxTarget() builds a collider with a
// recorder, and the tests add the weapon by hand. Some call the weapon directly and read the log
// at once, others advance game time so that flight, expiry, removal and reloading can happen.
struct SlotCase {
    const char* name;
    AiShooterId id;
    Log expected;
};

// A shooter id holds two slots, each a switch and an index. The first slot that is on supplies the
// index; with both off no Record message is sent. The switch decides, not the number, so index 0
// is still reported.
const SlotCase kSlotCases[] = {
    {"none on", {false, 3, false, 5}, {"Damage 10"}},
    {"first on", {true, 3, false, 5}, {"Record 3", "Damage 10"}},
    {"second on", {false, 3, true, 5}, {"Record 5", "Damage 10"}},
    {"both on: first wins", {true, 3, true, 5}, {"Record 3", "Damage 10"}},
    {"index zero still counts", {true, 0, false, 0}, {"Record 0", "Damage 10"}},
};

class AiWeaponsTest : public ::testing::Test {
  protected:
    void SetUp() override { world.clock().setFixedDeltaTime(1.0f / 60.0f); }
    engine::GameObject* boxTarget(const std::string& name, Vec3 at, engine::GameObject* parent = nullptr) {
        auto* o = world.createObject(name, parent);
        o->setPosition(at);
        o->addComponent<engine::BoxCollider>();
        o->addComponent<AiTestTarget>();
        // Strikes and blasts may be set off without a step in between, so the new collider is made
        // known to physics here.
        physics().syncTransforms();
        return o;
    }
    engine::PhysicsWorld& physics() { return world.system<engine::PhysicsWorld>(); }
    engine::World world;
};

TEST_F(AiWeaponsTest, StrikeSendsTheShooterIndexThenDamageToTheStruckObjectOnly) {
    for (const SlotCase& c : kSlotCases) {
        SCOPED_TRACE(c.name);
        auto* parent = world.createObject("Character");
        // The parent has a recorder too, which would show a message that travelled up from the
        // zone.
        parent->addComponent<AiTestTarget>();
        auto* zone = boxTarget("Zone", {0, 0, 0}, parent);
        platform::ai::AiBullet::strike(*zone, 10.0f, c.id, nullptr);
        EXPECT_EQ(zone->getComponent<AiTestTarget>()->received, c.expected);
        EXPECT_TRUE(parent->getComponent<AiTestTarget>()->received.empty()) << "messages must not go upwards";
        // Clears the pair away before the next case, which builds its own at the same place.
        world.destroy(parent);
        world.step(engine::kDefaultFrameTime);
    }
}

TEST_F(AiWeaponsTest, ProjectileStrikesTheFirstColliderPastItsOwnerOnceAndGoes) {
    auto* shooter = world.createObject("Shooter");
    auto* own = world.createObject("OwnHitBox", shooter);
    // The shooter's own box lies in the line of flight at z = 2, before the target at z = 10, so
    // the bullet has to pass through it.
    own->setPosition({0, 0, 2});
    own->addComponent<engine::BoxCollider>();
    own->addComponent<AiTestTarget>();
    auto* target = boxTarget("Target", {0, 0, 10});
    auto* behind = boxTarget("Behind", {0, 0, 14});

    auto* b = world.createObject("Bullet");
    b->setPosition({0, 0, 0});
    auto* bullet = b->addComponent<platform::ai::AiBullet>();
    bullet->damage = 7;
    // At 60 units a second the bullet moves about one unit per step and could cover 60 in the
    // second run below. An untouched box at z = 14 therefore means it stopped at the target.
    bullet->speed = 60;
    bullet->owner = shooter;
    bullet->shooter = {false, 0, true, 2};
    // The reference turns false once the object is gone, while the raw pointer would be left
    // dangling.
    engine::Ref<engine::GameObject> handle(b);
    world.advanceGameSeconds(1.0, engine::kDefaultFrameTime);
    EXPECT_EQ(target->getComponent<AiTestTarget>()->received, (Log{"Record 2", "Damage 7"}));
    EXPECT_TRUE(own->getComponent<AiTestTarget>()->received.empty());
    EXPECT_TRUE(behind->getComponent<AiTestTarget>()->received.empty());
    EXPECT_FALSE(handle) << "a bullet that struck is removed";
}

TEST_F(AiWeaponsTest, ProjectileThatHitsNothingExpires) {
    auto* b = world.createObject("Bullet");
    auto* bullet = b->addComponent<platform::ai::AiBullet>();
    bullet->lifetime = 0.5f;
    engine::Ref<engine::GameObject> handle(b);
    // 0.4 s is short of the 0.5 s lifetime; the further 0.2 s brings the total to 0.6 and past it.
    world.advanceGameSeconds(0.4, engine::kDefaultFrameTime);
    EXPECT_TRUE(handle);
    world.advanceGameSeconds(0.2, engine::kDefaultFrameTime);
    EXPECT_FALSE(handle);
}

TEST_F(AiWeaponsTest, ExplosionReachesEveryColliderInRadiusExactlyOnce) {
    // Three single-collider objects inside, one object with two colliders inside, one outside, one masked
    // out.
    std::vector<engine::GameObject*> inside;
    // The boxes stand at x -1, 0 and 1 with z = 2, at most about 2.24 from the blast and so well
    // within its radius of 5.
    for (int i = 0; i < 3; ++i)
        inside.push_back(boxTarget("In" + std::to_string(i), {static_cast<float>(i) - 1, 0, 2}));
    auto* twoShapes = boxTarget("TwoShapes", {0, 0, -2});
    twoShapes->addComponent<engine::SphereCollider>()->radius = 0.3f;
    auto* outside = boxTarget("Out", {0, 0, 12});
    auto* ignored = boxTarget("Ignored", {1, 0, 0});
    // This box is only one unit from the blast, so its layer alone can keep it out.
    ignored->setLayer(24);
    // The sphere and the layer were changed after boxTarget() had synced, so physics is brought up
    // to date again.
    physics().syncTransforms();

    auto* blast = world.createObject("Blast");
    auto* e = blast->addComponent<platform::ai::AiExplosion>();
    e->damage = 40;
    e->radius = 5;
    // The test sets the blast off itself in order to read the returned count.
    e->explodeOnStart = false;
    // Counts colliders, not objects: three single boxes plus the two shapes of one object make 5.
    EXPECT_EQ(e->explode(), 5);
    EXPECT_EQ(e->explode(), 0) << "a blast goes off once";
    for (auto* o : inside)
        EXPECT_EQ(o->getComponent<AiTestTarget>()->received, Log{"Single 40"}) << o->name();
    // One message per collider, so an object with two shapes is hit twice.
    EXPECT_EQ(twoShapes->getComponent<AiTestTarget>()->received, (Log{"Single 40", "Single 40"}));
    EXPECT_TRUE(outside->getComponent<AiTestTarget>()->received.empty());
    EXPECT_TRUE(ignored->getComponent<AiTestTarget>()->received.empty());
    for (auto* o : inside)
        EXPECT_EQ(o->getComponent<AiTestTarget>()->damageCount, 0) << "blasts never send Damage";
}

TEST_F(AiWeaponsTest, ExplosionOnStartGoesOffByItselfAndRemovesItsObject) {
    auto* t = boxTarget("Near", {0, 0, 1});
    auto* blast = world.createObject("Blast");
    auto* e = blast->addComponent<platform::ai::AiExplosion>();
    // explodeOnStart is left at its default, so the first step sets the blast off; its object
    // stays for another half second.
    e->removeAfter = 0.5f;
    engine::Ref<engine::GameObject> handle(blast);
    world.step(engine::kDefaultFrameTime);
    EXPECT_EQ(t->getComponent<AiTestTarget>()->received.size(), 1u);
    world.advanceGameSeconds(0.6, engine::kDefaultFrameTime);
    EXPECT_FALSE(handle);
    // The blast must not have struck again while its object was waiting to be removed.
    EXPECT_EQ(t->getComponent<AiTestTarget>()->received.size(), 1u);
}

TEST_F(AiWeaponsTest, BrainlessGunFiresAtItsRateUntilTheMagazineEmptiesThenReloads) {
    auto* g = world.createObject("Gun");
    auto* gun = g->addComponent<platform::ai::AiGun>();
    gun->fireRate = 10;
    gun->magazineSize = 5;
    gun->reloadTime = 1.0f;
    // Without spread each shot flies straight at the target, which lets the hit count be compared
    // with the shot count below.
    gun->spreadDegrees = 0;
    auto* target = boxTarget("Target", {0, 1.4f, 8});
    // One step before the trigger is pulled, so the gun is already running when the timing starts.
    world.step(engine::kDefaultFrameTime);
    gun->setTriggerHeld(true);
    // At 10 shots a second the five rounds go at about 0, 0.1, 0.2, 0.3 and 0.4 s, so the magazine
    // is empty by 0.45 s.
    world.advanceGameSeconds(0.45, engine::kDefaultFrameTime);
    EXPECT_EQ(gun->shotsFired(), 5u);
    EXPECT_TRUE(gun->isReloading());
    // Now at 1.35 s, just before the one-second reload that began near 0.4 s is over; the next 0.3
    // s carries the run past it.
    world.advanceGameSeconds(0.9, engine::kDefaultFrameTime);
    EXPECT_EQ(gun->shotsFired(), 5u) << "no shots while reloading";
    world.advanceGameSeconds(0.3, engine::kDefaultFrameTime);
    EXPECT_GT(gun->shotsFired(), 5u);
    EXPECT_EQ(target->getComponent<AiTestTarget>()->damageCount, static_cast<int>(gun->shotsFired()));
    gun->setTriggerHeld(false);
    const auto fired = gun->shotsFired();
    // A held trigger would fire again within this second, so an unchanged count shows that
    // releasing it stops the gun.
    world.advanceGameSeconds(1.0, engine::kDefaultFrameTime);
    EXPECT_EQ(gun->shotsFired(), fired);
}

}  // namespace
