// Settings.cpp -- settings file, option parsing and PNG writing.
#include "frontend/Settings.h"

#include <stb_image_write.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "platform/device/DeviceServices.h"

namespace frontend {

namespace {

std::string baseDir(const char* variable, const char* fallback) {
    if (const char* v = std::getenv(variable); v && *v) return v;
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/" + fallback;
}

bool toInt(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

std::string Settings::defaultPath() {
    return baseDir("XDG_CONFIG_HOME", ".config") + "/strikesquad/settings.json";
}

Settings Settings::load(const std::string& path) {
    Settings s;
    std::ifstream in(path);
    if (!in) return s;
    try {
        const nlohmann::json j = nlohmann::json::parse(in);
        s.width = j.value("width", s.width);
        s.height = j.value("height", s.height);
        s.fullscreen = j.value("fullscreen", s.fullscreen);
        s.vsync = j.value("vsync", s.vsync);
        s.fpsCap = j.value("fpsCap", s.fpsCap);
        s.mouseSensitivity = j.value("mouseSensitivity", s.mouseSensitivity);
        s.touchSensitivity = j.value("touchSensitivity", s.touchSensitivity);
        if (j.contains("bindings") && j["bindings"].is_object())
            for (auto& [k, v] : j["bindings"].items())
                if (v.is_string()) s.bindings[k] = v.get<std::string>();
        if (j.contains("rankBoardUrl") && j["rankBoardUrl"].is_string()) {
            const std::string url = j["rankBoardUrl"].get<std::string>();
            if (url.empty() || (url.rfind("https://", 0) == 0 && platform::DeviceServices::isAllowedUrl(url)))
                s.rankBoardUrl = url;
            else
                engine::log().warning("Settings: rankBoardUrl \"" + url + "\" is not a plain https address; ignored");
        }
    } catch (const std::exception& e) {
        engine::log().warning("Settings file " + path + " is unreadable (" + e.what() + "); using defaults");
        return Settings{};
    }
    if (s.width < 160 || s.height < 120) s.width = 1280, s.height = 720;
    return s;
}

bool Settings::save(const std::string& path) const {
    nlohmann::json j{{"width", width},       {"height", height},
                     {"fullscreen", fullscreen}, {"vsync", vsync},
                     {"fpsCap", fpsCap},     {"mouseSensitivity", mouseSensitivity},
                     {"touchSensitivity", touchSensitivity}, {"bindings", bindings},
                     {"rankBoardUrl", rankBoardUrl}};
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::ofstream out(path);
    if (!out) return false;
    out << j.dump(2) << "\n";
    return static_cast<bool>(out);
}

bool applyArguments(const std::vector<std::string>& args, Settings& s, LaunchOptions& launch, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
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
            if (x == std::string::npos || !toInt(v.substr(0, x), w) || !toInt(v.substr(x + 1), h) || w < 160 ||
                h < 120) {
                error = "--size takes WIDTHxHEIGHT (at least 160x120), not \"" + v + "\"";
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

bool savePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba) {
    std::error_code ec;
    const auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace frontend
