// Mathf.h -- scalar helpers for gameplay code: clamping, interpolation, angle wrapping and damping.
#pragma once

#include <climits>
#include <cmath>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
// Lengths and differences below this count as zero (normalising, projecting, degenerate inputs).
inline constexpr float kEpsilon = 1e-5f;

// Unlike std::clamp, a reversed range is not undefined behaviour: the result is then `lo`-biased but defined.
constexpr float clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
constexpr int clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
constexpr float clamp01(float v) {
    return clamp(v, 0.0f, 1.0f);
}

constexpr float lerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
constexpr float lerp(float a, float b, float t) {
    return lerpUnclamped(a, b, clamp01(t));
}

// Where `v` lies between a and b as 0..1; 0 when the range is empty so callers never see NaN.
constexpr float inverseLerp(float a, float b, float v) {
    return a != b ? clamp01((v - a) / (b - a)) : 0.0f;
}

// Steps toward target by at most maxDelta without overshooting; a negative maxDelta moves away.
constexpr float moveTowards(float current, float target, float maxDelta) {
    const float d = target - current;
    if ((d < 0 ? -d : d) <= maxDelta) return target;
    return current + (d < 0 ? -maxDelta : maxDelta);
}

// Follows the engine convention where zero counts as positive, so sign() can be used directly as a factor.
constexpr float sign(float f) {
    return f >= 0.0f ? 1.0f : -1.0f;
}

// Wraps t into [0, length). The final check catches tiny negative inputs that round up to exactly `length`.
inline float repeat(float t, float length) {
    const float r = clamp(t - std::floor(t / length) * length, 0.0f, length);
    return r >= length ? 0.0f : r;
}

// Bounces t between 0 and length.
inline float pingPong(float t, float length) {
    const float r = repeat(t, length * 2.0f);
    return length - std::fabs(r - length);
}

// Shortest signed difference from current to target, in degrees, within [-180, 180].
inline float deltaAngle(float current, float target) {
    float d = repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

// Interpolates along the short way round; the result is not wrapped (350 -> 10 at 0.5 gives 360).
inline float lerpAngle(float a, float b, float t) {
    return a + deltaAngle(a, b) * clamp01(t);
}

inline float moveTowardsAngle(float current, float target, float maxDelta) {
    const float d = deltaAngle(current, target);
    if (-maxDelta < d && d < maxDelta) return target;
    return moveTowards(current, current + d, maxDelta);
}

// Relative tolerance for large values, with an absolute floor so values near zero compare sensibly.
inline bool approximately(float a, float b) {
    const float scale = std::fmax(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) <= std::fmax(1e-6f * scale, kEpsilon);
}

// Saturates instead of overflowing (float-to-int overflow is undefined behaviour); NaN gives 0.
inline int saturateToInt(float f) {
    if (!(f == f)) return 0;
    if (f >= 2147483648.0f) return INT_MAX;
    if (f <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(f);
}

inline int floorToInt(float f) {
    return saturateToInt(std::floor(f));
}

// Halves round to the even neighbour (2.5 -> 2, 3.5 -> 4), as in the engines this API follows; done by hand
// so the result never depends on the floating-point rounding mode.
inline int roundToInt(float f) {
    const float fl = std::floor(f);
    const float frac = f - fl;
    float r = fl;
    if (frac > 0.5f) {
        r = fl + 1.0f;
    } else if (frac == 0.5f) {
        r = std::fmod(fl, 2.0f) == 0.0f ? fl : fl + 1.0f;
    }
    return saturateToInt(r);
}

// Critically damped spring toward target (Game Programming Gems 4, "Critically Damped Ease-In/Ease-Out
// Smoothing"): frame-rate independent and never overshoots. `velocity` is the caller's state between calls.
// smoothTime is roughly the time to reach the target; maxSpeed caps the speed.
inline float smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = std::fmax(1e-4f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Padé-style approximation of exp(-x), accurate enough and cheap.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    const float originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    const float change = clamp(current - target, -maxChange, maxChange);
    target = current - change;

    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;

    // Landing past the original target would be an overshoot: snap to it and stop.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        velocity = 0.0f;
    }
    return output;
}

}  // namespace engine
