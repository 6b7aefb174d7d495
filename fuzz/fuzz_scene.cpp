// fuzz_scene.cpp -- scene and template files through the loader (engine component types).
#include <memory>

#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"
#include "fuzz/FuzzInput.h"

// Loads the same text as a scene and then as a template through one static world, built on the
// first call, so whatever a load leaves there meets the next input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet();
    static engine::World* world = [] {
        auto* w = new engine::World();
        w->setContentDir(FPS_CONTENT_DIR);
        return w;
    }();
    const std::string t = fuzz::text(data, size);
    engine::SceneLoader loader(*world);
    (void)loader.loadSceneText(t, "fuzz.json");
    (void)loader.loadTemplateText(t, "fuzz.json");
    return 0;
}
