// fuzz_scenario.cpp -- scenario files through the runner, over the small test content (engine types only).
#include "app/lib/InputSteps.h"
#include "app/lib/ScenarioRunner.h"
#include "engine/core/World.h"
#include "engine/store/SaveStore.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet();
    nlohmann::json j;
    if (!fuzz::json(data, size, j)) return 0;
    engine::World world;
    world.setContentDir(FPS_FUZZ_CONTENT_DIR);
    world.setStore(engine::SaveStore::openInMemory());
    app::ScenarioRunner runner(world, 1.0 / 60);
    app::addInputSteps(runner);
    (void)runner.run(j, "fuzz.json");
    return 0;
}
