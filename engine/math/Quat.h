// Quat.h -- rotations as unit quaternions, with the engine's Euler-angle and look-direction conventions.
#pragma once

#include "engine/math/Vec.h"

namespace engine {

// Left-hand rule: a positive angle turns clockwise seen from the axis tip looking back at the origin, so +90
// about up turns forward into right, and -90 about right turns forward into up (pitching up is a negative x).
// Euler angles (x = pitch, y = yaw, z = roll, degrees) apply roll first, then pitch, then yaw:
// euler(x, y, z) == Y(y) * X(x) * Z(z).
struct Quat {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    static constexpr Quat identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    // Rotation of `degrees` about `axis`; the axis need not be unit length (a zero axis gives identity).
    static Quat angleAxis(float degrees, Vec3 axis);
    static Quat euler(float xDeg, float yDeg, float zDeg);
    static Quat euler(Vec3 degrees) { return euler(degrees.x, degrees.y, degrees.z); }

    // Rotation that turns Vec3::forward into `forward` and keeps Vec3::up as close to `up` as possible.
    // A zero forward gives identity; when forward is parallel to up, the shortest turn from Vec3::forward is
    // used.
    static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up);
    // Shortest rotation turning direction `from` into direction `to` (lengths are ignored).
    static Quat fromToRotation(Vec3 from, Vec3 to);

    // Euler angles (degrees) such that euler(eulerAngles()) is this rotation; each component in [0, 360).
    // In gimbal lock (pitch of +-90) roll is reported as 0 and folded into yaw.
    Vec3 eulerAngles() const;

    constexpr float sqrNorm() const { return x * x + y * y + z * z + w * w; }
    // A zero quaternion normalises to identity so a bad input cannot poison later maths with NaN.
    Quat normalized() const;
    // Works for any non-zero quaternion; for unit ones it is the conjugate.
    constexpr Quat inverse() const {
        const float n = sqrNorm();
        return n > 0.0f ? Quat{-x / n, -y / n, -z / n, w / n} : identity();
    }
};

// Composition: (a * b) rotates by b first, then by a.
constexpr Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotates v; q is expected to be unit length.
constexpr Vec3 operator*(Quat q, Vec3 v) {
    const Vec3 u{q.x, q.y, q.z};
    const Vec3 t = cross(u, v) * 2.0f;
    return v + t * q.w + cross(u, t);
}

// Exact comparison; q and -q are the same rotation but compare unequal here (use angle() for that).
constexpr bool operator==(Quat a, Quat b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
constexpr bool operator!=(Quat a, Quat b) {
    return !(a == b);
}

constexpr float dot(Quat a, Quat b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

// Angle in degrees (0..180) of the rotation taking a to b; q and -q count as the same rotation.
float angle(Quat a, Quat b);

// Spherical interpolation along the shorter arc; t is clamped to [0, 1].
Quat slerp(Quat a, Quat b, float t);
Quat slerpUnclamped(Quat a, Quat b, float t);
// Normalised linear interpolation along the shorter arc: cheaper than slerp, not constant speed.
Quat lerp(Quat a, Quat b, float t);
// Turns from towards to by at most maxDegrees (never overshooting); maxDegrees <= 0 returns from.
Quat rotateTowards(Quat from, Quat to, float maxDegrees);

}  // namespace engine
