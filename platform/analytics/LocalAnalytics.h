// LocalAnalytics.h -- progression events kept in memory and appended to a local JSON-lines file.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/analytics/Analytics.h"

namespace engine {
class Clock;
}

namespace platform {

class LocalAnalytics : public Analytics {
  public:
    // `path` empty keeps events in memory only.
    LocalAnalytics(const engine::Clock& clock, std::string path);

    // $XDG_DATA_HOME/strikesquad/events.jsonl, or ~/.local/share/... ; empty when neither is known.
    static std::string defaultPath();

    void progressionEvent(ProgressionStatus status, std::string_view name) override;
    // The recent events (the file keeps them all): at most kKeptEvents, the oldest half dropped when full,
    // since the service lives through every level of a sitting.
    static constexpr std::size_t kKeptEvents = 512;
    const std::vector<nlohmann::json>& events() const { return events_; }
    const std::string& path() const { return path_; }
    void setPath(std::string path) { path_ = std::move(path); }

  private:
    const engine::Clock& clock_;
    std::string path_;
    std::vector<nlohmann::json> events_;
    bool warned_ = false;
};

}  // namespace platform
