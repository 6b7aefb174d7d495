// Log.h -- the engine's log: debug, info, warning and error lines routed to a file, the terminal and captures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Clock;

// Ordered by severity: a threshold lets through its own level and every level after it.
enum class LogLevel { Debug, Info, Warning, Error };

// "debug", "info", "warning" or "error".
const char* logLevelName(LogLevel level);
// Reads one of the names above; false (and `out` untouched) for anything else.
bool parseLogLevel(std::string_view text, LogLevel& out);

struct LogLine {
    LogLevel level;
    std::string text;
};

// Where a line stood when it was written: the frame and game time of the world that stamps the log.
struct LogStamp {
    std::uint64_t frame = 0;
    double gameTime = 0.0;
};

// Receives every line written while it is attached to the log.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void write(LogLevel level, std::string_view text, const LogStamp& stamp) = 0;
};

// Keeps the lines written while it lives: tests and scenarios read what was logged from one of these.
class LogCapture : public LogSink {
public:
    LogCapture();
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void write(LogLevel level, std::string_view text, const LogStamp& stamp) override;
    const std::vector<LogLine>& lines() const { return lines_; }
    // Number of kept lines containing `needle` (all levels).
    std::size_t countContaining(std::string_view needle) const;
    // Number of kept lines equal to `text`.
    std::size_t countExact(std::string_view text) const;
    void clear() { lines_.clear(); }
    // Lines beyond this are dropped from the front so a long capture keeps a bounded history.
    void setCapacity(std::size_t capacity) { capacity_ = capacity; }

private:
    std::vector<LogLine> lines_;
    std::size_t capacity_ = 100000;
};

class Log {
public:
    static Log& instance();
    ~Log();

    void debug(std::string_view text) { write(LogLevel::Debug, text); }
    void info(std::string_view text) { write(LogLevel::Info, text); }
    void warning(std::string_view text) { write(LogLevel::Warning, text); }
    void error(std::string_view text) { write(LogLevel::Error, text); }
    void write(LogLevel level, std::string_view text);

    // The terminal (stderr) shows lines from this level on; warnings and errors by default.
    void setTerminalLevel(LogLevel level) { terminalLevel_ = level; }
    LogLevel terminalLevel() const { return terminalLevel_; }
    // Nothing reaches the terminal, not even errors; tests that provoke errors read them from a capture.
    void setQuiet(bool quiet) { quiet_ = quiet; }
    bool quiet() const { return quiet_; }
    // Kept for callers of the old switch: on shows every line on the terminal, off warnings and errors only.
    void setEcho(bool echo) { terminalLevel_ = echo ? LogLevel::Debug : LogLevel::Warning; }

    // Starts writing every line to `path`, stamped; a file already there is kept as `path` + ".1" (the previous
    // run). False with a message in `error` when the folder or file cannot be made; the log then goes on without.
    bool openFile(const std::string& path, std::string& error);
    void closeFile();
    const std::string& filePath() const { return filePath_; }
    // $XDG_STATE_HOME/strikesquad/strikesquad.log, or ~/.local/state/strikesquad/strikesquad.log; empty when
    // neither variable is set.
    static std::string defaultFilePath();

    // The clock whose frame and game time stamp each line; the last world made attaches its own.
    void attachClock(const Clock* clock) { clock_ = clock; }
    // Detaches `clock` only if it is the one attached (true then), so an older world going away keeps the
    // newer one's.
    bool detachClock(const Clock* clock);

    void addSink(LogSink* sink);
    void removeSink(LogSink* sink);

    // The first capture still attached (the test runner's): the queries below read it, and read as empty
    // when nothing captures, as in the shipped game.
    LogCapture* capture() const;
    const std::vector<LogLine>& lines() const;
    std::size_t countContaining(std::string_view needle) const;
    std::size_t countExact(std::string_view text) const;
    void clear();

private:
    Log() = default;
    void writeFileLine(LogLevel level, std::string_view text, const LogStamp& stamp);

    std::vector<LogSink*> sinks_;
    std::vector<LogCapture*> captures_;
    std::FILE* file_ = nullptr;
    std::string filePath_;
    const Clock* clock_ = nullptr;
    LogLevel terminalLevel_ = LogLevel::Warning;
    bool quiet_ = false;
    friend class LogCapture;
};

inline Log& log() { return Log::instance(); }

}  // namespace engine
