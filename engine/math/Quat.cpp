// Quat.cpp -- the parts of quaternion maths that need trigonometry or careful handling of degenerate input.
#include "engine/math/Quat.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Converts an orthonormal basis (the images of right, up and forward) into a quaternion. Picks the largest
// diagonal term first so the square root never sees a tiny or negative argument.
Quat fromBasis(Vec3 r, Vec3 u, Vec3 f) {
    const double m00 = r.x, m10 = r.y, m20 = r.z;
    const double m01 = u.x, m11 = u.y, m21 = u.z;
    const double m02 = f.x, m12 = f.y, m22 = f.z;
    const double trace = m00 + m11 + m22;
    double qx, qy, qz, qw;
    if (trace > 0.0) {
        const double s = std::sqrt(trace + 1.0) * 2.0;
        qw = 0.25 * s;
        qx = (m21 - m12) / s;
        qy = (m02 - m20) / s;
        qz = (m10 - m01) / s;
    } else if (m00 > m11 && m00 > m22) {
        const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        qw = (m21 - m12) / s;
        qx = 0.25 * s;
        qy = (m01 + m10) / s;
        qz = (m02 + m20) / s;
    } else if (m11 > m22) {
        const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        qw = (m02 - m20) / s;
        qx = (m01 + m10) / s;
        qy = 0.25 * s;
        qz = (m12 + m21) / s;
    } else {
        const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
        qw = (m10 - m01) / s;
        qx = (m02 + m20) / s;
        qy = (m12 + m21) / s;
        qz = 0.25 * s;
    }
    return Quat{static_cast<float>(qx), static_cast<float>(qy), static_cast<float>(qz),
                static_cast<float>(qw)}
        .normalized();
}

}  // namespace

Quat Quat::angleAxis(float degrees, Vec3 axis) {
    const Vec3 n = axis.normalized();
    if (n == Vec3::zero) return identity();
    const double half = static_cast<double>(degrees) * (kDeg2Rad * 0.5);
    const float s = static_cast<float>(std::sin(half));
    return {n.x * s, n.y * s, n.z * s, static_cast<float>(std::cos(half))};
}

Quat Quat::euler(float xDeg, float yDeg, float zDeg) {
    return angleAxis(yDeg, Vec3::up) * angleAxis(xDeg, Vec3::right) * angleAxis(zDeg, Vec3::forward);
}

Quat Quat::normalized() const {
    const float n = std::sqrt(sqrNorm());
    if (!(n > kEpsilon)) return identity();
    return {x / n, y / n, z / n, w / n};
}

Vec3 Quat::eulerAngles() const {
    const Quat q = normalized();
    const double qx = q.x, qy = q.y, qz = q.z, qw = q.w;
    // Only the rotation-matrix entries the Y * X * Z decomposition needs.
    const double r00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    const double r02 = 2.0 * (qx * qz + qw * qy);
    const double r10 = 2.0 * (qx * qy + qw * qz);
    const double r11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    const double r12 = 2.0 * (qy * qz - qw * qx);
    const double r20 = 2.0 * (qx * qz - qw * qy);
    const double r22 = 1.0 - 2.0 * (qx * qx + qy * qy);

    // r12 = -sin(pitch); r10, r11 = cos(pitch) * (sin, cos)(roll). atan2 with the cosine keeps pitch precise
    // near
    // +-90 where asin loses digits.
    const double cosPitch = std::hypot(r10, r11);
    const double pitch = std::atan2(-r12, cosPitch);
    double yaw, roll;
    // Below this, float noise in the entries dominates yaw and roll individually; only their sum or
    // difference is meaningful, so roll is pinned to 0 (worst-case error about 0.03 degrees either side of
    // the threshold).
    if (cosPitch > 5e-4) {
        yaw = std::atan2(r02, r22);
        roll = std::atan2(r10, r11);
    } else {
        yaw = std::atan2(-r20, r00);
        roll = 0.0;
    }
    constexpr double kToDeg = 180.0 / 3.14159265358979323846;
    return {repeat(static_cast<float>(pitch * kToDeg), 360.0f),
            repeat(static_cast<float>(yaw * kToDeg), 360.0f),
            repeat(static_cast<float>(roll * kToDeg), 360.0f)};
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    const Vec3 f = forward.normalized();
    if (f == Vec3::zero) return identity();
    const Vec3 side = cross(up, f);
    if (side.length() < kEpsilon) return fromToRotation(Vec3::forward, f);
    const Vec3 r = side.normalized();
    const Vec3 u = cross(f, r);
    return fromBasis(r, u, f);
}

Quat Quat::fromToRotation(Vec3 from, Vec3 to) {
    const Vec3 a = from.normalized();
    const Vec3 b = to.normalized();
    if (a == Vec3::zero || b == Vec3::zero) return identity();
    const double d =
        static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y + static_cast<double>(a.z) * b.z;
    if (d < -0.999999) {
        // Opposite directions: any perpendicular axis works; pick one that is not parallel to `a`.
        Vec3 axis = cross(Vec3::right, a);
        if (axis.length() < 1e-3f) axis = cross(Vec3::up, a);
        const Vec3 n = axis.normalized();
        return {n.x, n.y, n.z, 0.0f};
    }
    // Half-way quaternion trick: (cross, 1 + dot) normalised is the rotation by the angle between a and b.
    const double cx = static_cast<double>(a.y) * b.z - static_cast<double>(a.z) * b.y;
    const double cy = static_cast<double>(a.z) * b.x - static_cast<double>(a.x) * b.z;
    const double cz = static_cast<double>(a.x) * b.y - static_cast<double>(a.y) * b.x;
    const double cw = 1.0 + d;
    const double n = std::sqrt(cx * cx + cy * cy + cz * cz + cw * cw);
    return {static_cast<float>(cx / n), static_cast<float>(cy / n), static_cast<float>(cz / n),
            static_cast<float>(cw / n)};
}

float angle(Quat a, Quat b) {
    const Quat d = a.inverse() * b;
    const float v = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return 2.0f * std::atan2(v, std::fabs(d.w)) * kRad2Deg;
}

Quat slerpUnclamped(Quat a, Quat b, float t) {
    double d = dot(a, b);
    // q and -q are the same rotation; flipping b keeps the path on the shorter arc.
    if (d < 0.0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    double wa, wb;
    if (d > 0.9995) {
        // Nearly equal: sin(theta) is tiny, so the linear blend is both safe and indistinguishable.
        wa = 1.0 - t;
        wb = t;
    } else {
        const double theta = std::acos(d);
        const double s = std::sin(theta);
        wa = std::sin((1.0 - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    return Quat{static_cast<float>(wa * a.x + wb * b.x), static_cast<float>(wa * a.y + wb * b.y),
                static_cast<float>(wa * a.z + wb * b.z), static_cast<float>(wa * a.w + wb * b.w)}
        .normalized();
}

Quat slerp(Quat a, Quat b, float t) {
    return slerpUnclamped(a, b, clamp01(t));
}

Quat lerp(Quat a, Quat b, float t) {
    t = clamp01(t);
    if (dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .normalized();
}

Quat rotateTowards(Quat from, Quat to, float maxDegrees) {
    const float total = angle(from, to);
    if (total == 0.0f || maxDegrees >= total) return to;
    if (maxDegrees <= 0.0f) return from;
    return slerpUnclamped(from, to, maxDegrees / total);
}

}  // namespace engine
