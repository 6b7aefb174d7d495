// Options.h -- the game's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace app {

struct Options {
    bool headless = false;
    bool listTypes = false;
    bool help = false;
    bool version = false;
    // The autoplay pilot plays the level of --mode and --level (headless: to its result, then a summary line).
    bool autoplay = false;
    int mode = 0;
    int level = 0;
    std::string scene;
    std::string scenario;
    std::string storePath;
    std::string contentDir;
    std::string recordPath;
    std::string replayPath;
    std::optional<double> seconds;
    std::uint64_t seed = 1;
    bool seedGiven = false;
    double frameTime = 1.0 / 60.0;
    // The lowest level the terminal shows; the log file takes every line whatever this says.
    engine::LogLevel logLevel = engine::LogLevel::Warning;
    bool logLevelGiven = false;
    // Options the front end reads (window size, vsync...) stay here untouched by the headless game; the parser
    // still checks them, so an unknown option is refused in every mode.
    std::vector<std::string> rest;
    // `--screenshot` is among them: without a display the shot is drawn offscreen.
    bool screenshot = false;
};

// Parses argv; on a bad or unknown option returns false with a message in `error`.
bool parseOptions(int argc, const char* const* argv, Options& out, std::string& error);
const char* usage();

}  // namespace app
