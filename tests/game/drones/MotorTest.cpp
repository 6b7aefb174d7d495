// MotorTest.cpp -- drones move only by forces and torques: bounded speeds and turn rates, braking, wheel spin,
// hover lift, banking; and the wheeled drone's chase, close engagement and return home.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Mathf.h"
#include "tests/game/drones/DroneRig.h"

namespace {

using namespace drone_test;

class MotorTest : public DroneWorld {
  protected:
    // A drone whose behaviours are out of the way, awake, so the test states the motor's wish itself.
    Drone awake(Kind kind, engine::Vec3 at) {
        Drone d = drone(kind, at);
        d.brain->behaviourOnLostTrack = nullptr;
        d.brain->behaviourOnSpotted = nullptr;
        d.ret->setEnabled(false);
        d.attack->setEnabled(false);
        d.brain->Activate(true);
        frames(2);
        return d;
    }
    game::MovementMotor* motorOf(const Drone& d) { return d.root->getComponent<game::MovementMotor>(); }
    float yaw(const Drone& d) { return d.root->eulerAngles().y; }
};

TEST_F(MotorTest, GroundDriveReachesTopSpeedAndNoMore) {
    floor();
    target("DroneIdentifire", {0, 1, 200});
    auto d = awake(Kind::Wheeler, {0, 0.35f, 0});
    motorOf(d)->setMovementDirection({0, 0, 1});
    seconds(2);
    EXPECT_NEAR(d.body->velocity().z, 5.0f, 0.2f);
    EXPECT_GT(d.root->position().z, 5.0f);
    // A zero wish brakes to a stop and holds the heading still.
    motorOf(d)->setMovementDirection({});
    seconds(1);
    EXPECT_LT(d.body->velocity().length(), 0.2f);
    EXPECT_LT(d.body->angularVelocity().length(), 1e-3f);
}

TEST_F(MotorTest, GroundTurnIsProportionalToTheHeadingError) {
    floor();
    target("DroneIdentifire", {0, 1, 200});
    auto d = awake(Kind::Wheeler, {0, 0.35f, 0});
    auto* m = motorOf(d);
    m->setFacingDirection({1, 0, 0});  // 90 degrees to the right
    frames(1);
    // 90 degrees x 0.3 = 27 rad/s about +Y, less as the error closes.
    EXPECT_GT(d.body->angularVelocity().y, 0.0f);
    EXPECT_LE(d.body->angularVelocity().y, 27.0f + 1e-3f);
    seconds(1);
    EXPECT_NEAR(engine::deltaAngle(yaw(d), 90.0f), 0.0f, 2.0f);
    m->setFacingDirection({-1, 0, 0});
    frames(1);
    EXPECT_LT(d.body->angularVelocity().y, 0.0f) << "left is the negative way round";
}

TEST_F(MotorTest, StopOnTurningWithholdsTheDriveWhileSpinningFast) {
    floor();
    target("DroneIdentifire", {0, 1, 200});
    auto d = awake(Kind::Wheeler, {0, 0.35f, 0});
    auto* m = static_cast<game::FreeMovementMotor*>(motorOf(d));
    m->stopOnTurning = true;
    m->setMovementDirection({0, 0, 1});
    d.body->setAngularVelocity({0, 4, 0});
    m->turningSmoothing = 0;  // keep the spin while we look
    m->setFacingDirection({0, 0, 0});
    m->setMovementDirection({0, 0, 1});
    m->_facingDirection = {1, 0, 0};
    m->turningSmoothing = 4.0f / 90.0f;  // a 90 degree error holds a 4 rad/s spin
    frames(3);
    EXPECT_LT(std::abs(d.body->velocity().z), 0.05f);
    m->_facingDirection = {};
    seconds(1);
    EXPECT_GT(d.body->velocity().z, 2.0f);
}

TEST_F(MotorTest, WheelsRollWithTheDriveAndCounterRollOnTheSpot) {
    floor();
    target("DroneIdentifire", {0, 1, 200});
    auto d = awake(Kind::Wheeler, {0, 0.35f, 0});
    auto* m = static_cast<game::WheelerMovementMotor*>(motorOf(d));
    auto* left = world.createObject("LeftWheel", d.root);
    auto* right = world.createObject("RightWheel", d.root);
    m->leftWheel = left;
    m->rightWheel = right;
    m->wheelMoveSpeed = 30;
    m->wheelTurnSpeed = 1;
    auto spin = [](engine::GameObject* w) { return w->localRotation() * engine::Vec3::forward; };
    // Backward: both wheels roll backward (about -X: forward tips up).
    m->setMovementDirection({0, 0, -1});
    m->setFacingDirection({0, 0, 1});
    frames(20);
    EXPECT_GT(spin(left).y, 0.05f);
    EXPECT_GT(spin(right).y, 0.05f);
    // On the spot: opposite ways.
    left->setLocalRotation(engine::Quat::identity());
    right->setLocalRotation(engine::Quat::identity());
    m->setMovementDirection({});
    d.body->setVelocity({});
    m->setFacingDirection({1, 0, 0});
    frames(10);
    EXPECT_LT(spin(left).y * spin(right).y, 0.0f);
}

TEST_F(MotorTest, HoverHoldsItsTopSpeedAndLiftsNearTheGround) {
    floor();
    target("DroneIdentiFly", {0, 3, 200});
    auto d = awake(Kind::Hover, {0, 3, 0});
    auto* m = motorOf(d);
    m->setMovementDirection({0, 0, 1});
    seconds(4);
    EXPECT_NEAR(d.body->velocity().z, 5.0f, 0.3f);
    // Low over the floor, a zero wish still lifts: up x step x speed per step.
    m->setMovementDirection({});
    d.root->setPosition({0, 0.8f, d.root->position().z});
    d.body->setVelocity({});
    sync();
    seconds(1);
    EXPECT_GT(d.body->velocity().y, 0.0f);
    EXPECT_GT(d.root->position().y, 0.8f);
}

TEST_F(MotorTest, HoverTurnsAtABoundedRateAndBanksIntoSideSteps) {
    target("DroneIdentiFly", {0, 3, 200});
    auto d = awake(Kind::Hover, {0, 3, 0});
    auto* m = static_cast<game::HoverMovementMotor*>(motorOf(d));
    m->setFacingDirection({1, 0, 0});
    float peak = 0;
    for (int i = 0; i < 120; ++i) {
        frames(1);
        peak = std::max(peak, d.body->angularVelocity().length());
    }
    EXPECT_LT(peak, 3.5f) << "the wished spin is clamped to turningSpeed";
    EXPECT_NEAR(engine::deltaAngle(yaw(d), 90.0f), 0.0f, 5.0f);
    // A side step to the left of the heading rolls the drone about its forward axis.
    m->setFacingDirection({1, 0, 0});
    m->setMovementDirection({0, 0, 1});
    frames(10);
    const engine::Vec3 roll = engine::project(d.body->angularVelocity(), d.root->forward());
    EXPECT_GT(roll.length(), 0.01f);
}

TEST_F(MotorTest, HoverWithTurnOffKeepsItsHeading) {
    target("DroneIdentiFly", {0, 3, 200});
    auto d = awake(Kind::Hover, {0, 3, 0});
    auto* m = static_cast<game::HoverMovementMotor*>(motorOf(d));
    m->turn = false;
    m->setMovementDirection({1, 0, 0});
    seconds(1);
    EXPECT_NEAR(engine::deltaAngle(yaw(d), 0.0f), 0.0f, 0.5f);
    EXPECT_GT(d.root->position().x, 1.0f);
}

TEST_F(MotorTest, MotorsDoNothingWhileTheDroneIsNotReady) {
    floor();
    target("DroneIdentiFly", {0, 3, 200});
    auto d = awake(Kind::Hover, {0, 3, 0});
    d.brain->Activate(false);
    frames(1);
    motorOf(d)->setMovementDirection({0, 0, 1});
    seconds(1);
    EXPECT_LT(d.body->velocity().length(), 1e-3f);
}

// ---- the wheeled drone's hunt -------------------------------------------------------------------------------------

TEST_F(MotorTest, WheeledDroneChasesEngagesInsideTwoMetresAndGoesHomeAfterThreeBlindSeconds) {
    floor();
    auto* t = target("DroneIdentifire", {0, 1, 12});
    auto d = drone(Kind::Wheeler, {0, 0.35f, 0});
    auto* attack = static_cast<game::WheelerAttackMoveController*>(d.attack);
    frames(5);
    d.brain->OnSpotted();
    // Chase: it closes in and engages once nearer than 2 m.
    double chased = 0;
    while (!attack->inRange && chased < 10) {
        seconds(0.1);
        chased += 0.1;
    }
    ASSERT_TRUE(attack->inRange) << "never engaged";
    engine::Vec3 h = t->position() - d.root->position();
    h.y = 0;
    EXPECT_LT(h.length(), 2.6f);
    EXPECT_GT(d.root->position().z, 8.0f);
    // Engaged, a still target keeps it standing.
    seconds(1);
    EXPECT_LT(d.body->velocity().length(), 0.5f);
    EXPECT_TRUE(d.brain->IsAttacking());
    // The target slips behind a wall far away: the drone chases no more once it cannot see, and returns home
    // a little after 3 s.
    t->setPosition({0, 1, 40});
    wall({0, 1, 30}, {20, 6, 1});
    sync();
    seconds(0.5);
    EXPECT_FALSE(attack->inRange);
    EXPECT_GE(attack->lostTime, 0.0f);
    seconds(2.4);
    EXPECT_TRUE(d.brain->IsAttacking());
    seconds(0.3);
    EXPECT_TRUE(d.brain->IsReturning());
    EXPECT_FALSE(d.brain->IsAttacking());
    seconds(8);
    engine::Vec3 home = d.root->position();
    home.y = 0;
    EXPECT_LT(home.length(), 0.4f) << "back at its spawn point";
    EXPECT_FALSE(d.brain->IsActive()) << "home: folded";
}

TEST_F(MotorTest, EngagedWheelerBacksOffFromAChargingTarget) {
    floor();
    auto* t = target("DroneIdentifire", {0, 1, 1.5f});
    auto d = drone(Kind::Wheeler, {0, 0.35f, 0});
    auto* attack = static_cast<game::WheelerAttackMoveController*>(d.attack);
    frames(5);
    d.brain->OnSpotted();
    frames(3);
    ASSERT_TRUE(attack->inRange);
    // Coming straight at the drone: it drives along the target's velocity at 0.6 of its wish.
    t->getComponent<engine::Rigidbody>()->isKinematic = false;
    t->getComponent<engine::Rigidbody>()->setVelocity({0, 0, -1});
    frames(2);
    auto* m = d.root->getComponent<game::MovementMotor>();
    EXPECT_NEAR(m->movementDirection().z, -0.6f, 1e-3f);
}

}  // namespace
