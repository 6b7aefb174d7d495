// Log.h -- the engine's log: normal, warning and error lines, kept for tests and echoed to stderr.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static Log& instance();

    void info(std::string_view text) { write(LogLevel::Info, text); }
    void warning(std::string_view text) { write(LogLevel::Warning, text); }
    void error(std::string_view text) { write(LogLevel::Error, text); }
    void write(LogLevel level, std::string_view text);

    const std::vector<LogLine>& lines() const { return lines_; }
    // Number of kept lines containing `needle` (all levels).
    std::size_t countContaining(std::string_view needle) const;
    // Number of kept lines equal to `text`.
    std::size_t countExact(std::string_view text) const;
    void clear() { lines_.clear(); }

    // Echo to stderr: off by default in tests, on in the executables. Errors always echo.
    void setEcho(bool echo) { echo_ = echo; }
    // Silences even errors on stderr; tests that provoke errors on purpose read them from lines() instead.
    void setQuiet(bool quiet) { quiet_ = quiet; }
    // Lines beyond this are dropped from the front so a long run keeps a bounded history.
    void setCapacity(std::size_t capacity) { capacity_ = capacity; }

private:
    std::vector<LogLine> lines_;
    std::size_t capacity_ = 100000;
    bool echo_ = false;
    bool quiet_ = false;
};

inline Log& log() { return Log::instance(); }

}  // namespace engine
