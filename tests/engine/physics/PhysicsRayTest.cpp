// PhysicsRayTest.cpp -- the physics world's own ray answers for boxes, spheres and capsules held against
// Bullet's general ray test, shape by shape.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/PhysicsInternal.h"

namespace {

// Fires the same rays through Bullet's rayTest and through engine::fastRayTest and requires
// matching answers. Each table row is turned into a Bullet shape and placed alone in a bare
// collision world. The test then aims rays from 14 directions at and beside it, and compares hit
// or miss first, then distance, then normal. No stepping is involved, so the world only has to
// hold the object with up-to-date bounds.
enum class Shape { Box, Sphere, CapsuleY, CapsuleX, CapsuleZ };

// How size is read depends on the shape: a box uses all three half extents, a sphere only x as its
// radius, and a capsule x as radius and y as half the length between its cap centres.
struct RayShapeCase {
    const char* label;
    Shape shape;
    btVector3 size;  // half extents; radius and half height for capsules in x and y
    btVector3 position;
    btQuaternion rotation;
};

std::unique_ptr<btCollisionShape> makeShape(const RayShapeCase& c) {
    switch (c.shape) {
        case Shape::Box: return std::make_unique<btBoxShape>(c.size);
        case Shape::Sphere: return std::make_unique<btSphereShape>(c.size.x());
        // Bullet takes the capsule's height without the caps, so the half height is doubled.
        // Radius 0.4 with half height 0.5 gives a 1 m middle part and 1.8 m overall.
        case Shape::CapsuleY: return std::make_unique<btCapsuleShape>(c.size.x(), 2 * c.size.y());
        case Shape::CapsuleX: return std::make_unique<btCapsuleShapeX>(c.size.x(), 2 * c.size.y());
        case Shape::CapsuleZ: return std::make_unique<btCapsuleShapeZ>(c.size.x(), 2 * c.size.y());
    }
    // Reached only by a value outside the enumerators, since the cases above all return.
    return nullptr;
}

// Where two faces of a box meet (within a few centimetres), normals are a matter of rounding.
bool nearBoxEdge(const RayShapeCase& c, const btVector3& worldPoint) {
    // Works in the box's own frame, where its faces lie at plus or minus size on each axis,
    // however the box is turned.
    const btVector3 local = btTransform(c.rotation, c.position).invXform(worldPoint);
    int onFaces = 0;
    // Counts the axes on which the point is within 0.05 of a face. On the unit cube, (1, 0.97,
    // 0.2) counts for x and y and so is near an edge, while (1, 0.5, 0.2) counts once and is not.
    for (int axis = 0; axis < 3; ++axis) onFaces += std::fabs(std::fabs(local[axis]) - c.size[axis]) < 0.05 ? 1 : 0;
    return onFaces >= 2;
}

class RayAgainstBullet : public ::testing::TestWithParam<RayShapeCase> {
protected:
    void SetUp() override {
        shape = makeShape(GetParam());
        // Bullet keeps a plain pointer here; the fixture's unique_ptr remains the owner and must
        // outlive the object's use in the world.
        object.setCollisionShape(shape.get());
        // Placed before it is added, because Bullet computes the bounds it enters in the
        // broadphase from the transform at that moment.
        object.setWorldTransform(btTransform(GetParam().rotation, GetParam().position));
        world.addCollisionObject(&object);
        world.updateAabbs();
    }
    // The object is declared after the world and so is destroyed before it. It has to be taken out
    // first, or the world's destructor would walk over a dead object.
    void TearDown() override { world.removeCollisionObject(&object); }

    // Order matters: the world holds pointers to the dispatcher, broadphase and configuration, so
    // they are declared before it and destroyed after it.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    std::unique_ptr<btCollisionShape> shape;
    btCollisionObject object;
};

TEST_P(RayAgainstBullet, HitsMissesDistancesAndNormalsAgree) {
    const RayShapeCase& c = GetParam();
    const btVector3 centre = c.position;
    const btScalar reach = c.size.length();
    // From six sides and eight corners, toward points well inside the shape and well beside it (no grazing
    // rays: there the two answers may differ by a rounding and both be right).
    std::vector<btVector3> origins;
    for (int axis = 0; axis < 3; ++axis)
        for (const btScalar sign : {btScalar(-1), btScalar(1)}) {
            btVector3 o(0, 0, 0);
            o[axis] = sign;
            origins.push_back(o);
        }
    // The three low bits of the counter choose the signs, so corner 5 gives (1, -0.7, 0.4). The
    // unequal lengths keep these directions off the cube's own diagonals.
    for (int corner = 0; corner < 8; ++corner)
        origins.emplace_back(corner & 1 ? 1 : -1, corner & 2 ? 0.7 : -0.7, corner & 4 ? 0.4 : -0.4);
    int hits = 0, compared = 0;
    for (const btVector3& dir : origins) {
        // Starts well outside the shape: for the unit cube reach is 1.73, so the ray begins 7.93
        // from the centre.
        const btVector3 from = centre + dir.normalized() * (reach * 4 + 1);
        for (const btScalar aim : {btScalar(0), btScalar(0.3), btScalar(-0.3), btScalar(3), btScalar(-3)}) {
            // The fixed skewed vector is parallel to none of the 14 directions, so the cross
            // product has a length and can be normalised.
            const btVector3 side = dir.cross(btVector3(0.3, 1, 0.2)).normalized();
            const btVector3 target = centre + side * (aim * reach);
            // Doubling the offset puts the target at fraction 0.5 and lets the ray run on past the
            // shape.
            const btVector3 to = from + (target - from) * 2;
            btCollisionWorld::ClosestRayResultCallback bullet(from, to);
            world.rayTest(from, to, bullet);
            btCollisionWorld::ClosestRayResultCallback ours(from, to);
            engine::fastRayTest(world, from, to, ours);
            const std::string where = std::string(c.label) + " ray from (" + std::to_string(from.x()) + ", " +
                                      std::to_string(from.y()) + ", " + std::to_string(from.z()) + ") aim " +
                                      std::to_string(aim);
            ++compared;
            ASSERT_EQ(ours.hasHit(), bullet.hasHit()) << where;
            // Both agree on the miss by now, and a miss has no distance or normal to compare.
            if (!bullet.hasHit()) continue;
            ++hits;
            const btScalar length = (to - from).length();
            const auto text = [](const btVector3& v) {
                return "(" + std::to_string(v.x()) + ", " + std::to_string(v.y()) + ", " + std::to_string(v.z()) + ")";
            };
            const std::string answers = where + ": ours at " + std::to_string(ours.m_closestHitFraction * length) +
                                        " normal " + text(ours.m_hitNormalWorld) + ", Bullet's at " +
                                        std::to_string(bullet.m_closestHitFraction * length) + " normal " +
                                        text(bullet.m_hitNormalWorld);
            // Bullet's general cast stops within about a centimetre of the surface and blends normals where
            // faces meet; ours are exact, so they agree to that tolerance, and on normals away from box edges.
            EXPECT_NEAR(ours.m_closestHitFraction * length, bullet.m_closestHitFraction * length, 0.02) << answers;
            if (c.shape == Shape::Box && nearBoxEdge(c, ours.m_hitPointWorld)) continue;
            // A dot product of 0.95 allows the two normals to differ by about 18 degrees.
            EXPECT_GT(ours.m_hitNormalWorld.normalized().dot(bullet.m_hitNormalWorld.normalized()), 0.95) << answers;
        }
    }
    // Guards against a test that passes because nothing was hit. With 14 * 5 = 70 rays, 70 / 4 is
    // 17, so at least 18 must hit and at least one must miss.
    EXPECT_GT(hits, compared / 4) << "the table aims most rays at the shape";
    EXPECT_LT(hits, compared) << "and some beside it";
}

// A turn of 0.7 radians, about 40 degrees, around a tilted axis, so that a turned box has no face
// square to the world axes.
const btQuaternion kTurned(btVector3(0.3, 1, 0.5).normalized(), 0.7);
const btQuaternion kStraight = btQuaternion::getIdentity();

// The labels become part of the test names, so they must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RayAgainstBullet,
    ::testing::Values(RayShapeCase{"cube", Shape::Box, {1, 1, 1}, {0, 0, 0}, kStraight},
                      RayShapeCase{"slab", Shape::Box, {4, 0.25, 2}, {3, -1, 2}, kStraight},
                      RayShapeCase{"turnedBox", Shape::Box, {1.5, 0.5, 0.8}, {-2, 1, 5}, kTurned},
                      RayShapeCase{"sphere", Shape::Sphere, {0.8, 0, 0}, {1, 2, -3}, kStraight},
                      RayShapeCase{"turnedSphere", Shape::Sphere, {2, 0, 0}, {0, 0, 0}, kTurned},
                      RayShapeCase{"capsule", Shape::CapsuleY, {0.4, 0.5, 0}, {0, 0.9, 0}, kStraight},
                      RayShapeCase{"turnedCapsule", Shape::CapsuleY, {0.5, 1, 0}, {2, 0, 1}, kTurned},
                      RayShapeCase{"capsuleX", Shape::CapsuleX, {0.3, 0.8, 0}, {0, 0, 0}, kStraight},
                      RayShapeCase{"capsuleZ", Shape::CapsuleZ, {0.3, 0.8, 0}, {-1, 0, 2}, kTurned}),
    [](const ::testing::TestParamInfo<RayShapeCase>& i) { return std::string(i.param.label); });

}  // namespace
