// fuzz_anim.cpp -- animation clips and controllers from their JSON form.
#include "engine/anim/AnimationLibrary.h"
#include "fuzz/FuzzInput.h"

// Feeds the same bytes to the clip reader and the controller reader of a fresh library, so nothing
// added by one input reaches the next.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet();
    engine::AnimationLibrary library([] { return std::string(FPS_CONTENT_DIR); });
    const std::string t = fuzz::text(data, size);
    std::string error;
    (void)library.addClipJson("Clip", t, &error);
    (void)library.addControllerJson("Controller", t, &error);
    return 0;
}
