// Mat4Test.cpp -- transforms agree with quaternions, inverses invert, camera matrices suit OpenGL.
#include <gtest/gtest.h>

#include "engine/math/Mat4.h"
#include "tests/engine/math/MathExpect.h"

namespace engine {
namespace {

using mathtest::near;

TEST(MathMat4, LayoutIsColumnMajor) {
    const Mat4 t = Mat4::translate(Vec3{1, 2, 3});
    // Translation sits in the last column, i.e. elements 12..14 of the flat array, as OpenGL expects.
    EXPECT_EQ(t.data()[12], 1.0f);
    EXPECT_EQ(t.data()[13], 2.0f);
    EXPECT_EQ(t.data()[14], 3.0f);
    EXPECT_EQ(t(0, 3), 1.0f);
    EXPECT_EQ(Mat4::identity() * t, t);
    EXPECT_EQ(t * Mat4::identity(), t);
    EXPECT_EQ(t.transposed().transposed(), t);
    EXPECT_EQ(t.transposed()(3, 0), 1.0f);
}

struct TrsCase {
    Vec3 position;
    Vec3 euler;
    Vec3 scale;
};

const TrsCase kTrsCases[] = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},         {{1, 2, 3}, {0, 90, 0}, {1, 1, 1}},
    {{-5, 0.5f, 9}, {30, -45, 10}, {2, 3, 4}}, {{0, 10, 0}, {-90, 0, 0}, {0.5f, 0.5f, 0.5f}},
    {{7, -3, 2}, {170, 20, 300}, {1, -1, 2}},
};

TEST(MathMat4, TrsMatchesScaleThenQuaternionThenMove) {
    const Vec3 points[] = {Vec3::zero, Vec3::forward, Vec3{1, -2, 3}, Vec3{-0.5f, 4, 0.25f}};
    for (const TrsCase& c : kTrsCases) {
        SCOPED_TRACE(testing::PrintToString(c.euler));
        const Quat q = Quat::euler(c.euler);
        const Mat4 m = Mat4::trs(c.position, q, c.scale);
        for (const Vec3& p : points) {
            EXPECT_TRUE(near(m.transformPoint(p), c.position + q * scale(c.scale, p), 1e-4f));
            EXPECT_TRUE(near(m.transformVector(p), q * scale(c.scale, p), 1e-4f))
                << "vectors ignore translation";
        }
        EXPECT_TRUE(near(m, Mat4::translate(c.position) * Mat4::rotate(q) * Mat4::scale(c.scale)));
    }
}

TEST(MathMat4, ProductAppliesRightOperandFirst) {
    const Mat4 a = Mat4::trs(Vec3{1, 2, 3}, Quat::euler(10, 20, 30), Vec3{1, 2, 1});
    const Mat4 b = Mat4::trs(Vec3{-4, 0, 2}, Quat::euler(-50, 5, 0), Vec3{3, 1, 1});
    const Vec3 p{0.5f, -1, 2};
    EXPECT_TRUE(near((a * b).transformPoint(p), a.transformPoint(b.transformPoint(p)), 1e-4f));
}

TEST(MathMat4, InverseUndoesTheMatrix) {
    std::vector<Mat4> cases;
    for (const TrsCase& c : kTrsCases) cases.push_back(Mat4::trs(c.position, Quat::euler(c.euler), c.scale));
    cases.push_back(Mat4::perspective(60, 16.0f / 9.0f, 0.1f, 1000));
    cases.push_back(Mat4::ortho(-8, 8, -4.5f, 4.5f, 0.5f, 50));
    cases.push_back(Mat4::lookAt(Vec3{3, 4, -5}, Vec3::zero));
    // A general matrix with a shear and a projective row, not a rigid or scaled transform.
    Mat4 general;
    const float values[16] = {2, 1, 0, 0.1f, -1, 3, 0.5f, 0, 0.25f, 0, 1, -0.2f, 4, -2, 7, 1.5f};
    for (int i = 0; i < 16; ++i) general.m[i] = values[i];
    cases.push_back(general);

    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const std::optional<Mat4> inv = cases[i].tryInverse();
        ASSERT_TRUE(inv.has_value());
        EXPECT_TRUE(near(*inv * cases[i], Mat4::identity(), 1e-4f));
        EXPECT_TRUE(near(cases[i] * *inv, Mat4::identity(), 1e-4f));
        EXPECT_TRUE(near(cases[i].inverse(), *inv, 0.0f));
    }
    EXPECT_NEAR(Mat4::scale(Vec3{2, 3, 4}).determinant(), 24.0f, 1e-5f);
    EXPECT_NEAR(Mat4::rotate(Quat::euler(10, 20, 30)).determinant(), 1.0f, 1e-5f);
}

TEST(MathMat4, SingularMatrixHasNoInverse) {
    const Mat4 flat = Mat4::scale(Vec3{1, 0, 1});
    EXPECT_FALSE(flat.tryInverse().has_value());
    EXPECT_EQ(flat.inverse(), Mat4::zero());
    Mat4 repeatedRows;
    for (int c = 0; c < 4; ++c) repeatedRows(1, c) = repeatedRows(0, c) = static_cast<float>(c + 1);
    EXPECT_FALSE(repeatedRows.tryInverse().has_value());
    EXPECT_EQ(Mat4::zero().determinant(), 0.0f);
}

// Eye at the origin looking down the engine's +Z: the view flips Z so OpenGL sees the scene in front of it.
TEST(MathMat4, ViewMapsEngineForwardToOpenGlMinusZ) {
    const Mat4 v = Mat4::view(Vec3::zero, Quat::identity());
    EXPECT_TRUE(near(v.transformPoint(Vec3{0, 0, 5}), Vec3{0, 0, -5}));
    EXPECT_TRUE(near(v.transformPoint(Vec3{1, 2, 0}), Vec3{1, 2, 0})) << "right stays +x, up stays +y";

    // A camera placed anywhere: what it looks at lands straight ahead at the right distance.
    struct Case {
        Vec3 eye, target;
    };
    const Case cases[] = {{{0, 0, 0}, {0, 0, 10}},
                          {{3, 4, -5}, {0, 0, 0}},
                          {{-2, 1, 7}, {8, 1, 7}},
                          {{0, 5, 0}, {0.1f, -3, 0.2f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.eye));
        const Mat4 view = Mat4::lookAt(c.eye, c.target);
        EXPECT_TRUE(near(view.transformPoint(c.target), Vec3{0, 0, -distance(c.eye, c.target)}, 1e-4f));
        EXPECT_TRUE(near(view.transformPoint(c.eye), Vec3::zero, 1e-4f));
        // The camera's own right and up map onto +x and +y of eye space.
        const Quat rot = Quat::lookRotation(c.target - c.eye);
        EXPECT_TRUE(near(view.transformVector(rot * Vec3::right), Vec3{1, 0, 0}, 1e-4f));
        EXPECT_TRUE(near(view.transformVector(rot * Vec3::up), Vec3{0, 1, 0}, 1e-4f));
    }
}

TEST(MathMat4, PerspectiveProjectsIntoOpenGlClipSpace) {
    const float nearPlane = 0.1f, farPlane = 100.0f;
    const Mat4 proj = Mat4::perspective(90, 2.0f, nearPlane, farPlane);
    const Mat4 viewProj = proj * Mat4::view(Vec3::zero, Quat::identity());
    // Near and far planes straight ahead (engine +Z) land on NDC z = -1 and +1.
    EXPECT_TRUE(near(viewProj.transformPoint(Vec3{0, 0, nearPlane}), Vec3{0, 0, -1}, 1e-4f));
    EXPECT_TRUE(near(viewProj.transformPoint(Vec3{0, 0, farPlane}), Vec3{0, 0, 1}, 1e-3f));
    // With a 90 degree vertical fov, the top edge at distance d is d up; the aspect of 2 makes the side 2d.
    EXPECT_NEAR(viewProj.transformPoint(Vec3{0, 10, 10}).y, 1.0f, 1e-5f);
    EXPECT_NEAR(viewProj.transformPoint(Vec3{20, 0, 10}).x, 1.0f, 1e-5f) << "engine right is screen right";
    EXPECT_NEAR(viewProj.transformPoint(Vec3{-20, 0, 10}).x, -1.0f, 1e-5f);
    // Depth grows with distance.
    EXPECT_LT(viewProj.transformPoint(Vec3{0, 0, 5}).z, viewProj.transformPoint(Vec3{0, 0, 6}).z);
}

TEST(MathMat4, OrthoMapsTheBoxOntoTheCube) {
    const Mat4 o = Mat4::ortho(-4, 4, -2, 2, 1, 11) * Mat4::view(Vec3::zero, Quat::identity());
    EXPECT_TRUE(near(o.transformPoint(Vec3{-4, -2, 1}), Vec3{-1, -1, -1}));
    EXPECT_TRUE(near(o.transformPoint(Vec3{4, 2, 11}), Vec3{1, 1, 1}));
    EXPECT_TRUE(near(o.transformPoint(Vec3{0, 0, 6}), Vec3{0, 0, 0}));
}

}  // namespace
}  // namespace engine
