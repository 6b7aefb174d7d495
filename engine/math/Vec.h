// Vec.h -- 2-D and 3-D float vectors in the engine's left-handed frame (+X right, +Y up, +Z forward).
#pragma once

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    static const Vec2 zero, one, up, down, right, left;

    constexpr float sqrLength() const { return x * x + y * y; }
    float length() const { return std::sqrt(sqrLength()); }
    // Near-zero vectors stay zero rather than blowing up into NaN or huge values.
    Vec2 normalized() const;

    constexpr float& operator[](int i) { return i == 0 ? x : y; }
    constexpr float operator[](int i) const { return i == 0 ? x : y; }

    constexpr Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr Vec2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }
};

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    static const Vec3 zero, one, up, down, forward, back, right, left;

    constexpr float sqrLength() const { return x * x + y * y + z * z; }
    float length() const { return std::sqrt(sqrLength()); }
    // Near-zero vectors stay zero rather than blowing up into NaN or huge values.
    Vec3 normalized() const;

    constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    constexpr Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vec3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr Vec3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
};

inline constexpr Vec2 Vec2::zero{0.0f, 0.0f};
inline constexpr Vec2 Vec2::one{1.0f, 1.0f};
inline constexpr Vec2 Vec2::up{0.0f, 1.0f};
inline constexpr Vec2 Vec2::down{0.0f, -1.0f};
inline constexpr Vec2 Vec2::right{1.0f, 0.0f};
inline constexpr Vec2 Vec2::left{-1.0f, 0.0f};

inline constexpr Vec3 Vec3::zero{0.0f, 0.0f, 0.0f};
inline constexpr Vec3 Vec3::one{1.0f, 1.0f, 1.0f};
inline constexpr Vec3 Vec3::up{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 Vec3::down{0.0f, -1.0f, 0.0f};
inline constexpr Vec3 Vec3::forward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 Vec3::back{0.0f, 0.0f, -1.0f};
inline constexpr Vec3 Vec3::right{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 Vec3::left{-1.0f, 0.0f, 0.0f};

// ---- Vec2 ----

constexpr Vec2 operator+(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
constexpr Vec2 operator-(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
constexpr Vec2 operator-(Vec2 a) {
    return {-a.x, -a.y};
}
constexpr Vec2 operator*(Vec2 a, float s) {
    return {a.x * s, a.y * s};
}
constexpr Vec2 operator*(float s, Vec2 a) {
    return {a.x * s, a.y * s};
}
constexpr Vec2 operator/(Vec2 a, float s) {
    return {a.x / s, a.y / s};
}
constexpr bool operator==(Vec2 a, Vec2 b) {
    return a.x == b.x && a.y == b.y;
}
constexpr bool operator!=(Vec2 a, Vec2 b) {
    return !(a == b);
}

constexpr Vec2 scale(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}
constexpr float dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
// z of the 3-D cross product: positive when b is counter-clockwise from a.
constexpr float cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
inline float distance(Vec2 a, Vec2 b) {
    return (a - b).length();
}
constexpr Vec2 lerpUnclamped(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * t;
}
constexpr Vec2 lerp(Vec2 a, Vec2 b, float t) {
    return lerpUnclamped(a, b, clamp01(t));
}
constexpr Vec2 min(Vec2 a, Vec2 b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
}
constexpr Vec2 max(Vec2 a, Vec2 b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y};
}

inline Vec2 Vec2::normalized() const {
    const float len = length();
    return len > kEpsilon ? *this / len : Vec2::zero;
}

inline Vec2 moveTowards(Vec2 current, Vec2 target, float maxDistance) {
    const Vec2 d = target - current;
    const float len = d.length();
    if (len <= maxDistance || len == 0.0f) return target;
    return current + d * (maxDistance / len);
}

// Unsigned angle in degrees, 0..180; atan2 keeps it accurate near 0 and 180 where acos is not.
inline float angle(Vec2 a, Vec2 b) {
    if (a.sqrLength() < kEpsilon * kEpsilon || b.sqrLength() < kEpsilon * kEpsilon) return 0.0f;
    return std::atan2(std::fabs(cross(a, b)), dot(a, b)) * kRad2Deg;
}

// Positive when b is counter-clockwise from a (right -> up is +90).
inline float signedAngle(Vec2 a, Vec2 b) {
    return angle(a, b) * sign(cross(a, b));
}

inline Vec2 reflect(Vec2 direction, Vec2 normal) {
    return direction - normal * (2.0f * dot(normal, direction));
}

inline Vec2 clampLength(Vec2 v, float maxLength) {
    const float sq = v.sqrLength();
    if (sq <= maxLength * maxLength) return v;
    return v * (maxLength / std::sqrt(sq));
}

// ---- Vec3 ----

constexpr Vec3 operator+(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vec3 operator-(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vec3 operator-(Vec3 a) {
    return {-a.x, -a.y, -a.z};
}
constexpr Vec3 operator*(Vec3 a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}
constexpr Vec3 operator*(float s, Vec3 a) {
    return {a.x * s, a.y * s, a.z * s};
}
constexpr Vec3 operator/(Vec3 a, float s) {
    return {a.x / s, a.y / s, a.z / s};
}
constexpr bool operator==(Vec3 a, Vec3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
constexpr bool operator!=(Vec3 a, Vec3 b) {
    return !(a == b);
}

constexpr Vec3 scale(Vec3 a, Vec3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
constexpr float dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The usual component formula. Read with the left-hand rule in this frame: cross(right, up) == forward,
// and it agrees with Quat: rotating b by +90 degrees about unit axis a (b perpendicular to a) gives cross(a,
// b).
constexpr Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline float distance(Vec3 a, Vec3 b) {
    return (a - b).length();
}
constexpr Vec3 lerpUnclamped(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}
constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) {
    return lerpUnclamped(a, b, clamp01(t));
}
constexpr Vec3 min(Vec3 a, Vec3 b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
}
constexpr Vec3 max(Vec3 a, Vec3 b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
}

inline Vec3 Vec3::normalized() const {
    const float len = length();
    return len > kEpsilon ? *this / len : Vec3::zero;
}

inline Vec3 moveTowards(Vec3 current, Vec3 target, float maxDistance) {
    const Vec3 d = target - current;
    const float len = d.length();
    if (len <= maxDistance || len == 0.0f) return target;
    return current + d * (maxDistance / len);
}

// Unsigned angle in degrees, 0..180; atan2 keeps it accurate near 0 and 180 where acos is not.
inline float angle(Vec3 a, Vec3 b) {
    if (a.sqrLength() < kEpsilon * kEpsilon || b.sqrLength() < kEpsilon * kEpsilon) return 0.0f;
    return std::atan2(cross(a, b).length(), dot(a, b)) * kRad2Deg;
}

// Positive when turning from a to b is a positive rotation about `axis` (forward -> right about up is +90),
// i.e. the same sign Quat::angleAxis uses.
inline float signedAngle(Vec3 a, Vec3 b, Vec3 axis) {
    return angle(a, b) * sign(dot(axis, cross(a, b)));
}

// Component of v along onNormal (which need not be unit length); zero for a zero normal.
inline Vec3 project(Vec3 v, Vec3 onNormal) {
    const float sq = dot(onNormal, onNormal);
    if (sq < kEpsilon * kEpsilon) return Vec3::zero;
    return onNormal * (dot(v, onNormal) / sq);
}

inline Vec3 projectOnPlane(Vec3 v, Vec3 planeNormal) {
    return v - project(v, planeNormal);
}

// Mirror of direction off a surface; normal is expected to be unit length.
inline Vec3 reflect(Vec3 direction, Vec3 normal) {
    return direction - normal * (2.0f * dot(normal, direction));
}

inline Vec3 clampLength(Vec3 v, float maxLength) {
    const float sq = v.sqrLength();
    if (sq <= maxLength * maxLength) return v;
    return v * (maxLength / std::sqrt(sq));
}

}  // namespace engine
