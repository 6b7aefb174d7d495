// LocalAnalytics.cpp -- one JSON object per line, appended as each event happens.
#include "platform/analytics/LocalAnalytics.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace platform {

LocalAnalytics::LocalAnalytics(const engine::Clock& clock, std::string path)
    : clock_(clock), path_(std::move(path)) {}

std::string LocalAnalytics::defaultPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::string base;
    // The XDG rules ignore a relative value.
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
        base = std::string(home) + "/.local/share";
    } else {
        return {};
    }
    return base + "/strikesquad/events.jsonl";
}

void LocalAnalytics::progressionEvent(ProgressionStatus status, std::string_view name) {
    nlohmann::json e;
    e["time"] = clock_.realTime();
    e["status"] = std::string(enumNames(status)[static_cast<std::size_t>(status)]);
    e["name"] = std::string(name);
    if (events_.size() >= kKeptEvents)
        events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(kKeptEvents / 2));
    events_.push_back(e);
    if (path_.empty()) return;

    std::error_code ec;
    const std::filesystem::path file(path_);
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(path_, std::ios::app);
    // Replacement characters instead of an exception: a level name is not worth a crash.
    if (out) out << e.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    out.flush();
    if ((!out || ec) && !warned_) {
        warned_ = true;
        engine::log().warning("Analytics: cannot write events to " + path_);
    }
}

}  // namespace platform
