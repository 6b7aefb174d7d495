// CharacterControllerTest.cpp -- the character capsule on flat ground, slopes, steps, walls and under ceilings.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/engine/physics/PhysicsTestSupport.h"

namespace {

using engine::CollisionFlags;
using engine::Quat;
using engine::Vec3;
using physics_test::PhysicsFixture;

TEST_F(PhysicsFixture, CharacterStandsGroundedOnFlatGroundWithoutDrifting) {
    floor();
    auto* cc = character({0, 0.5f, 0});
    EXPECT_FALSE(cc->isGrounded());
    walk(cc, {0, 0, 0}, 20);
    EXPECT_TRUE(cc->isGrounded());
    const Vec3 rest = cc->gameObject()->position();
    // Feet hover no more than the skin above the floor.
    EXPECT_GE(rest.y, 0.0f);
    EXPECT_LE(rest.y, cc->skinWidth + 0.01f);
    walk(cc, {0, 0, 0}, 100);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR((cc->gameObject()->position() - rest).length(), 0, 1e-4f);
    // Walking on the flat keeps the height and covers the distance asked for.
    walk(cc, {3, 0, 0}, 50);
    EXPECT_NEAR(cc->gameObject()->position().x, 3, 0.02f);
    EXPECT_NEAR(cc->gameObject()->position().y, rest.y, 1e-3f);
    EXPECT_NEAR(cc->velocity().x, 3, 0.05f);
    EXPECT_TRUE(cc->isGrounded());
}

TEST_F(PhysicsFixture, CharacterFallsWhenThereIsNothingBelow) {
    auto* cc = character({0, 5, 0});
    walk(cc, {0, 0, 0}, 10);
    EXPECT_FALSE(cc->isGrounded());
    EXPECT_NEAR(cc->gameObject()->position().y, 5 - 6 * 10 * kDt, 1e-3f);
}

struct SlopeCase {
    float degrees;
    bool climbs;
};

class SlopeTest : public PhysicsFixture, public ::testing::WithParamInterface<SlopeCase> {};

// A 20 m ramp rising along +Z from z = 2; the character walks at it for 3 s at 4 m/s (slope limit 45).
TEST_P(SlopeTest, WalksUpOnlySlopesBelowTheLimit) {
    const SlopeCase c = GetParam();
    floor();
    const Quat tilt = Quat::euler(-c.degrees, 0, 0);
    auto* ramp = object("Ramp", {0, 0, 0});
    ramp->setRotation(tilt);
    // Put the lower end of the ramp's top face at (0, 0, 2).
    ramp->setPosition(Vec3{0, 0, 2} - tilt * Vec3{0, 0.1f, -10});
    ramp->addComponent<engine::BoxCollider>()->size = {10, 0.2f, 20};
    auto* cc = character({0, 0.1f, 0});
    walk(cc, {0, 0, 0}, 5);
    walk(cc, {0, 0, 4}, 150);
    const Vec3 p = cc->gameObject()->position();
    if (c.climbs) {
        EXPECT_GT(p.y, 2.0f) << "at z " << p.z;
        // On the ramp surface, within the skin.
        const float surface = (p.z - 2) * std::tan(c.degrees * engine::kDeg2Rad);
        EXPECT_NEAR(p.y, surface, 0.2f);
        EXPECT_TRUE(cc->isGrounded());
        // Walking back down it stays on the ground every frame instead of bouncing off the slope.
        int airborne = 0;
        for (int i = 0; i < 60; ++i) {
            walk(cc, {0, 0, -4}, 1);
            airborne += cc->isGrounded() ? 0 : 1;
        }
        EXPECT_EQ(airborne, 0);
        EXPECT_LT(cc->gameObject()->position().y, p.y - 1.0f);
    } else {
        EXPECT_LT(p.y, 0.5f);
        EXPECT_LT(p.z, 2.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Angles, SlopeTest,
                         ::testing::Values(SlopeCase{20, true}, SlopeCase{35, true}, SlopeCase{60, false},
                                           SlopeCase{75, false}));

struct StepCase {
    float height;
    bool climbs;
};

class StepTest : public PhysicsFixture, public ::testing::WithParamInterface<StepCase> {};

// A ledge from z = 2 on; stepOffset 0.4.
TEST_P(StepTest, ClimbsLedgesUpToTheStepOffset) {
    const StepCase c = GetParam();
    floor();
    box("Ledge", {0, c.height / 2, 7}, {10, c.height, 10});
    auto* cc = character({0, 0.1f, 0}, 0.4f);
    walk(cc, {0, 0, 0}, 5);
    walk(cc, {0, 0, 3}, 100);
    const Vec3 p = cc->gameObject()->position();
    if (c.climbs) {
        EXPECT_GT(p.z, 5.0f);
        EXPECT_NEAR(p.y, c.height + cc->skinWidth, 0.03f);
        EXPECT_TRUE(cc->isGrounded());
    } else {
        EXPECT_LT(p.z, 2.0f - 0.4f + 0.01f);
        EXPECT_GT(p.z, 1.4f);
        EXPECT_LT(p.y, 0.1f);
        EXPECT_TRUE(any(cc->collisionFlags() & CollisionFlags::Sides));
    }
}

INSTANTIATE_TEST_SUITE_P(Heights, StepTest,
                         ::testing::Values(StepCase{0.1f, true}, StepCase{0.3f, true}, StepCase{0.6f, false},
                                           StepCase{1.5f, false}));

TEST_F(PhysicsFixture, CharacterClimbsAFlightOfStairs) {
    floor();
    // Six 0.25 m risers with 0.4 m treads from z = 2, then a landing.
    for (int i = 0; i < 6; ++i) {
        const float top = 0.25f * static_cast<float>(i + 1);
        box("Stair" + std::to_string(i), {0, top / 2, 2.2f + 0.4f * static_cast<float>(i) + 5}, {4, top, 10});
    }
    auto* cc = character({0, 0.1f, 0}, 0.3f);
    walk(cc, {0, 0, 0}, 5);
    walk(cc, {0, 0, 3}, 150);
    const Vec3 p = cc->gameObject()->position();
    EXPECT_GT(p.z, 6.0f);
    EXPECT_NEAR(p.y, 1.5f + cc->skinWidth, 0.03f);
    EXPECT_TRUE(cc->isGrounded());
}

TEST_F(PhysicsFixture, CharacterComesToRestInACornerWithoutJitter) {
    floor();
    box("North", {0, 1, 3}, {10, 2, 1});
    box("East", {3, 1, 0}, {1, 2, 10});
    auto* cc = character({0, 0.1f, 0});
    walk(cc, {0, 0, 0}, 5);
    walk(cc, {3, 0, 3}, 60);
    const Vec3 rest = cc->gameObject()->position();
    EXPECT_NEAR(rest.x, 2.5f - 0.4f - cc->skinWidth, 0.03f);
    EXPECT_NEAR(rest.z, 2.5f - 0.4f - cc->skinWidth, 0.03f);
    walk(cc, {3, 0, 3}, 30);
    EXPECT_NEAR((cc->gameObject()->position() - rest).length(), 0, 1e-3f);
}

TEST_F(PhysicsFixture, CharacterSlidesAlongAWallItWalksIntoAtAnAngle) {
    floor();
    box("Wall", {0, 1, 3}, {40, 2, 1});  // face at z = 2.5
    auto* cc = character({0, 0.1f, 0});
    walk(cc, {0, 0, 0}, 5);
    walk(cc, {2, 0, 2}, 100);
    const Vec3 p = cc->gameObject()->position();
    EXPECT_NEAR(p.z, 2.5f - 0.4f - cc->skinWidth, 0.03f);
    EXPECT_GT(p.x, 3.5f);
}

TEST_F(PhysicsFixture, CharacterStopsUnderALowCeilingAndCannotStandUpThere) {
    floor();
    box("Beam", {0, 1.5f + 0.25f, 5}, {10, 0.5f, 6});  // underside at y = 1.5, from z = 2 to 8
    auto* cc = character({0, 0.1f, 0});
    walk(cc, {0, 0, 0}, 5);
    EXPECT_TRUE(cc->canStandUp(2));
    // Standing, the 2 m capsule is stopped by the beam.
    walk(cc, {0, 0, 3}, 60);
    EXPECT_LT(cc->gameObject()->position().z, 2.0f);
    // Crouched to 1 m it fits underneath, and cannot stand up there.
    cc->height = 1.0f;
    cc->center = {0, 0.5f, 0};
    walk(cc, {0, 0, 3}, 60);
    EXPECT_GT(cc->gameObject()->position().z, 4.0f);
    EXPECT_LT(cc->gameObject()->position().z, 8.0f);
    EXPECT_FALSE(cc->canStandUp(2));
    EXPECT_TRUE(cc->canStandUp(1.2f));
    // Jumping into the beam reports a hit above and goes no higher.
    const float y = cc->gameObject()->position().y;
    const CollisionFlags f = cc->move({0, 2, 0});
    EXPECT_TRUE(any(f & CollisionFlags::Above));
    EXPECT_LT(cc->gameObject()->position().y, y + 0.5f);
}

TEST_F(PhysicsFixture, CharacterIsHitByRaysAndPushedOutOfOverlaps) {
    floor();
    auto* cc = character({0, 0.1f, 0});
    walk(cc, {0, 0, 0}, 5);
    const auto hit = physics.raycast({0, 1, -5}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, cc);
    EXPECT_NEAR(hit->distance, 5 - 0.4f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1, 1e-3f);
    // From above the head down onto the top cap, and from its own eye (inside) straight through it.
    const auto top = physics.raycast({0, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(top);
    EXPECT_EQ(top->collider, cc);
    EXPECT_NEAR(top->point.y, cc->gameObject()->position().y + 2, 1e-3f);
    const auto eye = physics.raycast(cc->gameObject()->position() + Vec3{0, 1.6f, 0}, {0, 0, 1}, 10);
    EXPECT_FALSE(eye);
    // A crate dropped half into the capsule by code is left behind on the next move.
    box("Crate", {0.6f, 1, 0}, {1, 1, 1});
    cc->move({0, -0.01f, 0});
    EXPECT_LT(cc->gameObject()->position().x, 0.1f - 0.4f + 0.01f);
}

}  // namespace
