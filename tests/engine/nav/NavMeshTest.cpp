// NavMeshTest.cpp -- baking, path/sample/raycast queries and the baked file form of navigation meshes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuilder.h"
#include "tests/engine/nav/NavTestLevels.h"

namespace {

using engine::NavMesh;
using engine::NavMeshBuilder;
using engine::NavPathStatus;
using engine::Vec3;
using namespace navtest;

// Recast rasterises conservatively and drops the cell at a ledge: edges move inward by up to this much more
// than the agent radius at the default cell size.
constexpr float kVoxelSlack = 0.4f;

// Bakes navigation meshes from triangle soups and checks path, sample and ray queries, the agent
// limits, refusal of bad input and the saved file. The wall-and-gap mesh is baked once for the
// suite and handed out as const through mesh(), so the query tests share it without rebaking.
// Tests that need other geometry or settings bake their own. Expected positions near edges allow
// for kVoxelSlack, because a baked edge can lie further in than the agent radius.
class NavMeshTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        const Soup level = wallWithGapAndIsland();
        std::string error;
        // build returns an owning pointer; release hands the mesh to the static raw pointer, which
        // TearDownTestSuite deletes after the last test.
        mesh_ = NavMeshBuilder().build(level.vertices, level.indices, &error).release();
        ASSERT_NE(mesh_, nullptr) << error;
    }
    static void TearDownTestSuite() {
        delete mesh_;
        mesh_ = nullptr;
    }
    static const NavMesh& mesh() { return *mesh_; }
    static NavMesh* mesh_;
};
NavMesh* NavMeshTest::mesh_ = nullptr;

TEST_F(NavMeshTest, PathAroundTheWallGoesThroughTheGap) {
    const Vec3 from{-10, 0, 0}, to{10, 0, 0};
    std::vector<Vec3> corners;
    ASSERT_EQ(mesh().findPath(from, to, corners), NavPathStatus::Complete);
    // Start, end and at least one corner at the wall; two corners would mean a straight line
    // through it.
    ASSERT_GE(corners.size(), 3u);
    EXPECT_LT(engine::distance(corners.front(), from), 0.2f);
    EXPECT_LT(engine::distance(corners.back(), to), 0.2f);
    // The direct line is 20 m, and going round by the gap takes more than 23.
    EXPECT_GT(pathLength(corners), engine::distance(from, to) + 1.0f);
    bool throughGap = false;
    for (const Vec3& c : corners) {
        EXPECT_FALSE(insideWall(c)) << c.x << "," << c.z;
        // The x window is wider than the wall because corners keep off it: 0.5 half thickness, 0.4
        // agent radius and up to 0.4 slack make 1.3, within 1.5.
        if (c.x > -1.5f && c.x < 1.5f && c.z > kGapLo && c.z < kGapHi) throughGap = true;
    }
    EXPECT_TRUE(throughGap);
    // Every leg stays clear of the wall: sample along each segment.
    for (std::size_t i = 1; i < corners.size(); ++i)
        for (float t = 0; t <= 1.0f; t += 0.05f)
            EXPECT_FALSE(insideWall(engine::lerp(corners[i - 1], corners[i], t)));
    EXPECT_TRUE(mesh().isReachable(from, to));
}

TEST_F(NavMeshTest, PathStatusByTarget) {
    struct Case {
        const char* name;
        Vec3 from, to;
        NavPathStatus status;
    };
    const Case cases[] = {
        {"same side, open floor", {-10, 0, -10}, {-5, 0, 10}, NavPathStatus::Complete},
        {"disconnected island", {-10, 0, 0}, {35, 0, 0}, NavPathStatus::Partial},
        {"target far off any mesh", {-10, 0, 0}, {100, 0, 100}, NavPathStatus::Invalid},
        {"start far off any mesh", {0, 50, 0}, {10, 0, 0}, NavPathStatus::Invalid},
        {"start on the island", {35, 0, 0}, {-10, 0, 0}, NavPathStatus::Partial},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with a stale corner, so the Invalid rows prove that findPath empties the list
        // instead of leaving the old content.
        std::vector<Vec3> corners{{1, 2, 3}};
        EXPECT_EQ(mesh().findPath(c.from, c.to, corners), c.status);
        // A partial path does not count as reachable, though the next check shows that it still
        // returns corners.
        EXPECT_EQ(mesh().isReachable(c.from, c.to), c.status == NavPathStatus::Complete);
        EXPECT_EQ(corners.empty(), c.status == NavPathStatus::Invalid);
    }
}

TEST_F(NavMeshTest, PartialPathEndsAtTheEdgeNearestTheTarget) {
    std::vector<Vec3> corners;
    ASSERT_EQ(mesh().findPath({-10, 0, 0}, {35, 0, 0}, corners), NavPathStatus::Partial);
    // The floor ends at x = 20, eroded by the agent radius (give or take the voxels); Detour picks the
    // polygon nearest the target, not necessarily the point of the edge straight across.
    EXPECT_NEAR(corners.back().x, 20.0f - 0.4f, kVoxelSlack);
    EXPECT_NEAR(corners.back().z, 0.0f, 5.0f);
}

TEST_F(NavMeshTest, SamplePositionSnapsToTheMesh) {
    struct Case {
        const char* name;
        Vec3 point;
        float maxDistance;
        std::optional<Vec3> expected;
    };
    // Edge rows aim at the middle of the possible range. The floor edge at 20 less the 0.4 radius
    // is 19.6, and the voxels may take up to 0.4 more, so the answer lies in 19.2 to 19.6: 19.4
    // give or take half the slack. The wall row does the same from 0.5 + 0.4 = 0.9 outwards.
    const Case cases[] = {
        {"above the floor", {5, 1.0f, 5}, 2.0f, Vec3{5, 0, 5}},
        {"below the floor", {-7, -0.5f, 3}, 1.0f, Vec3{-7, 0, 3}},
        {"beside the floor edge", {21, 0, 0}, 2.0f, Vec3{19.6f - kVoxelSlack / 2, 0, 0}},
        {"inside the wall", {0.2f, 0, -5}, 2.0f, Vec3{0.9f + kVoxelSlack / 2, 0, -5}},
        {"too far above", {5, 5, 5}, 2.0f, std::nullopt},
        {"off the level", {25, 0, 0}, 2.0f, std::nullopt},
        {"negative distance", {5, 0, 5}, -1.0f, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Vec3> got = mesh().samplePosition(c.point, c.maxDistance);
        // Fatal, so the lines below do not read an optional that is empty on one side only.
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (!got) continue;
        EXPECT_NEAR(got->x, c.expected->x, kVoxelSlack / 2 + 0.01f);
        EXPECT_NEAR(got->y, c.expected->y, 0.06f);
        EXPECT_NEAR(got->z, c.expected->z, kVoxelSlack / 2 + 0.01f);
        // Snapping must respect the search radius as measured from the asked point, not merely
        // land near the expected one.
        EXPECT_LE(engine::distance(*got, c.point), c.maxDistance + 1e-4f);
    }
}

TEST_F(NavMeshTest, RaycastStopsAtTheWallAndPassesTheGap) {
    const auto blocked = mesh().raycast({-5, 0, 0}, {5, 0, 0});
    ASSERT_TRUE(blocked.has_value());
    EXPECT_NEAR(blocked->position.x, -0.9f - kVoxelSlack / 2, kVoxelSlack / 2 + 0.01f);
    // From x = -5 to the eroded edge at -0.9 is 4.1 m, less up to 0.4 for the voxels: 3.7 to 4.1,
    // checked around the middle.
    EXPECT_NEAR(blocked->distance, 4.1f - kVoxelSlack / 2, kVoxelSlack / 2 + 0.01f);
    // The normal points back towards the start of the ray, here -X.
    EXPECT_LT(blocked->normal.x, -0.9f);
    // z = 7.5 is the middle of the gap, and an empty result means nothing stood in the way.
    EXPECT_FALSE(mesh().raycast({-5, 0, 7.5f}, {5, 0, 7.5f}).has_value());
    // A start off the mesh is reported as a hit at distance 0, so callers do not mistake it for a
    // clear line.
    const auto offMesh = mesh().raycast({100, 0, 100}, {0, 0, 0});
    ASSERT_TRUE(offMesh.has_value());
    EXPECT_EQ(offMesh->distance, 0.0f);
}

// Inside a closed box tall enough to stand in there is floor and headroom, yet nobody can get there.
TEST(NavMeshInteriors, ClosedMeshesAreSolidButCeilingsWithUndersidesAreNot) {
    Soup s;
    s.plane(-10, -10, 10, 10);
    s.box({-6, 0, -6}, {-2, 3, -2});    // a tall crate
    s.box({2, 2.2f, 2}, {6, 2.5f, 6});  // a floating slab: the floor under it stays walkable
    struct Case {
        const char* name;
        bool fill;
        Vec3 point;
        bool found;
    };
    // The first two rows ask for the same point and differ only in the fill setting, so the
    // setting alone decides the result.
    const Case cases[] = {
        {"inside the crate, filled", true, {-4, 0.2f, -4}, false},
        {"inside the crate, not filled", false, {-4, 0.2f, -4}, true},
        {"on the crate", true, {-4, 3.2f, -4}, true},
        {"under the slab", true, {4, 0.2f, 4}, true},
        {"open floor", true, {0, 0.2f, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::NavMeshSettings settings;
        settings.fillClosedInteriors = c.fill;
        const auto mesh = NavMeshBuilder(settings).build(s.vertices, s.indices);
        ASSERT_NE(mesh, nullptr);
        // The radius of 0.5 keeps neighbouring surfaces out of reach: inside the crate its top is
        // 2.8 m above the point and the open floor 2 m to the side, so a hit can only be the
        // crate's own floor.
        EXPECT_EQ(mesh->samplePosition(c.point, 0.5f).has_value(), c.found);
    }
}

// The agent's climb and slope limits decide what is reachable: a step up onto a platform, a ramp up to one.
TEST(NavMeshAgentLimits, StepsAndSlopesWithinTheLimitsAreWalkable) {
    struct Case {
        const char* name;
        float step;         // platform height when reached by a step
        float rampDegrees;  // ramp angle when reached by a ramp (step 0)
        NavPathStatus status;
    };
    // Each pair of rows brackets a limit: climbing 0.4 works and 0.55 does not, a 35 degree ramp
    // works and 60 does not.
    const Case cases[] = {
        {"step at the climb limit", 0.4f, 0, NavPathStatus::Complete},
        {"step above the climb limit", 0.55f, 0, NavPathStatus::Partial},
        {"gentle ramp", 0, 30, NavPathStatus::Complete},
        {"steeper ramp", 0, 35, NavPathStatus::Complete},
        {"steep ramp", 0, 60, NavPathStatus::Partial},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Soup s;
        s.plane(-8, -3, 0, 3);
        float top = c.step;
        float platformStart = 0;
        if (c.rampDegrees > 0) {
            platformStart = 4;
            // The ramp runs 4 m, so its rise follows from the angle: about 2.31 m at 30 degrees
            // and 6.93 m at 60.
            top = platformStart * std::tan(c.rampDegrees * engine::kDeg2Rad);
            // Index of the ramp's first corner, taken before the insert; the floor plane's four
            // vertices make it 4.
            const int b = static_cast<int>(s.vertices.size());
            s.vertices.insert(s.vertices.end(),
                              {{0, 0, -3}, {platformStart, top, -3}, {0, 0, 3}, {platformStart, top, 3}});
            s.triangle(b, b + 1, b + 3, Vec3::up);
            s.triangle(b, b + 3, b + 2, Vec3::up);
            s.plane(platformStart, -3, platformStart + 6, 3, top);
        } else {
            // The box starts where the floor ends, so its side is the step and its top the
            // platform.
            s.box({0, 0, -3}, {6, top, 3});
        }
        const auto mesh = NavMeshBuilder().build(s.vertices, s.indices);
        ASSERT_NE(mesh, nullptr);
        std::vector<Vec3> corners;
        // The target is the middle of the platform: x = 7 behind a ramp, x = 3 on a step. It lies
        // on walkable ground of its own, so a climb that is too much gives Partial and not
        // Invalid.
        EXPECT_EQ(mesh->findPath({-5, 0, 0}, {platformStart + 3, top, 0}, corners), c.status);
    }
}

TEST_F(NavMeshTest, BadInputIsRefusedWithAReason) {
    struct Case {
        const char* name;
        std::vector<Vec3> vertices;
        std::vector<int> indices;
        const char* reason;
    };
    const Soup floor = [] {
        Soup s;
        s.plane(0, 0, 10, 10);
        return s;
    }();
    Soup ceiling = floor;
    // Swapping two corners of each triangle reverses its winding. The same rectangle now faces
    // down: valid input, but with nothing to stand on.
    std::swap(ceiling.indices[1], ceiling.indices[2]);
    std::swap(ceiling.indices[4], ceiling.indices[5]);
    // Each reason is a fragment of the builder's error text, so rewording a message there means
    // changing it here too. The floor has four vertices, which puts index 9 out of range.
    const Case cases[] = {
        {"empty", {}, {}, "no triangles"},
        {"ragged indices", floor.vertices, {0, 1}, "multiple of three"},
        {"index out of range", floor.vertices, {0, 1, 9}, "out of range"},
        {"not finite",
         {{0, 0, 0}, {1, 0, 0}, {0, 0, std::numeric_limits<float>::quiet_NaN()}},
         {0, 2, 1},
         "finite"},
        {"ceiling only", ceiling.vertices, ceiling.indices, "nothing walkable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(NavMeshBuilder().build(c.vertices, c.indices, &error), nullptr);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST_F(NavMeshTest, BakingIsDeterministicAndSpansTiles) {
    const Soup level = wallWithGapAndIsland();
    engine::NavMeshSettings small;
    small.tileSize = 32;  // 8 m tiles: the 60 m level spans several
    const auto a = NavMeshBuilder(small).build(level.vertices, level.indices);
    const auto b = NavMeshBuilder(small).build(level.vertices, level.indices);
    ASSERT_TRUE(a && b);
    // The level covers 60 by 40 m, at most 8 by 5 tiles of 8 m, so more than 8 shows that the bake
    // really was split.
    EXPECT_GT(a->tileCount(), 8);
    EXPECT_EQ(a->polygonCount(), b->polygonCount());
    std::vector<Vec3> pa, pb;
    // This path crosses from one side of the wall to the other and so runs over several tiles,
    // which also tests that they are joined.
    ASSERT_EQ(a->findPath({-10, 0, -15}, {12, 0, 15}, pa), NavPathStatus::Complete);
    ASSERT_EQ(b->findPath({-10, 0, -15}, {12, 0, 15}, pb), NavPathStatus::Complete);
    EXPECT_EQ(pa.size(), pb.size());
    // Exact equality: two bakes of the same input must agree to the last bit, not just closely.
    for (std::size_t i = 0; i < pa.size() && i < pb.size(); ++i) EXPECT_EQ(pa[i], pb[i]);
    EXPECT_EQ(a->sourceHash(), NavMeshBuilder::inputHash(level.vertices, level.indices, small));
    // The hash covers the settings as well as the geometry: the same triangles with default
    // settings give another value, so a change of settings alone shows up.
    EXPECT_NE(a->sourceHash(), NavMeshBuilder::inputHash(level.vertices, level.indices, {}));
}

// ---- the baked file
// ------------------------------------------------------------------------------------------

std::vector<char> readAll(const std::string& path) {
    // Binary mode keeps the bytes as they are; text mode would translate line ends on Windows and
    // damage the copy.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void writeAll(const std::string& path, const std::vector<char>& bytes) {
    // Truncating matters because the damaged cases reuse one file name and differ in length;
    // leftover bytes would mix two cases. The stream closes on return, so the data is written out
    // before the file is loaded.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST_F(NavMeshTest, SavedAndLoadedMeshGivesTheSamePaths) {
    const std::string path = tempFile("level.nav");
    std::string error;
    ASSERT_TRUE(mesh().save(path, &error)) << error;
    const auto loaded = NavMesh::load(path, &error);
    ASSERT_NE(loaded, nullptr) << error;
    EXPECT_EQ(loaded->tileCount(), mesh().tileCount());
    EXPECT_EQ(loaded->polygonCount(), mesh().polygonCount());
    EXPECT_EQ(loaded->sourceHash(), mesh().sourceHash());
    EXPECT_EQ(loaded->settings().agentRadius, mesh().settings().agentRadius);
    // One path round the wall, one from corner to corner of the floor and one partial path to the
    // island, so both kinds of result are compared.
    const std::pair<Vec3, Vec3> queries[] = {
        {{-10, 0, 0}, {10, 0, 0}}, {{-18, 0, -18}, {18, 0, 18}}, {{-10, 0, 0}, {35, 0, 0}}};
    for (const auto& [from, to] : queries) {
        std::vector<Vec3> a, b;
        EXPECT_EQ(mesh().findPath(from, to, a), loaded->findPath(from, to, b));
        ASSERT_EQ(a.size(), b.size());
        // The loaded mesh must give bit-identical corners, so saving may not round anything that
        // the queries use.
        for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]);
    }
    std::remove(path.c_str());
}

TEST_F(NavMeshTest, DamagedFilesAreRefused) {
    const std::string good = tempFile("good.nav");
    ASSERT_TRUE(mesh().save(good));
    const std::vector<char> bytes = readAll(good);
    // Makes sure the edits below, at the first byte, in the middle and 8 bytes before the end,
    // fall inside the data.
    ASSERT_GT(bytes.size(), 200u);
    struct Case {
        const char* name;
        std::vector<char> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    cases.push_back(
        {"truncated", std::vector<char>(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2))});
    auto flipped = bytes;
    // XOR with 0x40 flips one bit, so the byte is sure to change whatever it held; a fixed value
    // might happen to match.
    flipped[bytes.size() / 2] = static_cast<char>(flipped[bytes.size() / 2] ^ 0x40);
    cases.push_back({"one byte altered", flipped});
    auto magic = bytes;
    magic[0] = 'X';
    cases.push_back({"not a navigation file", magic});
    auto longer = bytes;
    // Put in ahead of the last 8 bytes, so the file keeps its ending and only its length and the
    // position of that ending change.
    longer.insert(longer.end() - 8, 'z');
    cases.push_back({"extra byte", longer});
    const std::string bad = tempFile("bad.nav");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeAll(bad, c.bytes);
        std::string error;
        EXPECT_EQ(NavMesh::load(bad, &error), nullptr);
        // A refusal must come with a reason; the string is new for each case, so text from an
        // earlier one cannot satisfy this.
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    // This name is not written by the test, so load meets a file that does not exist and must say
    // so, not crash or return an empty mesh.
    EXPECT_EQ(NavMesh::load(tempFile("missing.nav"), &error), nullptr);
    EXPECT_NE(error.find("cannot read"), std::string::npos);
    std::remove(good.c_str());
    std::remove(bad.c_str());
}

}  // namespace
