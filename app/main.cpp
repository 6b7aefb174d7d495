// main.cpp -- entry point of the game: parses the command line and runs with or without a window.
#include <cstdio>
#include <cstdlib>

#include "app/lib/Game.h"
#include "app/lib/Options.h"
#include "engine/core/Log.h"
#include "frontend/GameWindow.h"

int main(int argc, char** argv) {
    app::Options options;
    std::string error;
    if (!app::parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "fps: %s\n%s", error.c_str(), app::usage());
        return 2;
    }
    if (options.help) {
        std::printf("%s", app::usage());
        return 0;
    }
    if (options.version) {
        std::printf("Strike Squad %s\n", FPS_VERSION);
        return 0;
    }
    if (options.listTypes) {
        app::listTypes();
        return 0;
    }
    engine::log().setTerminalLevel(options.logLevel);
    // The file keeps the whole story of the run; without it the game still plays, the terminal says why.
    if (const std::string path = engine::Log::defaultFilePath(); !path.empty()) {
        std::string logError;
        if (!engine::log().openFile(path, logError)) engine::log().warning(logError);
    }
    app::Game game(options);
    const bool windowed = !options.headless && frontend::displayAvailable();
    if (!options.replayPath.empty() && !windowed) return game.runReplay();
    if (!options.scenario.empty()) return game.runScenario();
    if (options.screenshot && !windowed) return game.runOffscreenShot();
    if (options.autoplay && !windowed) return game.runAutoplay();
    if (windowed) return game.runWindowed();
    return game.runHeadless();
}
