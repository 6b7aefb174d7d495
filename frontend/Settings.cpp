// Settings.cpp -- settings file, option parsing and PNG writing.
#include "frontend/Settings.h"

#include <stb_image_write.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "engine/core/Log.h"
#include "platform/device/DeviceServices.h"

namespace frontend {

namespace {

// A variable that is set but empty counts as unset. With HOME also missing or empty the path
// starts at the working directory, so the fallback ".config" gives "./.config".
std::string baseDir(const char* variable, const char* fallback) {
    if (const char* v = std::getenv(variable); v && *v) return v;
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/" + fallback;
}

// Succeeds only when the whole string is one decimal integer that fits an int: "720" passes, while
// "720p", "" and " 720" fail. from_chars stops at the first character it cannot use, hence the
// check that it reached the end. After a failure `out` may already hold the leading digits, so
// callers must not use it.
bool toInt(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

std::string Settings::defaultPath() {
    return baseDir("XDG_CONFIG_HOME", ".config") + "/strikesquad/settings.json";
}

// Starts from the defaults and overwrites a field only once its entry has passed its check, so a
// missing key needs no handling. A file that cannot be opened gives the defaults without a
// warning, as on a first run.
Settings Settings::load(const std::string& path) {
    Settings s;
    std::ifstream in(path);
    if (!in) return s;
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(in);
    } catch (const std::exception& e) {
        engine::log().warning("Settings file " + path + " is unreadable (" + e.what() + "); using defaults");
        return Settings{};
    }
    // Valid JSON can still be a bare number or an array; the key lookups below need an object.
    if (!j.is_object()) {
        engine::log().warning("Settings file " + path + " holds no settings; using defaults");
        return Settings{};
    }
    // Each value is checked on its own, so one bad entry costs only itself.
    const auto refuse = [&path](const char* key, const nlohmann::json& v) {
        // The offending value is quoted as JSON, cut to 40 characters so that a huge entry cannot
        // flood the log.
        engine::log().warning("Settings file " + path + ": \"" + key + "\" cannot be " + v.dump(-1).substr(0, 40) +
                              "; using the default");
    };
    const auto readInt = [&](const char* key, int& out, long long lo, long long hi) {
        const auto it = j.find(key);
        if (it == j.end()) return;
        // An unsigned number beyond the signed 64-bit range would wrap when read as long long, so
        // it is compared once more as unsigned. A fraction such as 1280.0 is not an integer here
        // and is refused.
        if (it->is_number_integer() && it->get<long long>() >= lo && it->get<long long>() <= hi &&
            !(it->is_number_unsigned() && it->get<unsigned long long>() > static_cast<unsigned long long>(hi)))
            out = static_cast<int>(it->get<long long>());
        else
            refuse(key, *it);
    };
    const auto readBool = [&](const char* key, bool& out) {
        const auto it = j.find(key);
        if (it == j.end()) return;
        if (it->is_boolean()) out = it->get<bool>();
        else refuse(key, *it);
    };
    const auto readFloat = [&](const char* key, float& out, double lo, double hi) {
        const auto it = j.find(key);
        if (it == j.end()) return;
        if (it->is_number() && it->get<double>() >= lo && it->get<double>() <= hi) out = it->get<float>();
        else refuse(key, *it);
    };
    readInt("width", s.width, kMinWidth, kMaxSide);
    readInt("height", s.height, kMinHeight, kMaxSide);
    readBool("fullscreen", s.fullscreen);
    readBool("vsync", s.vsync);
    readInt("fpsCap", s.fpsCap, 0, 1000);
    readFloat("mouseSensitivity", s.mouseSensitivity, 0.001, 100.0);
    readFloat("touchSensitivity", s.touchSensitivity, 0.001, 100.0);
    // Bindings are merged one at a time; entries that are not strings are skipped without a
    // warning.
    if (const auto b = j.find("bindings"); b != j.end() && b->is_object())
        for (auto& [k, v] : b->items())
            if (v.is_string()) s.bindings[k] = v.get<std::string>();
    if (const auto u = j.find("rankBoardUrl"); u != j.end()) {
        // A value that is not a string becomes "?", which is neither empty nor an https address,
        // so it falls through to the refusal below.
        const std::string url = u->is_string() ? u->get<std::string>() : std::string("?");
        if (url.empty() || (url.rfind("https://", 0) == 0 && platform::DeviceServices::isAllowedUrl(url)))
            s.rankBoardUrl = url;
        else
            refuse("rankBoardUrl", *u);
    }
    return s;
}

bool Settings::fitToDisplay(int displayWidth, int displayHeight) {
    // std::clamp needs its low bound to be no greater than its high one, so the minimum gives way
    // on a tiny display. On a 1920 wide display 2560 becomes 1920 and 100 becomes 160; on a 120
    // wide one the width becomes 120. An unknown display side leaves that side as it is.
    const int w = displayWidth > 0 ? std::clamp(width, std::min(kMinWidth, displayWidth), displayWidth) : width;
    const int h = displayHeight > 0 ? std::clamp(height, std::min(kMinHeight, displayHeight), displayHeight) : height;
    const bool changed = w != width || h != height;
    width = w;
    height = h;
    return changed;
}

bool Settings::save(const std::string& path) const {
    nlohmann::json j{{"width", width},       {"height", height},
                     {"fullscreen", fullscreen}, {"vsync", vsync},
                     {"fpsCap", fpsCap},     {"mouseSensitivity", mouseSensitivity},
                     {"touchSensitivity", touchSensitivity}, {"bindings", bindings},
                     {"rankBoardUrl", rankBoardUrl}};
    std::error_code ec;
    // The error is not checked here: if the folder is missing after this, opening the temporary
    // file fails and reports it.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    // Truncating the file in place would leave it empty if the game died mid-write.
    const std::string temp = path + ".tmp";
    const std::string text = j.dump(2) + "\n";
    std::FILE* out = std::fopen(temp.c_str(), "wb");
    if (!out) return false;
    // Flushed to the disk before the rename, so a power cut leaves the old file or the new one, never neither.
    bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0 &&
                   ::fsync(::fileno(out)) == 0;
    // fclose stands first so that the file is closed even when an earlier step failed, and its own
    // failure also counts as a failed write.
    written = std::fclose(out) == 0 && written;
    if (!written) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

// Options take effect one by one from left to right, so a later one wins over an earlier one, and
// those before a bad option have already changed `s` and `launch` when this returns false.
bool applyArguments(const std::vector<std::string>& args, Settings& s, LaunchOptions& launch, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the option's value and moves `i` past it, so the loop does
        // not read it as an option. `a` still refers to the option itself, which keeps the error
        // messages right.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--windowed") s.fullscreen = false;
        else if (a == "--fullscreen") s.fullscreen = true;
        else if (a == "--overlay") launch.overlay = true;
        else if (a == "--size") {
            if (!value(v)) return false;
            const auto x = v.find('x');
            int w = 0, h = 0;
            // The text is split at the first 'x': "1280x720" gives 1280 and 720, while
            // "1280x720x2" fails because "720x2" is not a whole integer. The range is tested last,
            // once both numbers are known to have parsed.
            if (x == std::string::npos || !toInt(v.substr(0, x), w) || !toInt(v.substr(x + 1), h) ||
                w < Settings::kMinWidth || h < Settings::kMinHeight || w > Settings::kMaxSide || h > Settings::kMaxSide) {
                error = "--size takes WIDTHxHEIGHT (from 160x120 to 16384x16384), not \"" + v + "\"";
                return false;
            }
            s.width = w, s.height = h;
        } else if (a == "--vsync") {
            if (!value(v)) return false;
            if (v != "on" && v != "off") {
                error = "--vsync takes on or off, not \"" + v + "\"";
                return false;
            }
            s.vsync = v == "on";
        } else if (a == "--fps-cap") {
            if (!value(v)) return false;
            int n = 0;
            if (!toInt(v, n) || n < 0) {
                error = "--fps-cap takes a whole number of frames per second, not \"" + v + "\"";
                return false;
            }
            s.fpsCap = n;
        } else if (a == "--screenshot") {
            if (!value(launch.screenshotPath)) return false;
        } else if (a == "--after") {
            if (!value(v)) return false;
            char* end = nullptr;
            const double d = std::strtod(v.c_str(), &end);
            // strtod leaves `end` at the first character it did not use, so "2.5s" is refused for
            // its 's'. An empty value needs its own test, since there `end` already points at the
            // terminator.
            if (v.empty() || *end != '\0' || d < 0) {
                error = "--after takes a number of seconds, not \"" + v + "\"";
                return false;
            }
            launch.screenshotAfter = d;
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    return true;
}

std::string screenshotDirectory() {
    return baseDir("XDG_DATA_HOME", ".local/share") + "/strikesquad/screenshots";
}

// `rgba` must hold at least width * height * 4 bytes, because rows are read with a stride of width
// * 4 and no padding. A bare file name has no parent folder to create.
bool savePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba) {
    std::error_code ec;
    const auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace frontend
