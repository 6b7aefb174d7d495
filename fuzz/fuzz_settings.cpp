// fuzz_settings.cpp -- the settings file, and its command-line options from the same bytes.
#include <sstream>
#include <vector>

#include "frontend/Settings.h"
#include "fuzz/FuzzInput.h"

// Loads the bytes as a settings file and traps if width or height is outside its limits. The same
// bytes, split at white space into at most 16 words, are then applied as command-line arguments to
// those settings, after fitting them to a 1920 x 1080 display.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet();
    frontend::Settings s = frontend::Settings::load(fuzz::file(data, size, "-settings.json"));
    if (s.width < frontend::Settings::kMinWidth || s.width > frontend::Settings::kMaxSide) __builtin_trap();
    if (s.height < frontend::Settings::kMinHeight || s.height > frontend::Settings::kMaxSide) __builtin_trap();
    s.fitToDisplay(1920, 1080);
    std::vector<std::string> args;
    std::istringstream words(fuzz::text(data, size));
    for (std::string w; words >> w && args.size() < 16;) args.push_back(w);
    frontend::LaunchOptions launch;
    std::string error;
    (void)frontend::applyArguments(args, s, launch, error);
    return 0;
}
