// PilotSteering.cpp -- headings, sticks and look-pad deltas for the autoplay pilot.
#include "game/autoplay/PilotSteering.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace game {

// Stateless arithmetic between world directions and pad input: atan2 gives yaw and pitch in
// degrees, stickFor projects the flattened goal onto the facing and its right-hand side, and
// lookDelta scales an angle error into one frame's movement.
float PilotSteering::yawOf(const engine::Vec3& d) {
    return std::atan2(d.x, d.z) * engine::kRad2Deg;
}

float PilotSteering::pitchOf(const engine::Vec3& d) {
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    return std::atan2(d.y, flat) * engine::kRad2Deg;
}

engine::Vec2 PilotSteering::stickFor(const engine::Vec3& facing, const engine::Vec3& wanted) {
    const engine::Vec3 f = engine::Vec3{facing.x, 0, facing.z}.normalized();
    const engine::Vec3 w = engine::Vec3{wanted.x, 0, wanted.z}.normalized();
    if (f.sqrLength() < 1e-6f || w.sqrLength() < 1e-6f) return {0, 0};
    // Right of a +Z facing is +X in this left-handed frame.
    const engine::Vec3 r{f.z, 0, -f.x};
    // Facing +Z and wanting (1, 0, 1) gives about (0.71, 0.71) here, and dividing by the larger
    // part makes it (1, 1).
    engine::Vec2 s{engine::dot(w, r), engine::dot(w, f)};
    const float big = std::max(std::fabs(s.x), std::fabs(s.y));
    return big > 1e-6f ? engine::Vec2{s.x / big, s.y / big} : engine::Vec2{0, 0};
}

float PilotSteering::lookDelta(float error, float share, float maxDegrees, float sensitivity) {
    if (sensitivity <= 0) return 0;
    // An error of 40 with share 0.25, a cap of 6 and sensitivity 2 goes 10, then 6, then 3 units
    // of pad.
    return std::clamp(error * share, -maxDegrees, maxDegrees) / sensitivity;
}

float PilotSteering::aimError(const engine::Vec3& looking, const engine::Vec3& toTarget) {
    return engine::angle(looking, toTarget);
}

}  // namespace game
