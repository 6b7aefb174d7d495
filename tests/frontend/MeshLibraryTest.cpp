// MeshLibraryTest.cpp -- the generated shapes: their sizes, outward normals and one winding for every face.
#include <gtest/gtest.h>

#include <cmath>

#include "frontend/MeshLibrary.h"
#include "frontend/PictureLibrary.h"

namespace fronttest {
namespace {

using engine::MeshType;
using engine::Vec3;

// Checks generated geometry and pictures directly from their raw arrays, with no rendering. The
// list of shapes below feeds the parameterized test one mesh type and its expected size at a time.
// Each mesh is measured over its vertices first, then walked triangle by triangle; the picture
// test stands apart and reads RGBA bytes.
struct Shape {
    MeshType type;
    // Full size along each axis, not half; a flat shape has 0 on its thin axis.
    Vec3 extent;
};

class MeshShapeTest : public ::testing::TestWithParam<Shape> {};

TEST_P(MeshShapeTest, FacesPointOutwardAndShareOneWinding) {
    const Shape shape = GetParam();
    const frontend::MeshData m = frontend::buildMesh(shape.type);
    ASSERT_FALSE(m.indices.empty());
    // The triangle loop reads t + 1 and t + 2, so a leftover index would run past the end.
    ASSERT_EQ(m.indices.size() % 3, 0u);
    // Starts inside out so the first vertex replaces both corners.
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const auto& v : m.vertices) {
        lo = engine::min(lo, v.position);
        hi = engine::max(hi, v.position);
        EXPECT_NEAR(v.normal.length(), 1.0f, 1e-3f);
    }
    EXPECT_NEAR(hi.x - lo.x, shape.extent.x, 1e-3f);
    EXPECT_NEAR(hi.y - lo.y, shape.extent.y, 1e-3f);
    EXPECT_NEAR(hi.z - lo.z, shape.extent.z, 1e-3f);
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        const auto& a = m.vertices[m.indices[t]];
        const auto& b = m.vertices[m.indices[t + 1]];
        const auto& c = m.vertices[m.indices[t + 2]];
        // Left unnormalised because only the sign of its dot products matters.
        const Vec3 n = a.normal + b.normal + c.normal;
        // Closed shapes: normals point away from the centre.
        if (shape.type != MeshType::Plane && shape.type != MeshType::Quad) {
            EXPECT_GE(engine::dot(n, (a.position + b.position + c.position)), 0.0f);
        }
        // Front faces as the cameras see them: the edge cross product points into the surface.
        EXPECT_LT(engine::dot(engine::cross(b.position - a.position, c.position - a.position), n), 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryShape, MeshShapeTest,
                         ::testing::Values(Shape{MeshType::Box, {1, 1, 1}}, Shape{MeshType::Sphere, {1, 1, 1}},
                                           Shape{MeshType::Capsule, {1, 2, 1}}, Shape{MeshType::Cylinder, {1, 2, 1}},
                                           Shape{MeshType::Plane, {10, 0, 10}}, Shape{MeshType::Quad, {1, 1, 0}}));

TEST(PictureLibraryTest, UnknownNamesAreWhiteAndKnownShapesAreGenerated) {
    frontend::PictureLibrary pictures;
    for (const char* name : {"", "no-such-picture", "hud/unknown_icon"}) {
        const frontend::Picture p = pictures.load(name);
        ASSERT_GT(p.width, 0) << name;
        for (std::uint8_t b : p.rgba) ASSERT_EQ(b, 255) << name;
    }
    const frontend::Picture disc = pictures.load("circle");
    // The offsets below depend on this width: the middle pixel's alpha is byte (32 * 64 + 32) * 4
    // + 3 = 8323.
    ASSERT_EQ(disc.width, 64);
    // Opaque in the middle, clear in the corner.
    EXPECT_EQ(disc.rgba[(32 * 64 + 32) * 4 + 3], 255);
    EXPECT_EQ(disc.rgba[3], 0);
}

}  // namespace
}  // namespace fronttest
