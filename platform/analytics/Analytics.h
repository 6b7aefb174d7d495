// Analytics.h -- game progression events (a level started, completed, failed) as the game reports them.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace platform {

enum class ProgressionStatus { Start, Complete, Fail };
inline std::span<const std::string_view> enumNames(ProgressionStatus) {
    static constexpr std::array<std::string_view, 3> names{"Start", "Complete", "Fail"};
    return names;
}

class Analytics {
  public:
    virtual ~Analytics() = default;
    virtual void progressionEvent(ProgressionStatus status, std::string_view name) = 0;
};

}  // namespace platform
