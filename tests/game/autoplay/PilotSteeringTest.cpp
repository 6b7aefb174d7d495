// PilotSteeringTest.cpp -- headings, stick values and look-pad deltas of the autoplay pilot.
#include <gtest/gtest.h>

#include <cmath>

#include "game/autoplay/PilotSteering.h"

namespace {

using game::PilotSteering;

// Yaw is measured from +Z towards +X, and pitch against the horizontal. For (1,-1,0) the level
// part and the drop are both 1, giving yaw 90 and pitch -45.
TEST(PilotSteeringTest, HeadingsTurnRightPositiveAndPitchUpPositive) {
    struct Case {
        engine::Vec3 d;
        float yaw;
        float pitch;
    };
    for (const Case& c : {Case{{0, 0, 1}, 0, 0}, Case{{1, 0, 0}, 90, 0}, Case{{-1, 0, 0}, -90, 0},
                          Case{{0, 0, -1}, 180, 0}, Case{{0, 1, 1}, 0, 45}, Case{{1, -1, 0}, 90, -45}}) {
        SCOPED_TRACE(testing::Message() << c.d.x << "," << c.d.y << "," << c.d.z);
        // Straight back may come out as 180 or -180, which are the same heading, so that case is
        // compared without its sign.
        EXPECT_NEAR(std::fabs(PilotSteering::yawOf(c.d)), std::fabs(c.yaw), 1e-3f);
        if (c.yaw != 180) {
            EXPECT_NEAR(PilotSteering::yawOf(c.d), c.yaw, 1e-3f);
        }
        EXPECT_NEAR(PilotSteering::pitchOf(c.d), c.pitch, 1e-3f);
    }
}

// The stick is relative to the facing, with x to the right and y ahead. The larger part is brought
// to 1, so the length of the wanted vector drops out and a diagonal gives (1,1), not (0.71,0.71).
TEST(PilotSteeringTest, TheStickWalksTheWantedWayAtFullSpeedWhateverTheFacing) {
    struct Case {
        engine::Vec3 facing;
        engine::Vec3 wanted;
        engine::Vec2 stick;
    };
    for (const Case& c : {
             Case{{0, 0, 1}, {0, 0, 5}, {0, 1}},      // ahead
             Case{{0, 0, 1}, {3, 0, 0}, {1, 0}},      // to the right
             Case{{1, 0, 0}, {0, 0, 2}, {-1, 0}},     // facing +X, +Z is on the left
             Case{{0, 0, 1}, {-1, 0, -1}, {-1, -1}},  // back and left, diagonal
             Case{{0, 0, 1}, {1, 7, 1}, {1, 1}},      // height does not count
             Case{{0, 0, 1}, {0, 3, 0}, {0, 0}},      // straight up: nowhere to walk
         }) {
        const engine::Vec2 s = PilotSteering::stickFor(c.facing, c.wanted);
        EXPECT_NEAR(s.x, c.stick.x, 1e-4f);
        EXPECT_NEAR(s.y, c.stick.y, 1e-4f);
    }
}

// The share is taken first, then the cap, then the division. 30 * 0.1 = 3 is under the cap and 3 /
// 6 = 0.5. -300 * 0.1 = -30 is cut to -10, and -10 / 2 = -5; dividing before the cap would give
// -10 instead.
TEST(PilotSteeringTest, LookDeltaTakesAShareCapsItAndDividesBySensitivity) {
    EXPECT_FLOAT_EQ(PilotSteering::lookDelta(30, 0.1f, 10, 6), 0.5f);
    EXPECT_FLOAT_EQ(PilotSteering::lookDelta(-300, 0.1f, 10, 2), -5.0f) << "capped at 10 degrees";
    EXPECT_FLOAT_EQ(PilotSteering::lookDelta(30, 0.1f, 10, 0), 0.0f) << "no sensitivity, no turn";
    EXPECT_NEAR(PilotSteering::aimError({0, 0, 1}, {1, 0, 1}), 45, 1e-3f);
}

}  // namespace
