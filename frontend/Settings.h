// Settings.h -- the window and input settings remembered between runs (a small JSON file) and the command
// line options that override them.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace frontend {

struct Settings {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    // Frames per second at most; 0 leaves it to vsync.
    int fpsCap = 0;
    float mouseSensitivity = 0.1f;
    float touchSensitivity = 0.15f;
    // Action (Fire1, Jump, MoveForward...) to an SDL key name ("Space", "Left Shift") or "Mouse Left/Right/Middle".
    std::map<std::string, std::string> bindings;
    // Where the rank boards are fetched from: an https address, or empty for the offline boards.
    std::string rankBoardUrl;

    // $XDG_CONFIG_HOME/strikesquad/settings.json, or ~/.config/... when the variable is unset.
    static std::string defaultPath();
    // The smallest window the interface can be laid out in.
    static constexpr int kMinWidth = 160;
    static constexpr int kMinHeight = 120;
    // Past this no display or window system goes; such a size is a damaged or hand-edited file.
    static constexpr int kMaxSide = 16384;

    // Missing or broken files give the defaults (a broken one is logged); a value of the wrong kind or out of
    // range gives that value's default, with a warning.
    static Settings load(const std::string& path);
    // Writes a temporary file beside `path` and renames it over, so a crash mid-write keeps the old file.
    bool save(const std::string& path) const;
    // Shrinks a window larger than the display (of `displayWidth` x `displayHeight`, when known: > 0) to fit
    // it; true when the size changed.
    bool fitToDisplay(int displayWidth, int displayHeight);
};

// One run's options besides the remembered settings.
struct LaunchOptions {
    std::string screenshotPath;
    double screenshotAfter = 1.0;
    bool overlay = false;
};

// Applies --windowed, --fullscreen, --size WxH, --vsync on|off, --fps-cap N, --screenshot PATH, --after S and
// --overlay; false with `error` for a bad value or an option it does not know.
bool applyArguments(const std::vector<std::string>& args, Settings& settings, LaunchOptions& launch,
                    std::string& error);

// Where F12 puts screenshots: $XDG_DATA_HOME/strikesquad/screenshots (or ~/.local/share/...).
std::string screenshotDirectory();
// Writes top-down RGBA rows as a PNG, creating the folder; false when it cannot.
bool savePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba);

}  // namespace frontend
