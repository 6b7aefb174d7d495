// PhysicsQueryTest.cpp -- ray casts, sphere casts and overlaps: masks, triggers, closest hits, run-time layers.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "tests/engine/physics/PhysicsTestSupport.h"

namespace {

using engine::QueryTriggers;
using engine::Vec3;
using physics_test::PhysicsFixture;

// Builds small levels with the fixture's helpers and asks the physics world questions whose
// answers follow from the geometry. The box and sphere helpers sync transforms before they return,
// so a query may follow at once. Moves, scaling and size edits made afterwards are followed by a
// step or syncTransforms before the next query, while layer changes and switching off or on are
// checked without either. Expected distances run to the near surface, not to the centre.
constexpr std::uint32_t kAll = engine::kAllLayers;
// Has every bit set but bit 24, so the Glass box drops out of a query while the default layer
// stays in.
constexpr std::uint32_t kNot24 = ~engine::layerBit(24);

// Floor at y = 0; along +X: a trigger at x = 3, a wall on layer 24 at x = 6, a plain wall at x = 9.
class RaycastTest : public PhysicsFixture {
protected:
    // The base SetUp runs first because it clears the shared contact log and sets the fixed time
    // step before the level is built.
    void SetUp() override {
        PhysicsFixture::SetUp();
        floor();
        box("Zone", {3, 1, 0}, {1, 2, 1}, 0, true);
        box("Glass", {6, 1, 0}, {1, 2, 1}, 24);
        box("Wall", {9, 1, 0}, {1, 2, 1});
    }
};

// One row of the ray table. When expected is empty the row is a miss and distance is not looked
// at.
struct RayCase {
    const char* label;
    Vec3 origin, direction;
    float maxDistance;
    std::uint32_t mask;
    QueryTriggers triggers;
    const char* expected;  // "" for no hit
    float distance;
};

TEST_F(RaycastTest, HitsOrMissesByMaskTriggerAndRange) {
    // Each box is 1 m wide along X, so its near face lies 0.5 m before its centre: Zone at 2.5,
    // Glass at 5.5, Wall at 8.5. That is why a range of 5 misses Glass, and a ray at y = 3 clears
    // the boxes, whose tops are at y = 2.
    const RayCase cases[] = {
        {"down onto the floor", {0, 5, 0}, {0, -1, 0}, 100, kAll, QueryTriggers::Ignore, "Floor", 5},
        {"trigger ignored", {0, 1, 0}, {1, 0, 0}, 100, kAll, QueryTriggers::Ignore, "Glass", 5.5f},
        {"trigger hit", {0, 1, 0}, {1, 0, 0}, 100, kAll, QueryTriggers::Collide, "Zone", 2.5f},
        {"global setting hits triggers", {0, 1, 0}, {1, 0, 0}, 100, kAll, QueryTriggers::UseGlobal, "Zone", 2.5f},
        {"layer 24 masked out", {0, 1, 0}, {1, 0, 0}, 100, kNot24, QueryTriggers::Ignore, "Wall", 8.5f},
        {"only layer 24", {0, 1, 0}, {1, 0, 0}, 100, engine::layerBit(24), QueryTriggers::Collide, "Glass", 5.5f},
        {"too short", {0, 1, 0}, {1, 0, 0}, 5, kAll, QueryTriggers::Ignore, "", 0},
        {"pointing away", {0, 1, 0}, {-1, 0, 0}, 100, kAll, QueryTriggers::Ignore, "", 0},
        {"over everything", {0, 3, 0}, {1, 0, 0}, 100, kAll, QueryTriggers::Collide, "", 0},
        {"empty mask", {0, 5, 0}, {0, -1, 0}, 100, 0, QueryTriggers::Collide, "", 0},
        {"unnormalised direction", {0, 1, 0}, {4, 0, 0}, 100, kAll, QueryTriggers::Ignore, "Glass", 5.5f},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.label);
        const auto hit = physics.raycast(c.origin, c.direction, c.maxDistance, c.mask, c.triggers);
        // A miss row ends here, since the checks below read through the hit.
        if (std::string(c.expected).empty()) {
            EXPECT_FALSE(hit.has_value()) << (hit ? hit->gameObject->name() : "");
            continue;
        }
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->gameObject->name(), c.expected);
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
        // Rebuilds the hit point from the normalised direction. For the row with direction (4, 0,
        // 0) the distance must still come out as 5.5 m and not as a multiple of the vector's
        // length.
        EXPECT_NEAR((hit->point - (c.origin + c.direction.normalized() * c.distance)).length(), 0, 1e-3f);
        // The level has no Rigidbody, so a hit on a plain collider must report none.
        EXPECT_EQ(hit->rigidbody, nullptr);
    }
}

TEST_F(RaycastTest, NormalFacesTheRay) {
    const auto down = physics.raycast({0, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(down);
    EXPECT_NEAR(down->normal.y, 1, 1e-4f);
    // With layer 24 masked and triggers ignored the ray reaches the Wall, whose near face looks
    // back along -X.
    const auto side = physics.raycast({0, 1, 0}, {1, 0, 0}, 100, kNot24, QueryTriggers::Ignore);
    ASSERT_TRUE(side);
    EXPECT_NEAR(side->normal.x, -1, 1e-4f);
}

TEST_F(RaycastTest, RaycastAllListsEachColliderOnceNearestFirst) {
    std::vector<engine::RaycastHit> hits;
    // The ray runs at y = 1, above the floor's top at y = 0, so the three boxes are the whole
    // list.
    EXPECT_EQ(physics.raycastAll({0, 1, 0}, {1, 0, 0}, 100, hits, kAll, QueryTriggers::Collide), 3);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject->name(), "Zone");
    EXPECT_EQ(hits[1].gameObject->name(), "Glass");
    EXPECT_EQ(hits[2].gameObject->name(), "Wall");
    // Reuses the filled vector on purpose: finding Wall at index 0 shows that the earlier three
    // results were replaced, not appended to.
    EXPECT_EQ(physics.raycastAll({0, 1, 0}, {1, 0, 0}, 100, hits, kNot24, QueryTriggers::Ignore), 1);
    EXPECT_EQ(hits[0].gameObject->name(), "Wall");
}

TEST_F(RaycastTest, LayerChangesAtRunTimeAreSeenByTheNextQuery) {
    engine::GameObject* wall = world.findPath("Wall");
    ASSERT_NE(wall, nullptr);
    // Shoots back from x = 12 and leaves out layer 24 and triggers, so the Wall is the one thing
    // this ray can meet. Once the Wall moves to layer 24 the answer must be a miss.
    auto ray = [&] { return physics.raycast({12, 1, 0}, {-1, 0, 0}, 100, kNot24, QueryTriggers::Ignore); };
    ASSERT_TRUE(ray());
    EXPECT_EQ(ray()->gameObject, wall);
    // No step or sync comes between the layer change and the query, so the filter has to be up to
    // date straight away.
    wall->setLayer(24);
    EXPECT_FALSE(ray());
    wall->setLayer(0);
    EXPECT_TRUE(ray());
}

TEST_F(PhysicsFixture, ClosestOfSeveralAlongTheRayWins) {
    // Created far to near so that creation order cannot explain the answer.
    for (int i = 5; i >= 1; --i) box("B" + std::to_string(i), {static_cast<float>(i) * 2, 0, 0}, {1, 1, 1});
    // The boxes sit at x = 2, 4, 6, 8 and 10 and are 1 m wide, so the nearest face is at 2 - 0.5 =
    // 1.5. The ray from x = 20 then meets the same row from its other end.
    const auto hit = physics.raycast({0, 0, 0}, {1, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name(), "B1");
    EXPECT_NEAR(hit->distance, 1.5f, 1e-3f);
    const auto back = physics.raycast({20, 0, 0}, {-1, 0, 0});
    ASSERT_TRUE(back);
    EXPECT_EQ(back->gameObject->name(), "B5");
}

TEST_F(PhysicsFixture, RaysMeetRotatedScaledShapesAndIgnoreOnesTheyStartIn) {
    // Turned 45 degrees about Y, the 2 m cube points an edge at the origin. Half its diagonal is
    // sqrt(2), so that edge is at 5 - 1.414 = 3.586. A ray 0.5 m to the side meets a face sloping
    // away at 45 degrees and travels 0.5 m further.
    auto* diamond = box("Diamond", {0, 0, 5}, {2, 2, 2});
    diamond->gameObject()->setEulerAngles({0, 45, 0});
    // Radius 0.5 under a scale of 2 gives a 1 m ball, so its near side is 4 m from the origin.
    auto* ball = sphere("Ball", {0, 0, -5}, 0.5f);
    ball->gameObject()->setLocalScale({2, 2, 2});
    box("Back", {0, 0, 12}, {4, 4, 1});
    // The turn and the scale were set after the helpers had synced, so the shapes need another
    // sync before the first ray.
    physics.syncTransforms();
    struct Case {
        Vec3 origin, direction;
        const char* expected;
        float distance;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 1}, "Diamond", 5 - std::sqrt(2.0f)},
        {{0, 0, 0}, {0, 0, -1}, "Ball", 4},
        {{0, 0, 5}, {0, 0, 1}, "Back", 6.5f},     // starts inside the diamond
        {{0, 0, -5}, {0, 0, -1}, "", 0},          // starts inside the ball
        {{0.5f, 0, 0}, {0, 0, 1}, "Diamond", 5 - std::sqrt(2.0f) + 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        const auto hit = physics.raycast(c.origin, c.direction);
        if (std::string(c.expected).empty()) {
            EXPECT_FALSE(hit);
            continue;
        }
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->gameObject->name(), c.expected);
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    }
}

TEST_F(PhysicsFixture, SphereCastFindsWhatARayWouldSlipPast) {
    // The post covers z from 0.55 to 1.05. A ray along z = 0 misses it, a sphere of radius 0.6
    // reaches it, and one of radius 0.2 passes by.
    box("Post", {5, 0, 0.8f}, {0.5f, 4, 0.5f});
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {1, 0, 0}, 20));
    const auto hit = physics.sphereCast({0, 0, 0}, 0.6f, {1, 0, 0}, 20);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name(), "Post");
    // The cast reports how far the sphere's centre travelled. It touches the post's near edge at
    // about 4.75 - sqrt(0.6 * 0.6 - 0.55 * 0.55) = 4.51, which lies inside these loose bounds.
    EXPECT_GT(hit->distance, 3.5f);
    EXPECT_LT(hit->distance, 5.0f);
    EXPECT_FALSE(physics.sphereCast({0, 0, 0}, 0.2f, {1, 0, 0}, 20));
}

TEST_F(PhysicsFixture, OverlapSphereCountsByRadiusMaskAndTriggers) {
    sphere("A", {1, 0, 0}, 0.5f);
    sphere("B", {3, 0, 0}, 0.5f, 24);
    sphere("T", {0, 0, 3}, 0.5f, 0, true);
    box("C", {-4, 0, 0}, {2, 2, 2});
    // Nearest surfaces from the origin are A at 0.5, B and T at 2.5, and C at 3. Radius 2.6
    // therefore finds A, B and T. Ignoring triggers drops T, and masking layer 24 drops B as well.
    struct Case {
        float radius;
        std::uint32_t mask;
        QueryTriggers triggers;
        int count;
    } cases[] = {
        {0.4f, kAll, QueryTriggers::Collide, 0},  {0.6f, kAll, QueryTriggers::Collide, 1},
        {2.6f, kAll, QueryTriggers::Collide, 3},  {2.6f, kAll, QueryTriggers::Ignore, 2},
        {2.6f, kNot24, QueryTriggers::Ignore, 1}, {3.1f, kAll, QueryTriggers::Ignore, 3},
        {3.1f, kAll, QueryTriggers::Collide, 4},  {3.1f, 0, QueryTriggers::Collide, 0},
    };
    std::vector<engine::Collider*> found;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "radius " << c.radius << " mask " << c.mask);
        EXPECT_EQ(physics.overlapSphere({0, 0, 0}, c.radius, found, c.mask, c.triggers), c.count);
        // The vector is shared by the rows, so its size must match the new count even when the row
        // before found more.
        EXPECT_EQ(static_cast<int>(found.size()), c.count);
    }
    // The buffer form never writes past its end.
    engine::Collider* two[2] = {nullptr, nullptr};
    // Four colliders lie within 10 m but the span has two slots, so the count returned is what was
    // written, not what was in reach.
    EXPECT_EQ(physics.overlapSphere({0, 0, 0}, 10, std::span<engine::Collider*>(two), kAll, QueryTriggers::Collide), 2);
    EXPECT_NE(two[0], two[1]);
    EXPECT_TRUE(physics.checkSphere({1, 0, 0}, 0.1f));
    EXPECT_FALSE(physics.checkSphere({1, 5, 0}, 0.1f));
    // The box C ends at x = -3. A capsule axis at x = -2.5 is 0.5 m away and within the 0.6
    // radius; at x = -2 the gap is 1 m.
    EXPECT_TRUE(physics.checkCapsule({-2.5f, 5, 0}, {-2.5f, -5, 0}, 0.6f));
    EXPECT_FALSE(physics.checkCapsule({-2, 5, 0}, {-2, -5, 0}, 0.6f));
}

TEST_F(PhysicsFixture, OverlapIntoAReusedVectorDoesNotReallocate) {
    for (int i = 0; i < 8; ++i) sphere("S" + std::to_string(i), {static_cast<float>(i), 0, 0}, 0.4f);
    std::vector<engine::Collider*> found;
    found.reserve(16);
    const auto* data = found.data();
    // A sphere counts when its centre is within 2.0 + 0.4 = 2.4 m of x = 3.5. That takes in 2, 3,
    // 4 and 5 and leaves out 1 and 6, which are 2.5 m away.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(physics.overlapSphere({3.5f, 0, 0}, 2.0f, found), 4);
    // An unchanged data pointer shows that the five queries kept using the reserved storage.
    EXPECT_EQ(found.data(), data);
}

TEST_F(PhysicsFixture, SwitchedOffCollidersLeaveQueriesAndComeBack) {
    auto* b = box("Crate", {0, 0, 5}, {1, 1, 1});
    EXPECT_TRUE(physics.raycast({0, 0, 0}, {0, 0, 1}));
    // Both switches, on the object and on the collider, must act on the very next ray, with no
    // step in between.
    b->gameObject()->setActive(false);
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, 1}));
    b->gameObject()->setActive(true);
    EXPECT_TRUE(physics.raycast({0, 0, 0}, {0, 0, 1}));
    b->setEnabled(false);
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, 1}));
    // Enabled again before the object is destroyed, so that the last miss is due to the removal
    // and not to the switched-off collider.
    b->setEnabled(true);
    world.destroy(b->gameObject());
    frames(1);
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, 1}));
}

TEST_F(PhysicsFixture, StaticCollidersFollowMovesScaleAndEditsAtTheNextStep) {
    auto* b = box("Door", {0, 0, 5}, {1, 1, 1});
    b->gameObject()->setPosition({0, 0, 8});
    frames(1);
    auto hit = physics.raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    // The near face is the centre minus half the scaled depth: 8 - 0.5 = 7.5 here, 8 - 2 = 6 once
    // Z is scaled by 4, and 8 - 1 = 7 when the size becomes 0.5 under that same scale.
    EXPECT_NEAR(hit->distance, 7.5f, 1e-3f);
    b->gameObject()->setLocalScale({1, 1, 4});
    frames(1);
    hit = physics.raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 6.0f, 1e-3f);
    b->size = {1, 1, 0.5f};
    physics.syncTransforms();
    hit = physics.raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 7.0f, 1e-3f);
}

TEST_F(PhysicsFixture, ObjectsFlaggedStaticAreOnlyResyncedOnRequest) {
    auto* b = box("Rock", {0, 0, 5}, {1, 1, 1});
    b->gameObject()->setStatic(true);
    b->gameObject()->setPosition({0, 0, 8});
    frames(1);
    // After a plain step the shape is still at z = 5, giving 4.5. Only the explicit sync below
    // moves it to z = 8, giving 7.5.
    EXPECT_NEAR(physics.raycast({0, 0, 0}, {0, 0, 1})->distance, 4.5f, 1e-3f);
    physics.syncTransforms();
    EXPECT_NEAR(physics.raycast({0, 0, 0}, {0, 0, 1})->distance, 7.5f, 1e-3f);
}

TEST_F(PhysicsFixture, MeshAndCapsuleCollidersAreHit) {
    // One upward-facing quad, 4 x 4, at y = 1.
    auto* o = object("Ramp", {0, 1, 0});
    auto* mesh = o->addComponent<engine::MeshCollider>();
    // Two triangles share the diagonal from (-2, -2) to (2, 2). The ray at x = 1, z = 1 comes down
    // exactly on that shared edge, so it must not slip between them.
    mesh->setMesh({{-2, 0, -2}, {2, 0, -2}, {2, 0, 2}, {-2, 0, 2}}, {0, 1, 2, 0, 2, 3});
    auto* cap = object("Pillar", {10, 0, 0})->addComponent<engine::CapsuleCollider>();
    cap->direction = 1;
    cap->radius = 0.5f;
    // The height includes the round caps: 4 m puts the top at y = 2, so a ray from y = 5 travels 3
    // m.
    cap->height = 4;
    physics.syncTransforms();
    auto hit = physics.raycast({1, 5, 1}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, mesh);
    EXPECT_NEAR(hit->distance, 4, 1e-3f);
    EXPECT_NEAR(hit->normal.y, 1, 1e-3f);
    hit = physics.raycast({10, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, cap);
    EXPECT_NEAR(hit->distance, 3, 1e-3f);
}

TEST_F(PhysicsFixture, BodyChildCollidersReportTheirOwnColliderAndTheBody) {
    auto* car = object("Car", {0, 0, 5});
    auto* body = car->addComponent<engine::Rigidbody>();
    body->useGravity = false;
    car->addComponent<engine::BoxCollider>();
    auto* door = object("Door", {2, 0, 5}, 0, car);
    auto* doorBox = door->addComponent<engine::BoxCollider>();
    physics.syncTransforms();
    auto hit = physics.raycast({2, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    // The hit names the child's collider and object, while the rigidbody is the one on the parent
    // that the child belongs to.
    EXPECT_EQ(hit->collider, doorBox);
    EXPECT_EQ(hit->gameObject, door);
    EXPECT_EQ(hit->rigidbody, body);
    // A child moved to another layer is filtered on its own.
    door->setLayer(24);
    EXPECT_FALSE(physics.raycast({2, 0, 0}, {0, 0, 1}, 100, kNot24));
    EXPECT_TRUE(physics.raycast({0, 0, 0}, {0, 0, 1}, 100, kNot24));
    // The recursive call moves the car's own box to layer 24 too, so the ray that still hit the
    // car a moment ago now misses.
    car->setLayerRecursively(24);
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, 1}, 100, kNot24));
}

}  // namespace
