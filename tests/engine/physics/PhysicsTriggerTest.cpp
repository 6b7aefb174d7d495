// PhysicsTriggerTest.cpp -- trigger enter/exit order for movers passing through, switching on and off, removal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/physics/PhysicsTestSupport.h"

namespace {

using engine::Vec3;
using physics_test::contactLog;
using physics_test::PhysicsFixture;
using Events = std::vector<std::string>;

// Runs the same trigger checks for three kinds of mover, which differ in how they are built and
// pushed but share one outline. makeMover builds the kind named by the test parameter, push moves
// it, and the shared contact log shows who was told what and in which order. The last two tests
// use the plain fixture, for a trigger on a body's child and for colliders without a body.
enum class MoverKind { KinematicBody, Character, DynamicBody };

class TriggerTest : public PhysicsFixture, public ::testing::WithParamInterface<MoverKind> {
protected:
    // A 2 m trigger cube centred at x = 5 (spanning 4..6), created first so it has the lower instance id.
    void SetUp() override {
        // Runs first because it clears the contact log and sets the time step that push divides
        // by.
        PhysicsFixture::SetUp();
        zone = box("Zone", {5, 1, 0}, {2, 2, 2}, 0, true);
        physics_test::logContacts(zone->gameObject());
    }
    engine::GameObject* makeMover(Vec3 at) {
        engine::GameObject* o = nullptr;
        switch (GetParam()) {
            case MoverKind::KinematicBody: {
                o = sphere("Ball", at, 0.5f)->gameObject();
                o->addComponent<engine::Rigidbody>()->isKinematic = true;
                break;
            }
            case MoverKind::DynamicBody: {
                o = sphere("Ball", at, 0.5f)->gameObject();
                auto* rb = o->addComponent<engine::Rigidbody>();
                rb->useGravity = false;
                break;
            }
            case MoverKind::Character: {
                // The character's object is placed 0.5 m lower and its centre raised by the same
                // amount, so at y = 1 the collider is again centred at y = 1. A height of twice
                // the radius leaves no straight part, which makes it the same 0.5 m sphere as the
                // others.
                auto* cc = object("Ball", at - Vec3{0, 0.5f, 0})->addComponent<engine::CharacterController>();
                cc->radius = 0.5f;
                cc->height = 1.0f;
                cc->center = {0, 0.5f, 0};
                o = cc->gameObject();
                break;
            }
        }
        physics_test::logContacts(o);
        // The character's size was set after its component was added, so the shape has to be
        // synced before the first step.
        physics.syncTransforms();
        return o;
    }
    // Moves the mover along +X by `dx` the way its kind moves.
    void push(engine::GameObject* o, float dx) {
        switch (GetParam()) {
            case MoverKind::KinematicBody: o->setPosition(o->position() + Vec3{dx, 0, 0}); break;
            // Gives the speed that covers dx in one step: 0.25 / 0.02 = 12.5 m/s. The body moves
            // during the step, while the other two kinds are moved here.
            case MoverKind::DynamicBody: o->getComponent<engine::Rigidbody>()->setVelocity({dx / kDt, 0, 0}); break;
            case MoverKind::Character: o->getComponent<engine::CharacterController>()->move({dx, 0, 0}); break;
        }
    }
    engine::BoxCollider* zone = nullptr;
};

TEST_P(TriggerTest, PassingThroughGivesOneEnterThenOneExitToBoth) {
    engine::GameObject* ball = makeMover({0, 1, 0});
    float enteredAt = -1, exitedAt = -1;
    // Forty pushes of 0.25 m carry the mover 10 m, from x = 0 through the zone and out on the far
    // side.
    for (int i = 0; i < 40; ++i) {
        push(ball, 0.25f);
        const auto before = contactLog().size();
        physics.fixedStep(kDt);
        // The first growth of the log marks the entry; later growth marks the exit.
        if (contactLog().size() > before && enteredAt < 0) enteredAt = ball->position().x;
        else if (contactLog().size() > before) exitedAt = ball->position().x;
    }
    EXPECT_EQ(contactLog(), (Events{"Zone enter Ball", "Ball enter Zone", "Zone exit Ball", "Ball exit Zone"}));
    // Touching starts once the 0.5 m sphere reaches x = 3.5 and ends once it leaves past 6.5.
    EXPECT_GE(enteredAt, 3.5f);
    // The upper bounds leave room for two moves of 0.25 m past the point where touching starts or
    // ends.
    EXPECT_LE(enteredAt, 4.0f);
    EXPECT_GE(exitedAt, 6.5f);
    EXPECT_LE(exitedAt, 7.0f);
}

TEST_P(TriggerTest, SwitchingOnAndOffInsideAndRemovalTellTheOtherParty) {
    engine::GameObject* ball = makeMover({5, 1, 0});
    frames(1);
    EXPECT_EQ(contactLog(), (Events{"Zone enter Ball", "Ball enter Zone"}));
    contactLog().clear();
    frames(3);
    // Staying inside is silent: three more frames add no lines.
    EXPECT_TRUE(contactLog().empty());
    ball->setActive(false);
    frames(1);
    // Only Zone hears the exit, as the ball is switched off and gets no hook itself. Removal below
    // ends the same way.
    EXPECT_EQ(contactLog(), (Events{"Zone exit Ball"}));
    contactLog().clear();
    // Switching on inside the zone counts as a fresh entry, so both sides are told again.
    ball->setActive(true);
    frames(1);
    EXPECT_EQ(contactLog(), (Events{"Zone enter Ball", "Ball enter Zone"}));
    contactLog().clear();
    world.destroy(ball);
    frames(2);
    EXPECT_EQ(contactLog(), (Events{"Zone exit Ball"}));
}

INSTANTIATE_TEST_SUITE_P(Movers, TriggerTest,
                         ::testing::Values(MoverKind::KinematicBody, MoverKind::Character, MoverKind::DynamicBody),
                         [](const auto& param) {
                             switch (param.param) {
                                 case MoverKind::KinematicBody: return std::string("KinematicBody");
                                 case MoverKind::Character: return std::string("Character");
                                 case MoverKind::DynamicBody: return std::string("DynamicBody");
                             }
                             // Needed for a value outside the three enumerators, which the switch
                             // does not cover.
                             return std::string("Unknown");
                         });

TEST_F(PhysicsFixture, TriggerOnABodyChildAlsoTellsTheBodyObject) {
    auto* zone = box("Zone", {0, 0, 0}, {2, 2, 2}, 0, true);
    physics_test::logContacts(zone->gameObject());
    auto* car = object("Car", {10, 0, 0});
    auto* rb = car->addComponent<engine::Rigidbody>();
    rb->isKinematic = true;
    car->addComponent<engine::BoxCollider>();
    auto* sensor = object("Sensor", {10, 0, 3}, 0, car);
    auto* sensorBox = sensor->addComponent<engine::SphereCollider>();
    sensorBox->isTrigger = true;
    physics_test::logContacts(car);
    physics_test::logContacts(sensor);
    // Car and sensor start 10 m away, so this frame shows that nothing is logged before the move.
    frames(1);
    EXPECT_TRUE(contactLog().empty());
    // Bring the sensor (not the car's own box) over the zone; the body's object hears it as well.
    car->setPosition({0, 0, -3});
    // The sensor rides 3 m ahead of the car, so it lands on the zone's centre while the car stays
    // at z = -3, outside the zone's 1 m reach.
    frames(1);
    // Zone is told once and names the child, while the car gets its own line although its box
    // touches nothing.
    EXPECT_EQ(contactLog(), (Events{"Zone enter Sensor", "Sensor enter Zone", "Car enter Zone"}));
}

TEST_F(PhysicsFixture, StaticCollidersNeverTriggerEachOther) {
    auto* zone = box("Zone", {0, 0, 0}, {2, 2, 2}, 0, true);
    physics_test::logContacts(zone->gameObject());
    auto* wall = box("Wall", {0, 0, 0}, {1, 1, 1});
    physics_test::logContacts(wall->gameObject());
    // The two overlap completely but neither has a Rigidbody, so three frames must pass without a
    // line.
    frames(3);
    EXPECT_TRUE(contactLog().empty());
}

}  // namespace
