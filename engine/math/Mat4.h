// Mat4.h -- column-major 4x4 float matrix for transforms and OpenGL camera matrices.
#pragma once

#include <optional>

#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace engine {

// Column-major like OpenGL: element (row, col) lives at m[col * 4 + row], so data() can be handed to
// glUniformMatrix4fv with transpose = GL_FALSE. Matrices act on column vectors: (a * b) applies b first.
//
// Handedness: the engine's world is left-handed with the camera looking down +Z; OpenGL's clip space expects
// a right-handed eye space looking down -Z. view() and lookAt() therefore negate the eye-space Z row after
// the inverse camera transform, and perspective() / ortho() are the standard OpenGL ones (NDC z in [-1, 1]).
// A mirror of one axis flips the frame but not the picture: a point keeps its screen position, so triangles
// keep the on-screen winding they have when seen in the engine's world.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static constexpr Mat4 identity() { return {}; }
    static constexpr Mat4 zero() { return {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}; }
    static constexpr Mat4 translate(Vec3 t) {
        Mat4 r;
        r(0, 3) = t.x;
        r(1, 3) = t.y;
        r(2, 3) = t.z;
        return r;
    }
    static constexpr Mat4 scale(Vec3 s) {
        Mat4 r;
        r(0, 0) = s.x;
        r(1, 1) = s.y;
        r(2, 2) = s.z;
        return r;
    }
    static Mat4 rotate(Quat q);
    // Translation * rotation * scale: scales first, then rotates, then moves.
    static Mat4 trs(Vec3 position, Quat rotation, Vec3 scale);

    // OpenGL projection; fovY in degrees, near and far are positive distances in front of the camera.
    static Mat4 perspective(float fovYDeg, float aspect, float nearPlane, float farPlane);
    static Mat4 ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane);
    // World-to-eye matrix for a camera at `position` facing rotation * forward (see the note on handedness).
    static Mat4 view(Vec3 position, Quat rotation);
    // View matrix of a camera at eye looking at target, with up kept as close to `up` as possible.
    static Mat4 lookAt(Vec3 eye, Vec3 target, Vec3 up = Vec3::up);

    constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }
    constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }
    const float* data() const { return m; }

    // Applies translation and, for projective matrices, the divide by w.
    Vec3 transformPoint(Vec3 p) const;
    // Ignores translation: for directions and offsets.
    Vec3 transformVector(Vec3 v) const;

    Mat4 transposed() const;
    float determinant() const;
    // General inverse (not only rigid transforms); empty when the matrix is singular.
    std::optional<Mat4> tryInverse() const;
    // As tryInverse(), but a singular matrix gives the zero matrix.
    Mat4 inverse() const;
};

Mat4 operator*(const Mat4& a, const Mat4& b);
bool operator==(const Mat4& a, const Mat4& b);
inline bool operator!=(const Mat4& a, const Mat4& b) {
    return !(a == b);
}

}  // namespace engine
