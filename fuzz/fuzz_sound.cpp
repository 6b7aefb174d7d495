// fuzz_sound.cpp -- sound recipes from their JSON form, synthesised.
#include "engine/audio/AudioLibrary.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet();
    engine::AudioLibrary library([] { return std::string(FPS_CONTENT_DIR); });
    std::string error;
    (void)library.addRecipeJson("Recipe", fuzz::text(data, size), &error);
    return 0;
}
