// PilotSteering.h -- the arithmetic that turns where the autoplay pilot wants to look and go into stick and
// look-pad values.
#pragma once

#include "engine/math/Vec.h"

namespace game {

class PilotSteering {
public:
    // Compass heading of a direction in degrees: 0 along +Z, 90 along +X (turning right is positive).
    static float yawOf(const engine::Vec3& direction);
    // Elevation in degrees: positive looking up.
    static float pitchOf(const engine::Vec3& direction);
    // The stick that walks along the world direction `wanted` while facing `facing` (both flattened): x is
    // "Horizontal", y "Vertical"; the larger of the two is 1 so the player walks at full speed.
    static engine::Vec2 stickFor(const engine::Vec3& facing, const engine::Vec3& wanted);
    // One frame's look-pad movement toward an angle error: a share of the error (the look smooths toward its
    // target over a few frames, so chasing the whole error at once overshoots), capped at `maxDegrees`, then
    // divided by the look sensitivity (degrees per unit of pad).
    static float lookDelta(float errorDegrees, float share, float maxDegrees, float sensitivity);
    // Angle in degrees between the direction looked along and the one toward a point.
    static float aimError(const engine::Vec3& looking, const engine::Vec3& toTarget);
};

}  // namespace game
