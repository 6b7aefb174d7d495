// AnimContentTest.cpp -- clips and controllers read from the content folder on first use and named in scenes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/engine/anim/AnimTestSupport.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneLoader.h"

using namespace engine;

namespace {

// Writes a small content folder to disk and checks that clips and controllers are found there by
// name. The fixture creates the files and then points the world at the folder, so the library
// reads them when a test or a scene first asks for a name. One test goes through the library
// directly, the other through scene text whose components name a controller or a list of clips.
// TearDown deletes the folder.
class AnimContentTest : public animtest::AnimWorld {
  protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        dir = std::filesystem::temp_directory_path() / ("fps-anim-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "anim" / "controllers");
        write("anim/Open.json", R"({"length": 0.5, "tracks": [
            {"path": "Panel", "property": "position", "keys": [[0, [0, 0, 0]], [0.5, [0, 0, 2]]]}],
            "events": [{"time": 0.5, "function": "Hit"}]})");
        write("anim/Shut.json", R"({"length": 0.5, "tracks": [
            {"path": "Panel", "property": "position", "keys": [[0, [0, 0, 2]], [0.5, [0, 0, 0]]]}]})");
        // Cut off in the middle of the JSON, so parsing must fail.
        write("anim/Broken.json", R"({"tracks": [)");
        // No default state is named, so the machine starts in Shut, the first one listed.
        write("anim/controllers/Door.json", R"({
            "parameters": [{"name": "Open", "type": "bool"}],
            "states": [{"name": "Shut", "clip": "Shut"}, {"name": "Open", "clip": "Open"}],
            "transitions": [{"from": "Shut", "to": "Open", "duration": 0, "conditions": [{"parameter": "Open"}]},
                            {"from": "Open", "to": "Shut", "duration": 0,
                             "conditions": [{"parameter": "Open", "mode": "IfNot"}]}]})");
        world.setContentDir(dir.string());
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything reads it.
    void write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
    std::filesystem::path dir;
};

TEST_F(AnimContentTest, ClipsLoadOnFirstUseAndFailuresAreReportedOnce) {
    auto open = library().clip("Open");
    ASSERT_NE(open, nullptr);
    EXPECT_FLOAT_EQ(open->length(), 0.5f);
    // The same pointer comes back, so the second request is served from the library's cache.
    EXPECT_EQ(library().clip("Open"), open);
    log().clear();
    std::string error;
    EXPECT_EQ(library().clip("Broken", &error), nullptr);
    EXPECT_NE(error.find("Broken.json"), std::string::npos) << error;
    // Asked a second time without an error string; the count below stays at one, so the failure is
    // remembered.
    EXPECT_EQ(library().clip("Broken"), nullptr);
    EXPECT_EQ(library().clip("Absent"), nullptr);
    EXPECT_EQ(log().countContaining("Animation clip Broken"), 1u);
    EXPECT_EQ(log().countContaining("Animation clip Absent"), 1u);
}

TEST_F(AnimContentTest, SceneNamesControllersAndClipLists) {
    SceneLoader loader(world);
    auto r = loader.loadSceneText(R"({"objects": [
        {"name": "Door", "components": [{"type": "Animator", "controller": "Door"}, {"type": "AnimEventSink"}],
         "children": [{"name": "Panel"}]},
        {"name": "Hatch", "components": [{"type": "Animation", "clips": ["Open", "Shut"], "playAutomatically": false}],
         "children": [{"name": "Panel"}]}]})",
                                  "test");
    ASSERT_TRUE(r.ok) << r.error;
    world.replaceScene(std::move(r.roots));

    auto* door = world.findPath("Door")->getComponent<Animator>();
    ASSERT_TRUE(door->controller);
    EXPECT_EQ(door->controller.name(), "Door");
    EXPECT_TRUE(door->isInState("Base Layer.Shut"));
    door->setBool("Open", true);
    // Ten frames make 0.625 s, enough for the switch and the whole 0.5 s clip, so the panel rests
    // on its last key and the event at the end has fired once.
    frames(10, 0.0625);
    EXPECT_TRUE(door->isInState("Open"));
    EXPECT_NEAR(world.findPath("Door/Panel")->localPosition().z, 2.0f, 1e-5f);
    EXPECT_EQ(world.findPath("Door")->getComponent<animtest::AnimEventSink>()->count("Hit"), 1);

    auto* hatch = world.findPath("Hatch")->getComponent<Animation>();
    EXPECT_FALSE(hatch->isPlaying());
    EXPECT_TRUE(hatch->hasClip("Shut"));
    EXPECT_TRUE(hatch->play("Open"));
    frames(10, 0.0625);
    EXPECT_NEAR(world.findPath("Hatch/Panel")->localPosition().z, 2.0f, 1e-5f);

    // An unknown controller name fails the whole scene load, and the error repeats the name.
    auto bad = loader.loadSceneText(
        R"({"objects": [{"name": "X", "components": [{"type": "Animator", "controller": "Nope"}]}]})",
        "test");
    EXPECT_FALSE(bad.ok);
    EXPECT_NE(bad.error.find("Nope"), std::string::npos);
}

}  // namespace
