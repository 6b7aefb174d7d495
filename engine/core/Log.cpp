// Log.cpp -- keeps log lines in memory and echoes them.
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

Log& Log::instance() {
    static Log log;
    return log;
}

void Log::write(LogLevel level, std::string_view text) {
    if (!quiet_ && (echo_ || level == LogLevel::Error)) {
        const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
        std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
    }
    if (lines_.size() >= capacity_) {
        lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(capacity_ / 2));
    }
    lines_.push_back({level, std::string(text)});
}

std::size_t Log::countContaining(std::string_view needle) const {
    std::size_t n = 0;
    for (const auto& l : lines_) n += l.text.find(needle) != std::string::npos;
    return n;
}

std::size_t Log::countExact(std::string_view text) const {
    std::size_t n = 0;
    for (const auto& l : lines_) n += l.text == text;
    return n;
}

}  // namespace engine
