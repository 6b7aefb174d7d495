// PhysicsBodyTest.cpp -- rigid bodies under gravity, forces and explosions, removal, and the exact fixed step.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/engine/physics/PhysicsTestSupport.h"
#include "engine/reflect/Reflect.h"

namespace {

using engine::ForceMode;
using engine::Vec3;
using physics_test::contactLog;
using physics_test::PhysicsFixture;

// Turns an object into a dynamic body. A collider may already be on it or on a child; the order
// does not matter, as CollidersJoinTheBodyAboveThemWhateverTheOrder checks. Tests that need exact
// velocities pass gravity = false so that only their own push counts.
engine::Rigidbody* makeBody(engine::GameObject* o, float mass = 1, bool gravity = true) {
    auto* rb = o->addComponent<engine::Rigidbody>();
    rb->mass = mass;
    rb->useGravity = gravity;
    return rb;
}

TEST_F(PhysicsFixture, DynamicBoxFallsOntoTheFloorAndRests) {
    floor();
    auto* crate = box("Crate", {0, 3, 0}, {1, 1, 1});
    auto* rb = makeBody(crate->gameObject(), 2);
    // Both sides are logged before the first frame, so the landing cannot be missed.
    physics_test::logContacts(crate->gameObject());
    physics_test::logContacts(world.findPath("Floor"));
    frames(10);
    EXPECT_LT(crate->gameObject()->position().y, 2.9f);
    EXPECT_LT(rb->velocity().y, -1.0f);
    frames(190);
    // The crate is 1 m high and the floor's top is at y = 0, so its centre rests at 0.5.
    EXPECT_NEAR(crate->gameObject()->position().y, 0.5f, 0.03f);
    EXPECT_LT(rb->velocity().length(), 0.05f);
    // One landing, told to both parties.
    EXPECT_EQ(std::count(contactLog().begin(), contactLog().end(), "Crate hit Floor"), 1);
    EXPECT_EQ(std::count(contactLog().begin(), contactLog().end(), "Floor hit Crate"), 1);
    // Lying still is not yet sleeping: the body is given further frames at rest before it must
    // have dozed off.
    frames(200);
    EXPECT_TRUE(rb->isSleeping());
}

// Keeps the last collision it was told about.
class PhysicsImpactProbe : public engine::Component {
    // The macro declares reflect(), which is why a definition has to follow outside the class even
    // though there is nothing to reflect.
    FPS_COMPONENT(PhysicsImpactProbe, engine::Component)
public:
    engine::Collision last;
    // Tells a single landing from a bounce. Tests assert it before reading last, which holds only
    // default values until a collision arrives and is overwritten by each new one.
    int count = 0;
    void onCollisionEnter(const engine::Collision& c) override {
        last = c;
        ++count;
    }
};
void PhysicsImpactProbe::reflect(engine::TypeBuilder<PhysicsImpactProbe>&) {}
FPS_REGISTER(PhysicsImpactProbe)

TEST_F(PhysicsFixture, CollisionReportsImpactSpeedAndANormalTowardsTheReceiver) {
    auto* ground = floor();
    auto* ball = sphere("Ball", {0, 5, 0}, 0.5f);
    makeBody(ball->gameObject());
    auto* onBall = ball->gameObject()->addComponent<PhysicsImpactProbe>();
    auto* onFloor = ground->gameObject()->addComponent<PhysicsImpactProbe>();
    frames(100);
    ASSERT_EQ(onBall->count, 1);
    ASSERT_EQ(onFloor->count, 1);
    EXPECT_EQ(onBall->last.gameObject, ground->gameObject());
    EXPECT_EQ(onBall->last.collider, ground);
    EXPECT_EQ(onFloor->last.collider, ball);
    // The normal points at whoever receives the report: up for the ball lying on top, down for the
    // floor, for one and the same contact.
    EXPECT_NEAR(onBall->last.normal.y, 1, 1e-3f);
    EXPECT_NEAR(onFloor->last.normal.y, -1, 1e-3f);
    // Dropped 4.5 m: about 9.4 m/s at impact, the other party's velocity minus the receiver's.
    EXPECT_NEAR(onBall->last.relativeVelocity.y, 9.4f, 0.4f);
    // The sign flips with the receiver. For the ball it is 0 - (-9.4) = +9.4, for the floor -9.4 -
    // 0 = -9.4.
    EXPECT_NEAR(onFloor->last.relativeVelocity.y, -9.4f, 0.4f);
    EXPECT_NEAR(onBall->last.point.y, 0, 0.1f);
}

TEST_F(PhysicsFixture, ChildColliderContactsReachTheBodyObjectToo) {
    floor();
    auto* car = object("Car", {0, 3, 0});
    // The wheel has the collider and the car has the body. Positions are in world space, so the
    // car's origin sits 0.5 above the wheel's centre.
    auto* wheel = object("Wheel", {0, 2.5f, 0}, 0, car);
    wheel->addComponent<engine::SphereCollider>()->radius = 0.5f;
    makeBody(car);
    physics_test::logContacts(car);
    physics_test::logContacts(wheel);
    physics_test::logContacts(world.findPath("Floor"));
    frames(100);
    // The whole log is compared, so order and number both count. The floor is told once, about the
    // collider it touched; the wheel hears of it first, then the car as the owner of the body.
    EXPECT_EQ(contactLog(), (std::vector<std::string>{"Floor hit Wheel", "Wheel hit Floor", "Car hit Floor"}));
    EXPECT_NEAR(wheel->position().y, 0.5f, 0.03f);
    EXPECT_NEAR(car->position().y, 1.0f, 0.03f);
}

TEST_F(PhysicsFixture, FixedStepAdvancesByExactlyTheStepItIsGiven) {
    // The steps are 0.02, 0.001 and about 0.0083 s, so a step length fixed inside the solver would
    // show up.
    for (float dt : {0.02f, 0.02f * 0.05f, 1.0f / 120.0f}) {
        SCOPED_TRACE(dt);
        auto* ball = sphere("Ball", {0, 10, 0}, 0.5f);
        auto* rb = makeBody(ball->gameObject());
        physics.fixedStep(dt);
        EXPECT_NEAR(rb->velocity().y, -9.81f * dt, 1e-6f);
        // Velocity is updated first and the new value moves the body, so the drop is g * dt * dt,
        // not half of it. For dt = 0.02 the speed becomes -0.1962 and the height 10 - 0.003924.
        EXPECT_NEAR(ball->gameObject()->position().y, 10 - 9.81f * dt * dt, 1e-5f);
        // The next ball starts at the same spot; left active, this one would overlap it and
        // disturb the result.
        ball->gameObject()->setActive(false);
    }
}

TEST_F(PhysicsFixture, ExplosionPushFallsOffLinearlyAndStopsAtTheRadius) {
    // Spheres of radius 0.5 whose nearest points are 1.5, 2.5, 3.5 and 5.5 m from a blast of radius 5.
    const float centres[] = {2, 3, 4, 6};
    // The push is 10 * (1 - d / 5), with d measured to the nearest point of the sphere, not its
    // centre: 7, 5, 3 and 0. At 5.5 m the formula alone would give -1, a pull, so it has to be cut
    // off at the radius.
    const float expected[] = {10 * (1 - 1.5f / 5), 10 * (1 - 2.5f / 5), 10 * (1 - 3.5f / 5), 0};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(centres[i]);
        // Each sphere has its own lane 3 m apart, with the blast at the same z, so the push runs
        // purely along +X. The velocity is read without a step in between, since it changes at
        // once.
        auto* s = sphere("S", {centres[i], 0, static_cast<float>(i) * 3}, 0.5f);
        auto* rb = makeBody(s->gameObject(), 2, false);
        rb->addExplosionForce(10, {0, 0, static_cast<float>(i) * 3}, 5, 0, ForceMode::VelocityChange);
        EXPECT_NEAR(rb->velocity().x, expected[i], 1e-3f);
        EXPECT_NEAR(rb->velocity().y, 0, 1e-4f);
    }
}

TEST_F(PhysicsFixture, ExplosionUpwardsModifierLiftsAndImpulseDividesByMass) {
    auto* light = sphere("Light", {2, 0, 0}, 0.5f);
    auto* heavy = sphere("Heavy", {2, 0, 5}, 0.5f);
    auto* rl = makeBody(light->gameObject(), 1, false);
    auto* rh = makeBody(heavy->gameObject(), 4, false);
    // The upwards value of 1 is what gives lift here: sphere and blast are at the same height, so
    // without it the push would be level.
    rl->addExplosionForce(8, {0, 0, 0}, 5, 1, ForceMode::Impulse);
    rh->addExplosionForce(8, {0, 0, 5}, 5, 1, ForceMode::Impulse);
    EXPECT_GT(rl->velocity().y, 0.5f);
    EXPECT_GT(rl->velocity().x, 0.5f);
    // Both spheres sit 2 m from their own blast and receive the same impulse. Speed times mass
    // must match, so the 4 kg one moves at a quarter of the speed.
    EXPECT_NEAR(rh->velocity().length() * 4, rl->velocity().length(), 1e-3f);
}

TEST_F(PhysicsFixture, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        float mass;
        float expectedDv;  // after one step of kDt for a push of 10 along +X
    } cases[] = {
        {ForceMode::Force, 2, 10 / 2.0f * kDt},
        {ForceMode::Acceleration, 2, 10 * kDt},
        {ForceMode::Impulse, 2, 10 / 2.0f},
        {ForceMode::VelocityChange, 2, 10},
    };
    // With mass 2 the modes give four different results: the first two scale with the step time,
    // and Force and Impulse are halved by the mass. Impulse gives 10 / 2 = 5 and VelocityChange
    // the full 10.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        auto* s = sphere("S", {0, 0, 0}, 0.5f);
        auto* rb = makeBody(s->gameObject(), c.mass, false);
        rb->addForce({10, 0, 0}, c.mode);
        // Force and Acceleration act over time and need a step to show in the velocity. Gravity is
        // off, and the other two modes must come through the same step unchanged.
        physics.fixedStep(kDt);
        EXPECT_NEAR(rb->velocity().x, c.expectedDv, 1e-4f);
        s->gameObject()->setActive(false);
    }
}

TEST_F(PhysicsFixture, RemovingTheRigidbodyLeavesAStaticCollider) {
    floor();
    auto* crate = box("Crate", {0, 5, 0}, {1, 1, 1});
    auto* rb = makeBody(crate->gameObject());
    frames(10);
    EXPECT_LT(crate->gameObject()->position().y, 5);
    world.destroy(rb);
    frames(1);  // the component goes at the end of this frame
    // Taken only after that frame, because destroy() is deferred and the crate may still fall
    // during it. From here on the height must not change at all.
    const float y = crate->gameObject()->position().y;
    frames(20);
    EXPECT_FLOAT_EQ(crate->gameObject()->position().y, y);
    const auto hit = physics.raycast({0, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, crate->gameObject());
    // The collider survives and is still found by rays, but no body is reported for it any more.
    EXPECT_EQ(hit->rigidbody, nullptr);
}

TEST_F(PhysicsFixture, KinematicBodiesFollowTheirObjectAndTeleportsAreHonoured) {
    floor();
    auto* platform = box("Lift", {0, 1, 0}, {2, 0.2f, 2});
    auto* rb = makeBody(platform->gameObject());
    rb->isKinematic = true;
    for (int i = 0; i < 10; ++i) {
        // The code moves the object and the body follows, in ten steps of 0.1 from 1.1 to 2.0. The
        // lift is 0.2 thick, so the ray meets its top at 2.1, which proves that the collider moved
        // along.
        platform->gameObject()->setPosition({0, 1 + 0.1f * static_cast<float>(i + 1), 0});
        frames(1);
    }
    EXPECT_NEAR(platform->gameObject()->position().y, 2.0f, 1e-5f);
    const auto hit = physics.raycast({0, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 2.1f, 1e-3f);
    // A dynamic body moved by code jumps there and carries on from rest of its own motion.
    auto* ball = sphere("Ball", {5, 5, 0}, 0.5f);
    makeBody(ball->gameObject());
    frames(5);
    ball->gameObject()->setPosition({5, 20, 0});
    frames(1);
    // If the simulation wrote its own position back, the ball would be near y = 5 again. One frame
    // of falling takes it only slightly below 20.
    EXPECT_GT(ball->gameObject()->position().y, 19.5f);
}

TEST_F(PhysicsFixture, FrozenRotationKeepsABodyUpright) {
    floor();
    auto* crate = box("Crate", {0, 0.6f, 0}, {1, 1, 1});
    auto* rb = makeBody(crate->gameObject());
    rb->freezeRotation = true;
    frames(1);
    // The push along +Z acts 0.5 above the centre, giving a torque about X that would tip a free
    // crate over. With rotation frozen it must still slide, which the position check confirms.
    rb->addForceAtPosition({0, 0, 50}, crate->gameObject()->position() + Vec3{0, 0.5f, 0}, ForceMode::Impulse);
    frames(30);
    EXPECT_NEAR(engine::angle(crate->gameObject()->rotation(), engine::Quat::identity()), 0, 1e-3f);
    EXPECT_GT(crate->gameObject()->position().z, 1.0f);
}

TEST_F(PhysicsFixture, SleepingBodiesWakeWhenTheGroundUnderThemMovesOrGoes) {
    auto* ground = box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    auto* crate = box("Crate", {0, 0.5f, 0}, {1, 1, 1});
    auto* rb = makeBody(crate->gameObject());
    frames(300);
    ASSERT_TRUE(rb->isSleeping());
    // Only the ground's transform is changed and nothing wakes the crate explicitly. The ground's
    // top drops from 0 to -1, so the crate has to follow to -0.5.
    ground->gameObject()->setPosition({0, -1.5f, 0});
    frames(60);
    EXPECT_NEAR(crate->gameObject()->position().y, -0.5f, 0.03f);
    frames(300);
    ASSERT_TRUE(rb->isSleeping());
    // Second way to lose support: the ground disappears instead of moving. A crate that slept on
    // would hang at -0.5.
    ground->gameObject()->setActive(false);
    frames(10);
    EXPECT_LT(crate->gameObject()->position().y, -0.7f);
}

TEST_F(PhysicsFixture, KinematicSwitchAtRunTimeHoldsThenReleasesTheBody) {
    auto* crate = box("Crate", {0, 5, 0}, {1, 1, 1});
    auto* rb = makeBody(crate->gameObject());
    rb->isKinematic = true;
    frames(20);
    // There is no floor in this test, so an unchanged height can only come from the kinematic
    // flag. Clearing the flag on the same component must bring gravity back.
    EXPECT_FLOAT_EQ(crate->gameObject()->position().y, 5);
    rb->isKinematic = false;
    frames(20);
    EXPECT_LT(crate->gameObject()->position().y, 4.5f);
}

TEST_F(PhysicsFixture, CollidersJoinTheBodyAboveThemWhateverTheOrder) {
    auto* car = object("Car", {0, 0, 5});
    auto* wheel = object("Wheel", {3, 0, 5}, 0, car);
    auto* wheelBox = wheel->addComponent<engine::BoxCollider>();  // before the body exists
    auto* rb = makeBody(car, 1, false);
    auto* loose = box("Loose", {-3, 0, 5}, {1, 1, 1});
    // Hands the object positions to the physics side without running a step, so the ray finds the
    // colliders exactly where they were placed.
    physics.syncTransforms();
    auto hit = physics.raycast({3, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, wheelBox);
    EXPECT_EQ(hit->rigidbody, rb);
    // Parented under the car at run time, a static collider becomes part of the body.
    loose->gameObject()->setParent(car);
    // One frame lets the new parent take effect before the ray asks which body the collider
    // belongs to.
    frames(1);
    hit = physics.raycast({-3, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, loose);
    EXPECT_EQ(hit->rigidbody, rb);
    // The whole body moves as one.
    rb->setVelocity({0, 0, 5});
    frames(10);
    hit = physics.raycast({-3, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    // Ten frames at 5 m/s move the body 1 m. The box's near face goes from z = 4.5 to 5.5, and the
    // wheel, which was never pushed itself, goes from 5 to 6.
    EXPECT_NEAR(hit->distance, 5.5f, 0.05f);
    EXPECT_NEAR(wheel->position().z, 6, 0.05f);
}

TEST_F(PhysicsFixture, CopiesOfABodyTemplateSimulateOnTheirOwn) {
    floor();
    auto* original = box("Crate", {0, 2, 0}, {1, 1, 1});
    makeBody(original->gameObject(), 3);
    // The copy is made before any frame has run and is placed 5 m to the side and higher, so the
    // two fall separately. Both must end on the floor, which fails if they share one simulated
    // body.
    auto* copy = world.instantiate(*original->gameObject(), {5, 4, 0}, engine::Quat::identity());
    auto* copyBody = copy->getComponent<engine::Rigidbody>();
    ASSERT_NE(copyBody, nullptr);
    EXPECT_FLOAT_EQ(copyBody->mass, 3);
    frames(150);
    EXPECT_NEAR(original->gameObject()->position().y, 0.5f, 0.03f);
    EXPECT_NEAR(copy->position().y, 0.5f, 0.03f);
    EXPECT_NEAR(copy->position().x, 5, 0.01f);
}

// A plain TEST, since each run builds a world of its own; nothing from the first can reach the
// second.
TEST(PhysicsDeterminism, SameSceneSameStepsGiveBitIdenticalResults) {
    auto run = [] {
        engine::World world;
        world.clock().setFixedDeltaTime(0.02f);
        auto* f = world.createObject("Floor");
        f->setPosition({0, -0.5f, 0});
        f->addComponent<engine::BoxCollider>()->size = {50, 1, 50};
        std::vector<engine::GameObject*> crates;
        for (int i = 0; i < 12; ++i) {
            auto* o = world.createObject("Crate");
            // Uneven offsets and tilts make the crates topple into each other instead of stacking
            // neatly, so a tiny difference in contact order would grow into a visible one. Crate
            // 5, for example, starts at (1.4, 7, 0.3), turned by 85 and 25 degrees.
            o->setPosition({static_cast<float>(i % 3) * 0.7f, 1 + static_cast<float>(i) * 1.2f, 0.3f * static_cast<float>(i % 2)});
            o->setEulerAngles({0, static_cast<float>(i) * 17, static_cast<float>(i) * 5});
            o->addComponent<engine::BoxCollider>();
            o->addComponent<engine::Rigidbody>();
            crates.push_back(o);
        }
        for (int i = 0; i < 200; ++i) world.step(0.02);
        std::vector<float> out;
        for (auto* o : crates) {
            const Vec3 p = o->position();
            const engine::Quat q = o->rotation();
            out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
        return out;
    };
    // Vectors of floats are compared with ==, without tolerance. A NaN in the results fails too,
    // because it never equals itself.
    EXPECT_EQ(run(), run());
}

TEST_F(PhysicsFixture, IgnoredLayerPairsPassThroughEachOtherAndStaySilent) {
    // Layers in this test: 9 for the ground, 8 for the ghost, 0 for the rock.
    auto* ground = box("Ground", {0, -0.5f, 0}, {20, 1, 20}, 9);
    physics_test::logContacts(ground->gameObject());
    auto* ghost = sphere("Ghost", {0, 2, 0}, 0.5f, 8);
    auto* rock = sphere("Rock", {3, 2, 0}, 0.5f, 0);
    makeBody(ghost->gameObject());
    makeBody(rock->gameObject());
    physics.ignoreLayerCollision(8, 9);
    // Asked with the layers swapped, because the setting holds for the pair whichever way round it
    // is given.
    EXPECT_TRUE(physics.layerCollisionIgnored(9, 8));
    EXPECT_FALSE(physics.layerCollisionIgnored(0, 9));
    frames(60);
    EXPECT_LT(ghost->gameObject()->position().y, -2.0f);
    EXPECT_NEAR(rock->gameObject()->position().y, 0.5f, 0.03f);
    // Only the ground keeps a log, so a contact with the ghost would appear here as a second line.
    EXPECT_EQ(contactLog(), (std::vector<std::string>{"Ground hit Rock"}));
    // Switched at run time: the rock, already resting, drops through once its layer is ignored too.
    physics.ignoreLayerCollision(0, 9);
    // The rock rested at 0.5, so ending below -0.5 means it really went through the ground's top
    // and was not held by its old contact.
    frames(30);
    EXPECT_LT(rock->gameObject()->position().y, -0.5f);
    // Characters walk through ignored layers as well, and still stand on the others.
    box("Path", {50, -0.5f, 0}, {10, 1, 20});
    // The wall fills z 2.75..3.25, and 60 steps at 3 m/s cover 3.6 m, enough to bring the
    // character's centre out on the far side.
    box("Wall", {50, 1, 3}, {10, 2, 0.5f}, 9);
    auto* cc = character({50, 0.1f, 0});
    cc->gameObject()->setLayer(8);
    walk(cc, {0, 0, 3}, 60);
    EXPECT_GT(cc->gameObject()->position().z, 3.0f);
    EXPECT_TRUE(cc->isGrounded());
    // Passing false makes the pair collide again, this time with the character already beyond the
    // wall. Unblocked, the walk back would end near z = 0.
    physics.ignoreLayerCollision(8, 9, false);
    walk(cc, {0, 0, -3}, 60);
    EXPECT_GT(cc->gameObject()->position().z, 3.0f) << "the wall blocks again on the way back";
}

}  // namespace
