// Log.cpp -- routes each line to the file, the terminal and the attached sinks.
#include "engine/core/Log.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/core/Clock.h"

namespace engine {

// Sends log text from one process-wide Log to stderr, an open file and the attached sinks.
// Log::write takes the frame and game time from the attached clock, applies the quiet switch and
// the level threshold to stderr alone, and gives the same text and stamp to the file and the
// sinks. A LogCapture is a sink that registers itself when built and unregisters when destroyed,
// and the log's query methods read the oldest capture still registered. Sinks and the clock are
// held by bare pointer, so they must be detached before they die.
const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

// Compares against logLevelName, so parsing and printing share one set of names. The match is
// exact: "error" is accepted, "Error" is not.
bool parseLogLevel(std::string_view text, LogLevel& out) {
    for (LogLevel l : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error}) {
        if (text == logLevelName(l)) {
            out = l;
            return true;
        }
    }
    return false;
}

// Registers twice: as a sink to receive lines, and in captures_ so the log's own queries can find
// it.
LogCapture::LogCapture() {
    Log& log = Log::instance();
    log.addSink(this);
    log.captures_.push_back(this);
}

LogCapture::~LogCapture() {
    Log& log = Log::instance();
    log.removeSink(this);
    std::erase(log.captures_, this);
}

void LogCapture::write(LogLevel level, std::string_view text, const LogStamp&) {
    if (lines_.size() >= capacity_) {
        lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(capacity_ / 2));
    }
    lines_.push_back({level, std::string(text)});
}

std::size_t LogCapture::countContaining(std::string_view needle) const {
    std::size_t n = 0;
    for (const auto& l : lines_) n += l.text.find(needle) != std::string::npos;
    return n;
}

std::size_t LogCapture::countExact(std::string_view text) const {
    std::size_t n = 0;
    for (const auto& l : lines_) n += l.text == text;
    return n;
}

Log& Log::instance() {
    static Log log;
    return log;
}

Log::~Log() { closeFile(); }

void Log::write(LogLevel level, std::string_view text) {
    LogStamp stamp;
    // Without a clock the stamp stays at frame 0 and time 0, so logging works before a world
    // exists.
    if (clock_) {
        stamp.frame = clock_->frameCount();
        stamp.gameTime = clock_->time();
    }
    if (!quiet_ && level >= terminalLevel_) {
        const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
        // A string_view need not end in a null character, so the length is passed along with the
        // pointer.
        std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
    }
    if (file_) writeFileLine(level, text, stamp);
    for (LogSink* sink : sinks_) sink->write(level, text, stamp);
}

void Log::writeFileLine(LogLevel level, std::string_view text, const LogStamp& stamp) {
    // Stamps are for reading the file afterwards; nothing in the game ever sees this reading of the clock.
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // Keeps just the part below one second, since strftime prints whole seconds: 1234567 ms leaves
    // 567.
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    ::localtime_r(&seconds, &local);
    char wall[32];
    std::strftime(wall, sizeof wall, "%Y-%m-%d %H:%M:%S", &local);
    std::fprintf(file_, "%s.%03d frame %llu t %.3f %s: %.*s\n", wall, static_cast<int>(millis),
                 static_cast<unsigned long long>(stamp.frame), stamp.gameTime, logLevelName(level),
                 static_cast<int>(text.size()), text.data());
}

// The old file is closed before anything can fail, so a false result leaves the log with no file
// at all.
bool Log::openFile(const std::string& path, std::string& error) {
    closeFile();
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path p(path);
    // A bare file name has no parent folder, and asking to create an empty path would report an
    // error.
    if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
    if (ec) {
        error = "cannot make the log folder " + p.parent_path().string() + ": " + ec.message();
        return false;
    }
    // The rename replaces an existing ".1" file, so one earlier log is kept and not a growing
    // series.
    if (fs::exists(p, ec)) {
        fs::rename(p, fs::path(path + ".1"), ec);
        // A previous log that cannot be kept aside is overwritten rather than stopping the game.
        ec.clear();
    }
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        error = "cannot open the log file " + path;
        return false;
    }
    // Whole lines reach the disk as they are written, so a crash leaves the log up to its last line.
    std::setvbuf(file_, nullptr, _IOLBF, 1 << 14);
    filePath_ = path;
    return true;
}

void Log::closeFile() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    filePath_.clear();
}

std::string Log::defaultFilePath() {
    std::filesystem::path dir;
    // A variable that is set but empty counts as unset and falls through to the next choice.
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state) {
        dir = state;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        dir = std::filesystem::path(home) / ".local" / "state";
    } else {
        return {};
    }
    return (dir / "strikesquad" / "strikesquad.log").string();
}

bool Log::detachClock(const Clock* clock) {
    if (clock_ != clock) return false;
    clock_ = nullptr;
    return true;
}

// Adding the same sink twice has no effect, so it doesn't receive a line twice.
void Log::addSink(LogSink* sink) {
    if (std::find(sinks_.begin(), sinks_.end(), sink) == sinks_.end()) sinks_.push_back(sink);
}

void Log::removeSink(LogSink* sink) { std::erase(sinks_, sink); }

LogCapture* Log::capture() const { return captures_.empty() ? nullptr : captures_.front(); }

const std::vector<LogLine>& Log::lines() const {
    // The result is a reference, so the empty answer needs a vector that outlives the call.
    static const std::vector<LogLine> none;
    const LogCapture* c = capture();
    return c ? c->lines() : none;
}

std::size_t Log::countContaining(std::string_view needle) const {
    const LogCapture* c = capture();
    return c ? c->countContaining(needle) : 0;
}

std::size_t Log::countExact(std::string_view text) const {
    const LogCapture* c = capture();
    return c ? c->countExact(text) : 0;
}

void Log::clear() {
    if (LogCapture* c = capture()) c->clear();
}

}  // namespace engine
