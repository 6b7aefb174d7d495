// WallClock.h -- the local date and time, handed out only through the engine so runs can be recorded and replayed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

struct DateTime {
    int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    // Seconds since 1970-01-01 00:00:00 of this local date and time, ignoring time zones.
    std::int64_t toSeconds() const;
    static DateTime fromSeconds(std::int64_t seconds);
    // "MM/dd/yyyy HH:mm:ss", the text form the game stores and parses back.
    std::string toText() const;
    static bool parse(const std::string& text, DateTime& out);
    friend bool operator==(const DateTime&, const DateTime&) = default;
};

class WallClock {
public:
    // The machine's local time; the only place the engine reads the system clock.
    static DateTime systemNow();
    DateTime now() const { return source_ ? source_() : systemNow(); }
    // Tests, headless runs and replays fix the date through a source of their own.
    void setSource(std::function<DateTime()> source) { source_ = std::move(source); }

private:
    std::function<DateTime()> source_;
};

}  // namespace engine
