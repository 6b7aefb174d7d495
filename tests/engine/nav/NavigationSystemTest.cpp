// NavigationSystemTest.cpp -- the navigation service: scene sources, providers, load bakes, baked files.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "tests/engine/nav/NavTestLevels.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneLoader.h"

namespace {

using engine::NavigationSystem;
using engine::NavPathStatus;
using engine::Vec3;
using namespace navtest;

// The wall-with-gap level from scene sources: a plane floor, one wall stretched by scale, one turned by 90
// degrees, and a third wall plugging the gap that starts switched off.
const char* kScene = R"({"objects":[
  {"name":"Floor","components":[{"type":"NavMeshSource","shape":"Plane","size":[40,0,40]}]},
  {"name":"WallSouth","position":[0,1.5,-7],"scale":[1,1,26],
   "components":[{"type":"NavMeshSource","shape":"Box","size":[1,3,1]}]},
  {"name":"WallNorth","position":[0,0,14.5],"rotation":[0,90,0],
   "components":[{"type":"NavMeshSource","center":[0,1.5,0],"size":[11,3,1]}]},
  {"name":"Plug","active":false,"position":[0,1.5,7.5],
   "components":[{"type":"NavMeshSource","size":[1,3,3]}]}
]})";

// GoogleTest builds a new fixture for each test, so the world and its navigation service start
// empty every time. The log is reached through a global function and outlives the fixture, hence
// the clear in SetUp: the tests count log messages, and leftovers would upset those counts.
class NavigationSystemTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::log().clear(); }
    // No test calls bake() after this before using the mesh, since loading the scene is what
    // triggers it. The ASSERT only returns from this helper, so after a failed load the calling
    // test still runs on, with the failure recorded. The roots are moved into the world and r is
    // spent afterwards.
    void loadScene(const std::string& text) {
        engine::SceneLoader loader(world);
        engine::LoadResult r = loader.loadSceneText(text, "nav-test");
        ASSERT_TRUE(r.ok) << r.error;
        world.replaceScene(std::move(r.roots));
    }
    NavigationSystem& nav() { return world.system<NavigationSystem>(); }
    engine::World world;
};

TEST_F(NavigationSystemTest, SceneSourcesAreBakedWhenTheSceneLoads) {
    loadScene(kScene);
    ASSERT_NE(nav().navMesh(), nullptr) << nav().lastError();
    std::vector<Vec3> corners;
    ASSERT_EQ(nav().findPath({-10, 0, 0}, {10, 0, 0}, corners), NavPathStatus::Complete);
    // The straight line is 20 m long. The walls leave only z 6..9 open, so even a path touching
    // the corner at (0, 0, 6) needs 2 * sqrt(10 * 10 + 6 * 6), about 23.3 m. Anything over 21
    // therefore means the path took the detour.
    EXPECT_GT(pathLength(corners), 21.0f);
    // Corners alone could all be clear while a segment between them cuts through a wall, so points
    // along each segment are tested as well.
    for (std::size_t i = 1; i < corners.size(); ++i)
        for (float t = 0; t <= 1.0f; t += 0.05f)
            EXPECT_FALSE(insideWall(engine::lerp(corners[i - 1], corners[i], t)));
    // The turned wall really covers z 9..20: the straight line north of the gap is blocked.
    EXPECT_TRUE(nav().raycast({-5, 0, 15}, {5, 0, 15}).has_value());
    // z 7.5 is the middle of the gap. The inactive Plug covers exactly z 6..9, so a hit here would
    // mean switched-off sources were baked.
    EXPECT_FALSE(nav().raycast({-5, 0, 7.5f}, {5, 0, 7.5f}).has_value());
    // The wall top is too narrow to stand on once the agent radius is taken off.
    EXPECT_FALSE(nav().samplePosition({0, 3, -10}, 0.5f).has_value());
}

TEST_F(NavigationSystemTest, OnlyActiveEnabledSourcesCount) {
    loadScene(kScene);
    ASSERT_TRUE(nav().isReachable({-10, 0, 0}, {10, 0, 0}));
    world.findPath("Plug")->setActive(true);
    ASSERT_TRUE(nav().bake());
    std::vector<Vec3> corners;
    // With the plug in, the walls run from z -20 to 20, the full depth of the floor. Both ends
    // still lie on the mesh but in separate halves, which gives Partial and not Invalid.
    EXPECT_EQ(nav().findPath({-10, 0, 0}, {10, 0, 0}, corners), NavPathStatus::Partial);
    // The object stays active here and only its component is disabled, so the two switches are
    // tested separately. Each change is followed by a bake before the mesh is asked again.
    world.findPath("Plug")->getComponent<engine::NavMeshSource>()->setEnabled(false);
    ASSERT_TRUE(nav().bake());
    EXPECT_TRUE(nav().isReachable({-10, 0, 0}, {10, 0, 0}));
}

TEST_F(NavigationSystemTest, ProvidersAndAddedGeometryJoinTheBake) {
    loadScene(kScene);
    const Vec3 onIsland{35, 0, 0};
    EXPECT_FALSE(nav().samplePosition(onIsland, 1).has_value());
    // The floor ends at x = 20 and this patch covers x 30..40, so it becomes an island: walkable
    // in itself, but with no way across from the floor. The id is kept because removal needs it.
    const int id = nav().addGeometryProvider([](std::vector<Vec3>& v, std::vector<int>& i) {
        // Indices are the provider's own: they are shifted past the triangles gathered before it.
        v.insert(v.end(), {{30, 0, -5}, {40, 0, -5}, {30, 0, 5}, {40, 0, 5}});
        // Both triangles are wound so that their normals point up (+Y). For 0, 2, 3 the edges are
        // (0,0,10) and (10,0,10), whose cross product is (0,100,0).
        i.insert(i.end(), {0, 2, 3, 0, 3, 1});
    });
    ASSERT_TRUE(nav().bake()) << nav().lastError();
    EXPECT_TRUE(nav().samplePosition(onIsland, 1).has_value());
    EXPECT_TRUE(nav().isReachable(onIsland, {38, 0, 4}));
    EXPECT_FALSE(nav().isReachable({10, 0, 0}, onIsland));

    // Removal shows in the next bake, where the island must be gone. Geometry handed over by
    // addGeometry comes back with no id and is a flat platform at height 2, so a query from 2.5
    // with reach 1 finds it.
    nav().removeGeometryProvider(id);
    Soup ramp;
    ramp.plane(-60, -5, -50, 5, 2.0f);
    nav().addGeometry(ramp.vertices, ramp.indices);
    ASSERT_TRUE(nav().bake());
    EXPECT_FALSE(nav().samplePosition(onIsland, 1).has_value());
    const auto onPlatform = nav().samplePosition({-55, 2.5f, 0}, 1);
    ASSERT_TRUE(onPlatform.has_value());
    EXPECT_NEAR(onPlatform->y, 2.0f, 0.06f);
}

TEST_F(NavigationSystemTest, UnloadingTheSceneDropsItsMeshAndGeometry) {
    loadScene(kScene);
    Soup extra;
    extra.plane(30, -5, 40, 5);
    nav().addGeometry(extra.vertices, extra.indices);
    ASSERT_NE(nav().navMesh(), nullptr);
    // The version must also rise when the mesh goes away, so a higher number means a change, not
    // that a mesh exists.
    const auto before = nav().navMeshVersion();
    world.clearScene();
    EXPECT_EQ(nav().navMesh(), nullptr);
    EXPECT_GT(nav().navMeshVersion(), before);
    std::vector<Vec3> v;
    std::vector<int> i;
    nav().collectGeometry(v, i);
    EXPECT_TRUE(i.empty());
    std::vector<Vec3> corners;
    EXPECT_EQ(nav().findPath({0, 0, 0}, {1, 0, 1}, corners), NavPathStatus::Invalid);
    EXPECT_FALSE(nav().samplePosition({0, 0, 0}, 5).has_value());
    // Without a mesh a raycast reports a hit, which reads as blocked, while samplePosition returns
    // nothing. Callers must not take a hit as proof that a mesh is present.
    EXPECT_TRUE(nav().raycast({0, 0, 0}, {1, 0, 0}).has_value());
}

TEST_F(NavigationSystemTest, WhenThereIsNothingToBake) {
    struct Case {
        const char* name;
        const char* scene;
        bool autoBake;
    };
    const Case cases[] = {
        {"scene without sources", R"({"objects":[{"name":"Lamp"}]})", true},
        {"auto bake switched off", kScene, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This has to be set before loadScene, because the load is the moment the flag is
        // consulted.
        nav().autoBake = c.autoBake;
        loadScene(c.scene);
        EXPECT_EQ(nav().navMesh(), nullptr);
        EXPECT_EQ(engine::log().countContaining("navigation bake failed"), 0u);
    }
    // Asked for anyway with no geometry at all: a failure that says why.
    world.clearScene();
    // autoBake is still false from the last case, yet the reported reason is the lack of
    // triangles: an explicit bake does not depend on that flag.
    EXPECT_FALSE(nav().bake());
    EXPECT_NE(nav().lastError().find("no triangles"), std::string::npos);
}

TEST_F(NavigationSystemTest, BakedFileBesideTheLevelIsReusedUntilTheLevelChanges) {
    loadScene(kScene);
    const std::string file = tempFile("level.nav");
    // A file left by an earlier run would be loaded or found stale, so it goes first and the first
    // call has to bake and write.
    std::remove(file.c_str());
    std::vector<Vec3> baked, loaded;
    ASSERT_TRUE(nav().bakeOrLoad(file));
    ASSERT_TRUE(std::ifstream(file).good());
    nav().findPath({-10, 0, 0}, {10, 0, 0}, baked);

    engine::log().clear();
    ASSERT_TRUE(nav().bakeOrLoad(file));
    EXPECT_EQ(engine::log().countContaining("baking again"), 0u);
    nav().findPath({-10, 0, 0}, {10, 0, 0}, loaded);
    EXPECT_EQ(baked, loaded);

    // The level changed (the gap is plugged): the file is stale, baked again and rewritten.
    world.findPath("Plug")->setActive(true);
    ASSERT_TRUE(nav().bakeOrLoad(file));
    EXPECT_EQ(engine::log().countContaining("out of date"), 1u);
    EXPECT_FALSE(nav().isReachable({-10, 0, 0}, {10, 0, 0}));
    engine::log().clear();
    ASSERT_TRUE(nav().bakeOrLoad(file));
    EXPECT_EQ(engine::log().countContaining("baking again"), 0u);

    // A damaged file is baked over, too.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "junk";
    ASSERT_TRUE(nav().bakeOrLoad(file));
    EXPECT_EQ(engine::log().countContaining("baking again"), 1u);
    // A plain load succeeds only if the junk was really replaced on disk, not just baked over in
    // memory.
    EXPECT_TRUE(nav().load(file));
    std::remove(file.c_str());
    EXPECT_FALSE(nav().load(file));
    EXPECT_NE(nav().lastError().find("cannot read"), std::string::npos);
}

// An agent in the scene file is put on the mesh baked at load and can be driven through its operations.
TEST_F(NavigationSystemTest, AgentFromTheSceneFileWalksAfterTheLoadBake) {
    std::string scene = kScene;
    // The last ']' closes the objects array, so the text lands behind the final object and needs
    // its leading comma.
    scene.insert(scene.rfind(']'), R"(,{"name":"Enemy","position":[-10,0.5,0],
        "components":[{"type":"NavMeshAgent","speed":5,"stoppingDistance":1,"autoBraking":false}]})");
    loadScene(scene);
    auto* agent = world.findPath("Enemy")->getComponent<engine::NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_EQ(agent->speed, 5.0f);
    EXPECT_FALSE(agent->autoBraking);
    EXPECT_TRUE(agent->isOnNavMesh());
    // The object starts at y 0.5 but the agent's own position is snapped down to the mesh.
    EXPECT_NEAR(agent->nextPosition().y, 0.0f, 0.06f);

    const engine::OpInfo* op = agent->typeInfo().findOp("SetDestination");
    ASSERT_NE(op, nullptr);
    const engine::Value args[] = {engine::Value(Vec3{10, 0, 0})};
    bool ok = false;
    const engine::Value result = op->call(agent, args, ok);
    // The value is checked for holding a bool before it is dereferenced; ok separately tells
    // whether the call itself went through.
    ASSERT_NE(result.as<bool>(), nullptr);
    EXPECT_TRUE(*result.as<bool>());
    EXPECT_TRUE(ok);
    // The way round through the gap is roughly 24 m, about 5 s at speed 5, so 8 s leaves time to
    // arrive. The agent then halts its stoppingDistance of 1 short of the target.
    world.advanceGameSeconds(8.0, engine::kDefaultFrameTime);
    EXPECT_NEAR(engine::distance(agent->gameObject()->position(), {10, 0, 0}), 1.0f, 0.02f);
}

TEST_F(NavigationSystemTest, BadProviderIndicesFailTheBakeInsteadOfBorrowingVertices) {
    loadScene(kScene);
    nav().addGeometryProvider([](std::vector<Vec3>& v, std::vector<int>& i) {
        v.push_back({0, 0, 0});
        i.insert(i.end(), {0, 1, 2});  // 1 and 2 do not exist in this provider's list
    });
    EXPECT_FALSE(nav().bake());
    EXPECT_NE(nav().lastError().find("out of range"), std::string::npos);
    // The failed bake also discards the mesh made when the scene loaded, so no outdated mesh stays
    // in use.
    EXPECT_EQ(nav().navMesh(), nullptr);
}

}  // namespace
