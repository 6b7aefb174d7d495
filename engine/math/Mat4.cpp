// Mat4.cpp -- matrix products, the general inverse and the OpenGL camera matrices.
#include "engine/math/Mat4.h"

#include <cmath>

namespace engine {

// Builds, combines and inverts 4x4 matrices that act on column vectors, with translation in the
// last column, so in a * b the right-hand factor applies first. The camera matrices work as a
// pair: view turns the camera's forward +Z into -Z, and the projections expect visible points
// there. Determinant and inverse share one set of 2x2 minors. Builders that start from a default
// Mat4 write only the cells that differ from the identity.
Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r = Mat4::zero();
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k) s += a(row, k) * b(k, c);
            r(row, c) = s;
        }
    }
    return r;
}

// The comparison is exact, without tolerance, so a matrix holding a NaN is not even equal to
// itself.
bool operator==(const Mat4& a, const Mat4& b) {
    for (int i = 0; i < 16; ++i) {
        if (a.m[i] != b.m[i]) return false;
    }
    return true;
}

Mat4 Mat4::rotate(Quat q) {
    // The formulas below give a pure rotation only for a unit quaternion; any other length would
    // add scale or skew.
    q = q.normalized();
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Mat4 r;
    // A 90 degree turn about Z has z = w = 0.7071, so zz = wz = 0.5 and the first column becomes
    // (0, 1, 0): X turns into Y.
    r(0, 0) = 1.0f - 2.0f * (yy + zz);
    r(0, 1) = 2.0f * (xy - wz);
    r(0, 2) = 2.0f * (xz + wy);
    r(1, 0) = 2.0f * (xy + wz);
    r(1, 1) = 1.0f - 2.0f * (xx + zz);
    r(1, 2) = 2.0f * (yz - wx);
    r(2, 0) = 2.0f * (xz - wy);
    r(2, 1) = 2.0f * (yz + wx);
    r(2, 2) = 1.0f - 2.0f * (xx + yy);
    return r;
}

Mat4 Mat4::trs(Vec3 position, Quat rotation, Vec3 s) {
    Mat4 r = rotate(rotation);
    for (int row = 0; row < 3; ++row) {
        // Scaling the columns equals multiplying by a scale matrix on the right, so scale acts
        // first, along the object's own axes, then rotation, then translation.
        r(row, 0) *= s.x;
        r(row, 1) *= s.y;
        r(row, 2) *= s.z;
    }
    r(0, 3) = position.x;
    r(1, 3) = position.y;
    r(2, 3) = position.z;
    return r;
}

// Depth runs from -1 at the near plane to 1 at the far plane. With planes 1 and 3 the depth cells
// are -2 and -3: z = -1 gives -1 / 1, z = -3 gives 3 / 3. The planes must differ and aspect must
// not be zero.
Mat4 Mat4::perspective(float fovYDeg, float aspect, float nearPlane, float farPlane) {
    const float f = 1.0f / std::tan(fovYDeg * kDeg2Rad * 0.5f);
    Mat4 r = zero();
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    r(2, 2) = (farPlane + nearPlane) / (nearPlane - farPlane);
    r(2, 3) = 2.0f * farPlane * nearPlane / (nearPlane - farPlane);
    // Puts -z into w, so the later divide by w shrinks distant points.
    r(3, 2) = -1.0f;
    return r;
}

// Each axis is scaled and shifted onto -1..1: left 0 and right 10 give 0.2 and -1, so x = 10 lands
// on 1. The bottom row stays that of the identity, so w remains 1 and distance does not shrink
// anything.
Mat4 Mat4::ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane) {
    Mat4 r;
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = -2.0f / (farPlane - nearPlane);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return r;
}

Mat4 Mat4::view(Vec3 position, Quat rotation) {
    // Inverse of the rigid camera transform, then the Z mirror into OpenGL's eye space.
    Mat4 r = rotate(rotation.normalized().inverse()) * translate(-position);
    // Negating the whole row, translation included, sends a point 5 units ahead of the camera to z
    // = -5.
    for (int c = 0; c < 4; ++c) r(2, c) = -r(2, c);
    return r;
}

Mat4 Mat4::lookAt(Vec3 eye, Vec3 target, Vec3 up) {
    // Going through view keeps the Z mirror in one place.
    return view(eye, Quat::lookRotation(target - eye, up));
}

Vec3 Mat4::transformPoint(Vec3 p) const {
    const Mat4& a = *this;
    Vec3 r{a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
           a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
           a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
    const float w = a(3, 0) * p.x + a(3, 1) * p.y + a(3, 2) * p.z + a(3, 3);
    // Affine matrices give w = 1 and skip the divide; a w of 0 has no finite point, so the
    // undivided sum is returned.
    if (w != 1.0f && w != 0.0f) r = r / w;
    return r;
}

// Leaves out the translation column and the divide by w, so directions and offsets turn and scale
// but do not shift.
Vec3 Mat4::transformVector(Vec3 v) const {
    const Mat4& a = *this;
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z, a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

Mat4 Mat4::transposed() const {
    Mat4 r;
    for (int row = 0; row < 4; ++row) {
        for (int c = 0; c < 4; ++c) r(row, c) = (*this)(c, row);
    }
    return r;
}

namespace {

// The 2x2 minors of the top two rows (s) and bottom two rows (c); the determinant and every cofactor are
// built from these, which is much cheaper than twelve 3x3 determinants. Done in double so near-singular but
// valid matrices (e.g. long-range projections) still invert accurately.
struct Minors {
    // The indexes 0 to 5 stand for the column pairs 01, 02, 03, 12, 13 and 23, so s and c entries
    // whose indexes add up to 5 cover complementary columns.
    double s0, s1, s2, s3, s4, s5, c0, c1, c2, c3, c4, c5;
    double det;
};

Minors minors(const Mat4& m) {
    auto a = [&](int row, int col) { return static_cast<double>(m(row, col)); };
    Minors k{};
    k.s0 = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
    k.s1 = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
    k.s2 = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
    k.s3 = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
    k.s4 = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
    k.s5 = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
    k.c5 = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
    k.c4 = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
    k.c3 = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
    k.c2 = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
    k.c1 = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
    k.c0 = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
    // Expands along the top two rows, pairing complementary columns. For a diagonal of 2, 3, 4, 5
    // only s0 * c5 = 6 * 20 = 120 remains.
    k.det = k.s0 * k.c5 - k.s1 * k.c4 + k.s2 * k.c3 + k.s3 * k.c2 - k.s4 * k.c1 + k.s5 * k.c0;
    return k;
}

}  // namespace

float Mat4::determinant() const {
    return static_cast<float>(minors(*this).det);
}

std::optional<Mat4> Mat4::tryInverse() const {
    const Minors k = minors(*this);
    // Only an exact zero or a non-finite determinant is refused here; very small ones go on to the
    // check on each cell.
    if (k.det == 0.0 || !std::isfinite(k.det)) return std::nullopt;
    const double inv = 1.0 / k.det;
    auto a = [&](int row, int col) { return static_cast<double>((*this)(row, col)); };
    double r[4][4];
    // These are cofactors already transposed, so r[row][c] belongs to source cell (c, row). In the
    // diagonal example this cell is 3 * 20 = 60, and 60 / 120 gives 0.5, the inverse of 2.
    r[0][0] = a(1, 1) * k.c5 - a(1, 2) * k.c4 + a(1, 3) * k.c3;
    r[0][1] = -a(0, 1) * k.c5 + a(0, 2) * k.c4 - a(0, 3) * k.c3;
    r[0][2] = a(3, 1) * k.s5 - a(3, 2) * k.s4 + a(3, 3) * k.s3;
    r[0][3] = -a(2, 1) * k.s5 + a(2, 2) * k.s4 - a(2, 3) * k.s3;
    r[1][0] = -a(1, 0) * k.c5 + a(1, 2) * k.c2 - a(1, 3) * k.c1;
    r[1][1] = a(0, 0) * k.c5 - a(0, 2) * k.c2 + a(0, 3) * k.c1;
    r[1][2] = -a(3, 0) * k.s5 + a(3, 2) * k.s2 - a(3, 3) * k.s1;
    r[1][3] = a(2, 0) * k.s5 - a(2, 2) * k.s2 + a(2, 3) * k.s1;
    r[2][0] = a(1, 0) * k.c4 - a(1, 1) * k.c2 + a(1, 3) * k.c0;
    r[2][1] = -a(0, 0) * k.c4 + a(0, 1) * k.c2 - a(0, 3) * k.c0;
    r[2][2] = a(3, 0) * k.s4 - a(3, 1) * k.s2 + a(3, 3) * k.s0;
    r[2][3] = -a(2, 0) * k.s4 + a(2, 1) * k.s2 - a(2, 3) * k.s0;
    r[3][0] = -a(1, 0) * k.c3 + a(1, 1) * k.c1 - a(1, 2) * k.c0;
    r[3][1] = a(0, 0) * k.c3 - a(0, 1) * k.c1 + a(0, 2) * k.c0;
    r[3][2] = -a(3, 0) * k.s3 + a(3, 1) * k.s1 - a(3, 2) * k.s0;
    r[3][3] = a(2, 0) * k.s3 - a(2, 1) * k.s1 + a(2, 2) * k.s0;
    Mat4 out;
    for (int row = 0; row < 4; ++row) {
        for (int c = 0; c < 4; ++c) {
            const double v = r[row][c] * inv;
            // A tiny determinant can make inv or the product overflow, and then the whole inverse
            // is refused.
            if (!std::isfinite(v)) return std::nullopt;
            out(row, c) = static_cast<float>(v);
        }
    }
    return out;
}

Mat4 Mat4::inverse() const {
    // A matrix without an inverse yields all zeros, which transformPoint turns into the origin for
    // finite points; call tryInverse where failure must be noticed.
    return tryInverse().value_or(zero());
}

}  // namespace engine
