// PhysicsSceneTest.cpp -- physics components written in scene files, and scene changes with contacts open.
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsTestSupport.h"
#include "engine/scene/SceneLoader.h"

namespace {

using engine::Vec3;
using physics_test::contactLog;
using physics_test::PhysicsFixture;

// Loads physics components from scene text, swaps them into the world, and checks that they answer
// rays, simulate and report contacts as components built in code do. Crate starts above the floor
// at x = 8, away from the trigger at x = -8 in which Guard stands, so Guard alone should appear in
// the log with Zone.
const char* kScene = R"({"objects":[
  {"name":"Floor","position":[0,-0.5,0],"components":[{"type":"BoxCollider","size":[40,1,40]}]},
  {"name":"Roof","position":[0,6,0],"layer":24,"components":[{"type":"MeshCollider",
     "vertices":[[-2,0,-2],[2,0,-2],[2,0,2],[-2,0,2]],"indices":[0,1,2,0,2,3]}]},
  {"name":"Crate","position":[8,3,0],"components":[{"type":"BoxCollider","size":[1,1,1]},
     {"type":"Rigidbody","mass":4,"drag":0.5}]},
  {"name":"Zone","position":[-8,1,0],"components":[{"type":"SphereCollider","radius":2,"isTrigger":true},
     {"type":"PhysicsContactLog"}]},
  {"name":"Guard","position":[-8,0.1,0],"components":[{"type":"CharacterController","radius":0.3,"height":1.8,
     "center":[0,0.9,0],"stepOffset":0.35}, {"type":"PhysicsContactLog"}]}
]})";

class PhysicsSceneTest : public PhysicsFixture {
protected:
    bool load(const char* text) {
        engine::SceneLoader loader(world);
        engine::LoadResult r = loader.loadSceneText(text, "physics.json");
        if (!r.ok) {
            ADD_FAILURE() << r.error;
            return false;
        }
        // The world is touched only after a successful load; on failure the old scene stays and
        // the caller's ASSERT_TRUE ends the test.
        world.replaceScene(std::move(r.roots));
        return true;
    }
};

TEST_F(PhysicsSceneTest, ComponentsLoadFromSceneFilesAndSimulate) {
    ASSERT_TRUE(load(kScene));
    auto* crate = world.findPath("Crate");
    auto* rb = crate->getComponent<engine::Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_FLOAT_EQ(rb->mass, 4);
    auto* cc = world.findPath("Guard")->getComponent<engine::CharacterController>();
    ASSERT_NE(cc, nullptr);
    EXPECT_FLOAT_EQ(cc->stepOffset, 0.35f);
    const auto roof = physics.raycast({1, 0, 1}, {0, 1, 0});
    ASSERT_TRUE(roof);
    EXPECT_EQ(roof->gameObject->name(), "Roof");
    EXPECT_FALSE(physics.raycast({1, 0, 1}, {0, 1, 0}, 100, ~engine::layerBit(24)));
    // Runs 100 * 0.02 = 2 s, enough for the crate to drop 2.5 m and settle with its centre half a
    // metre up. The log must still hold a single enter per side afterwards.
    for (int i = 0; i < 100; ++i) {
        cc->move(Vec3{0, -6, 0} * kDt);
        world.step(kDt);
    }
    EXPECT_NEAR(crate->position().y, 0.5f, 0.03f);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_EQ(contactLog(), (std::vector<std::string>{"Zone enter Guard", "Guard enter Zone"}));
}

TEST_F(PhysicsSceneTest, ChangingSceneClosesContactsWithoutExitHooks) {
    ASSERT_TRUE(load(kScene));
    frames(3);
    ASSERT_FALSE(contactLog().empty());
    // Drops the enter lines, so anything logged later must come from the scene change.
    contactLog().clear();
    ASSERT_TRUE(load(R"({"objects":[{"name":"Empty"}]})"));
    frames(3);
    EXPECT_TRUE(contactLog().empty());
    // The new scene's one object has no collider, so a count above zero would be a leftover from
    // the old scene.
    EXPECT_EQ(physics.objectCount(), 0);
    EXPECT_FALSE(physics.raycast({0, 5, 0}, {0, -1, 0}));
    // The new scene's contacts work as usual.
    box("Zone", {0, 0, 0}, {2, 2, 2}, 0, true);
    physics_test::logContacts(world.findPath("Zone"));
    auto* ball = sphere("Ball", {0, 0, 0}, 0.5f);
    // The ball needs a body, since two static colliders do not trigger each other. It carries no
    // log component, so only Zone writes a line.
    ball->gameObject()->addComponent<engine::Rigidbody>()->isKinematic = true;
    frames(1);
    EXPECT_EQ(contactLog(), (std::vector<std::string>{"Zone enter Ball"}));
}

}  // namespace
