// fuzz_recording.cpp -- recording files as --replay reads them.
#include "app/lib/Replay.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet();
    app::Recording r;
    std::string error;
    (void)app::Recording::load(fuzz::file(data, size, "-recording.json"), r, error);
    return 0;
}
