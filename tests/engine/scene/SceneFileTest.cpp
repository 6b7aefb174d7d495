// SceneFileTest.cpp -- scene and template files: fields, records, references, overrides, errors, loading modes.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "support/TestComponents.h"

namespace test {

// Gives each test its own world on the test content folder. Tests inspect objects through the
// world after a load, and the parameterised error tests reuse the same setup.
class SceneFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.setContentDir(FPS_TEST_DATA_DIR "/content");
        engine::log().clear();
        // The counter is a global that outlives a single test, and tests compare it with exact
        // values, so it must start from zero each time.
        g_awakes = 0;
    }
    engine::World world;
};

TEST_F(SceneFileTest, LoadsFieldsRecordsReferencesAndTemplateCopies) {
    ASSERT_TRUE(world.scenes().loadNow("Arena"));
    EXPECT_EQ(world.scenes().currentName(), "Arena");
    TestHub* hub = world.findObjectOfType<TestHub>();
    // Asserted rather than expected, because the following checks dereference the pointer.
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(TestHub::Instance.get(), hub);
    EXPECT_EQ(hub->total, 3);
    ASSERT_EQ(hub->waves.size(), 2u);
    EXPECT_EQ(hub->waves[1].count, 1);
    EXPECT_FLOAT_EQ(hub->waves[0].delay, 1.5f);
    EXPECT_EQ(hub->kind, WaveKind::Boss);

    engine::GameObject* soldier = world.findPath("Spawn/Soldier");
    ASSERT_NE(soldier, nullptr);
    EXPECT_EQ(soldier->layer(), 14);
    EXPECT_EQ(soldier->tag(), "Enemy");
    // The reference field is typed, so it resolves to the health component on the soldier and not
    // to the soldier object itself.
    EXPECT_EQ(hub->target.get(), soldier->getComponent<TestHealth>());
    EXPECT_FLOAT_EQ(hub->target->health, 50) << "the instance's override wins over the template value";
    EXPECT_EQ(hub->target->head.get(), soldier->find("Head")) << "template-internal reference points into the copy";
    EXPECT_NEAR(soldier->find("Head")->position().y, 1.7f, 1e-5);
    EXPECT_NEAR(soldier->position().z, 11.0f, 1e-5);
    EXPECT_FALSE(hub->door->activeSelf());
    EXPECT_EQ(g_awakes, 1) << "the template itself is not live";
}

// The label becomes part of the test's name, so it must be made of letters, digits or underscores.
// The last field is a piece of the error text, not the whole message.
struct BadScene {
    const char* label;
    const char* text;
    const char* mustMention;
};

// Takes the parameter interface alone, since the fixture already derives from the test base class
// and TestWithParam would bring in a second one.
class SceneErrorTest : public SceneFileTest, public ::testing::WithParamInterface<BadScene> {};

// A failed load is all or nothing: even when the object around the mistake is well formed, no
// roots come back and no component wakes. The text comes from memory, so bad.json is just the name
// that errors should carry.
TEST_P(SceneErrorTest, FailsNamingFileAndPathAndRunsNothing) {
    const BadScene c = GetParam();
    engine::SceneLoader loader(world);
    engine::LoadResult r = loader.loadSceneText(c.text, "bad.json");
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.roots.empty());
    EXPECT_NE(r.error.find("bad.json"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(c.mustMention), std::string::npos) << r.error;
    EXPECT_EQ(g_awakes, 0);
}

// An error's path goes from the outside in: object index, object name, component index, type, then
// field. The two reference cases differ in how far they get: A/Missing names no object, while A
// exists but has no TestHealth on it.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneErrorTest,
    ::testing::Values(
        BadScene{"malformed", R"({"objects": [ {"name": "A", } )", "malformed JSON"},
        BadScene{"unknownType", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
                 "unknown component type \"Nope\""},
        BadScene{"unknownField", R"({"objects": [{"name": "A", "components": [{"type": "TestHealth", "hp": 1}]}]})",
                 "objects[0].A.components[0].TestHealth.hp"},
        BadScene{"wrongKind", R"({"objects": [{"name": "A", "components": [{"type": "TestHealth", "health": "x"}]}]})",
                 "expected a number"},
        BadScene{"badRef", R"({"objects": [{"name": "A", "components": [{"type": "TestHealth", "head": "A/Missing"}]}]})",
                 "unresolved reference \"A/Missing\""},
        BadScene{"refWrongType",
                 R"({"objects": [{"name": "A", "components": [{"type": "TestHub", "target": "A"}]}]})",
                 "does not hold a ref<TestHealth>"},
        BadScene{"unknownTemplate", R"({"objects": [{"template": "NoSuchThing"}]})", "NoSuchThing"},
        BadScene{"unknownKey", R"({"objects": [{"name": "A", "colour": 1}]})", "unknown object key"},
        BadScene{"badEnum", R"({"objects": [{"name": "A", "components": [{"type": "TestHub", "kind": "Dragon"}]}]})",
                 "known: None, Boss, Droids"},
        BadScene{"badLayer", R"({"objects": [{"name": "A", "layer": 40}]})", "layer must be 0..31"},
        // The JSON reader throws a different exception for a number no double holds.
        BadScene{"hugeNumber", R"({"objects": [{"name": "A", "layer": 1e999}]})", "malformed JSON"}),
    [](const ::testing::TestParamInfo<BadScene>& i) { return std::string(i.param.label); });

TEST_F(SceneFileTest, FailedLoadKeepsTheCurrentScene) {
    ASSERT_TRUE(world.scenes().loadNow("Arena"));
    // The process id in the name keeps test processes that run side by side out of each other's
    // folder.
    const auto dir = std::filesystem::temp_directory_path() / ("fps-scenes-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "scenes");
    std::filesystem::copy_file(FPS_TEST_DATA_DIR "/content/templates/TestSoldier.json", dir / "TestSoldier.json",
                               std::filesystem::copy_options::overwrite_existing);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the load reads it. The JSON is cut off on purpose.
    std::ofstream(dir / "scenes" / "Broken.json") << "{ \"objects\": [ { \"name\": \"X\" ";
    world.setContentDir(dir.string());
    std::string error;
    EXPECT_FALSE(world.scenes().loadNow("Broken", &error));
    EXPECT_NE(error.find("Broken.json"), std::string::npos) << error;
    EXPECT_FALSE(world.scenes().loadNow("../etc/passwd", &error)) << "scene names are not paths";
    // Both the name and the objects are checked, as a load that failed halfway could have kept one
    // and lost the other.
    EXPECT_EQ(world.scenes().currentName(), "Arena");
    EXPECT_NE(world.findObjectOfType<TestHub>(), nullptr);
    std::filesystem::remove_all(dir);
}

TEST_F(SceneFileTest, AsyncLoadHoldsAtNinetyPercentUntilAllowed) {
    ASSERT_TRUE(world.scenes().loadNow("Arena"));
    auto op = world.scenes().loadAsync("Second");
    // Must be cleared before the first step, or the scene could switch inside the loop. Starting
    // last at -1 lets a first progress of 0 pass.
    op->allowSceneActivation = false;
    float last = -1;
    for (int i = 0; i < 10; ++i) {
        world.step(1.0 / 60);
        EXPECT_GE(op->progress(), last);
        last = op->progress();
    }
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(world.scenes().currentName(), "Arena");
    // Allowing activation does nothing by itself; the switch happens in the next step, which also
    // removes the old scene's objects.
    op->allowSceneActivation = true;
    world.step(1.0 / 60);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(world.scenes().currentName(), "Second");
    EXPECT_EQ(world.findObjectOfType<TestHub>(), nullptr);
}

TEST_F(SceneFileTest, LoadRequestedDuringAFrameHappensAtItsEndAndKeptObjectsStay) {
    ASSERT_TRUE(world.scenes().loadNow("Arena"));
    engine::GameObject* keeper = world.createObject("Keeper");
    world.keepAcrossLoads(keeper);
    // The hub asks for the load from its own update, and the load will destroy the hub. Waiting
    // for the end of the frame keeps it from being deleted while its code is running.
    world.findObjectOfType<TestHub>()->loadOnUpdate = "Second";
    world.step(1.0 / 60);
    EXPECT_EQ(world.scenes().currentName(), "Second");
    // Comparing pointers shows that the kept object is the very same one and not a copy.
    EXPECT_EQ(world.findPath("Keeper"), keeper);
    EXPECT_EQ(world.findPath("Hub"), nullptr);
    EXPECT_FALSE(TestHub::Instance) << "the static instance reads null once its component is gone";
    // The load comes at the end of the step, after the clock has moved, so no time has passed yet
    // in the new scene.
    EXPECT_NEAR(world.clock().timeSinceLevelLoad(), 0.0, 1e-9);
}

}  // namespace test
