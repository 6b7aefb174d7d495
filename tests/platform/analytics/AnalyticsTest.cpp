// AnalyticsTest.cpp -- progression events as JSON lines in a file and in memory, and the default file place.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/World.h"
#include "platform/analytics/LocalAnalytics.h"

namespace {

namespace fs = std::filesystem;

// Fixture giving each test its own World, whose clock stamps the events, and a folder path named
// after the process so that parallel runs do not share files. It never creates the folder: a test
// that finds it afterwards knows LocalAnalytics made it.
class AnalyticsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("fps-analytics-" + std::to_string(::getpid()));
        // A process id can come round again, so a folder left by a run that died is cleared first.
        // Its old lines would otherwise spoil the line count or the check that nothing was
        // written.
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
    engine::World world;
};

TEST_F(AnalyticsTest, EachEventIsOneJsonLineWithRealTime) {
    // Neither folder level exists yet, so opening this file later also proves that the service
    // creates missing parents.
    const fs::path file = dir / "nested" / "events.jsonl";
    platform::LocalAnalytics analytics(world.clock(), file.string());
    struct Case {
        platform::ProgressionStatus status;
        const char* name;
        const char* statusText;
        double time;
    };
    // The last name holds quotes and a newline. Unless both are escaped, the record would break
    // over two lines and the parse below would throw.
    const Case cases[] = {{platform::ProgressionStatus::Start, "Level1", "Start", 0.0},
                          {platform::ProgressionStatus::Complete, "Level1", "Complete", 0.5},
                          {platform::ProgressionStatus::Fail, "Level \"2\"\n", "Fail", 1.0}};
    world.clock().setTimeScale(0);  // real time, not game time
    for (const Case& c : cases) {
        // The table holds absolute times but the call takes an amount, so the difference is
        // passed: 0, then 0.5, then 0.5 again.
        world.advanceRealSeconds(c.time - world.clock().realTime(), 0.25);
        analytics.progressionEvent(c.status, c.name);
    }
    // The service is still alive here, so every event must reach the file without waiting for its
    // destructor.
    std::ifstream in(file);
    ASSERT_TRUE(in.good());
    std::string line;
    std::size_t n = 0;
    while (std::getline(in, line)) {
        // Stops before cases[n] can run past the table when the file has too many lines.
        ASSERT_LT(n, std::size(cases));
        const auto j = nlohmann::json::parse(line);
        EXPECT_EQ(j.size(), 3u);
        EXPECT_EQ(j.at("status"), cases[n].statusText);
        EXPECT_EQ(j.at("name"), cases[n].name);
        EXPECT_NEAR(j.at("time").get<double>(), cases[n].time, 1e-9);
        EXPECT_EQ(analytics.events()[n], j);
        ++n;
    }
    // Catches a short or empty file, which the loop alone would let pass.
    EXPECT_EQ(n, std::size(cases));
}

TEST_F(AnalyticsTest, AnEmptyPathKeepsEventsInMemoryOnly) {
    platform::LocalAnalytics analytics(world.clock(), "");
    analytics.progressionEvent(platform::ProgressionStatus::Start, "Level1");
    ASSERT_EQ(analytics.events().size(), 1u);
    EXPECT_EQ(analytics.events()[0].at("name"), "Level1");
    EXPECT_FALSE(fs::exists(dir));
}

// The service lasts the whole sitting, a level's start and end apiece: memory keeps only recent events.
TEST_F(AnalyticsTest, MemoryKeepsOnlyRecentEventsOverALongSitting) {
    platform::LocalAnalytics analytics(world.clock(), "");
    // Overruns the limit several times and ends 5 past a multiple of it, so trimming has to work
    // repeatedly and not just once.
    const std::size_t total = 3 * platform::LocalAnalytics::kKeptEvents + 5;
    for (std::size_t i = 0; i < total; ++i)
        analytics.progressionEvent(platform::ProgressionStatus::Start, "Level" + std::to_string(i));
    EXPECT_LE(analytics.events().size(), platform::LocalAnalytics::kKeptEvents);
    // The lower bound leaves room for dropping old events in batches, but not for throwing away
    // more than half of the limit.
    EXPECT_GE(analytics.events().size(), platform::LocalAnalytics::kKeptEvents / 2);
    EXPECT_EQ(analytics.events().back().at("name"), "Level" + std::to_string(total - 1));
}

TEST_F(AnalyticsTest, DefaultPathFollowsXdgDataHome) {
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    // Copied at once, because setenv and unsetenv may invalidate what getenv returned. The raw
    // pointers are later only tested for null, which tells an unset variable from an empty one.
    const std::string keepXdg = savedXdg ? savedXdg : "";
    const char* savedHome = std::getenv("HOME");
    const std::string keepHome = savedHome ? savedHome : "";
    struct Case {
        const char* xdg;  // null: unset
        const char* home;
        const char* expected;
    };
    // A relative XDG_DATA_HOME is ignored in favour of HOME. With neither variable set the path is
    // empty, which the constructor takes as memory only.
    const Case cases[] = {{"/data", "/home/p", "/data/strikesquad/events.jsonl"},
                          {nullptr, "/home/p", "/home/p/.local/share/strikesquad/events.jsonl"},
                          {"relative", "/home/p", "/home/p/.local/share/strikesquad/events.jsonl"},
                          {nullptr, nullptr, ""}};
    for (const Case& c : cases) {
        if (c.xdg)
            ::setenv("XDG_DATA_HOME", c.xdg, 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        if (c.home)
            ::setenv("HOME", c.home, 1);
        else
            ::unsetenv("HOME");
        // EXPECT rather than ASSERT, so a mismatch still reaches the code below that restores the
        // environment for later tests.
        EXPECT_EQ(platform::LocalAnalytics::defaultPath(), c.expected);
    }
    if (savedXdg)
        ::setenv("XDG_DATA_HOME", keepXdg.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    if (savedHome)
        ::setenv("HOME", keepHome.c_str(), 1);
    else
        ::unsetenv("HOME");
}

}  // namespace
