// LogTest.cpp -- the log's routing: levels on the terminal, captures, the stamped file and where it lives.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;

// The terminal as a player would see it for the length of one test, whatever the test runner chose.
class TerminalLog {
public:
    // The member initialisers run before the body, so the old level and quiet flag are saved
    // before either is overwritten. Quiet must go off as well, since it would hide every line
    // whatever the level.
    explicit TerminalLog(LogLevel level)
        : level_(engine::log().terminalLevel()), quiet_(engine::log().quiet()) {
        engine::log().setQuiet(false);
        engine::log().setTerminalLevel(level);
    }
    ~TerminalLog() {
        engine::log().setTerminalLevel(level_);
        engine::log().setQuiet(quiet_);
    }

private:
    // Settings found at construction. The log is shared by the whole process, so a test that left
    // its own values behind would change what later tests print.
    LogLevel level_;
    bool quiet_;
};

// A folder of its own under the temp directory, removed afterwards.
struct ScratchDir {
    // The process id keeps test binaries running at the same time apart, and the test name keeps
    // tests in one process apart. current_test_info() is null outside a running test, so build a
    // ScratchDir only inside a test body.
    fs::path path = fs::temp_directory_path() / ("fps-log-" + std::to_string(::getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier process with the same id may have left. The folder itself is not
    // created here; a test that needs it to exist makes it.
    ScratchDir() { fs::remove_all(path); }
    ~ScratchDir() {
        // With an error code, a failed removal is reported there instead of thrown, and an
        // exception leaving a destructor would end the whole run.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// A file that cannot be opened reads as an empty string, so a missing file shows up as a failed
// expectation in the caller and not as an exception.
std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Restores an environment variable on the way out.
class EnvVar {
public:
    // Only the pointer to the name is kept, so pass a literal or something that outlives this
    // object. The value is copied, because a later setenv may invalidate what getenv returned.
    explicit EnvVar(const char* name) : name_(name) {
        if (const char* v = std::getenv(name)) old_ = v;
    }
    ~EnvVar() {
        // An empty optional means the variable was not set at all, which is not the same as set to
        // empty text, so it is unset again.
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(Log, LevelNamesReadBackAndNothingElseReads) {
    for (LogLevel l : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error}) {
        // Starts from a level other than the expected one, so a parse that returns true without
        // writing its result fails the comparison below.
        LogLevel read = l == LogLevel::Debug ? LogLevel::Error : LogLevel::Debug;
        EXPECT_TRUE(engine::parseLogLevel(engine::logLevelName(l), read)) << engine::logLevelName(l);
        EXPECT_EQ(read, l);
    }
    for (const char* bad : {"", "Warning", "warn", "verbose", "error ", "3"}) {
        LogLevel read = LogLevel::Info;
        EXPECT_FALSE(engine::parseLogLevel(bad, read)) << '"' << bad << '"';
        EXPECT_EQ(read, LogLevel::Info) << "a refused name leaves the level alone";
    }
}

TEST(Log, TerminalShowsLinesFromItsLevelOn) {
    struct Case {
        LogLevel threshold;
        const char* expected;
    };
    // The threshold is inclusive, and only warnings and errors carry a prefix on the terminal. At
    // Warning, for example, "d" and "i" vanish while "warning: w" and "error: e" stay.
    for (const Case& c : {Case{LogLevel::Debug, "d\ni\nwarning: w\nerror: e\n"},
                          Case{LogLevel::Info, "i\nwarning: w\nerror: e\n"},
                          Case{LogLevel::Warning, "warning: w\nerror: e\n"},
                          Case{LogLevel::Error, "error: e\n"}}) {
        SCOPED_TRACE(engine::logLevelName(c.threshold));
        TerminalLog terminal(c.threshold);
        ::testing::internal::CaptureStderr();
        engine::log().debug("d");
        engine::log().info("i");
        engine::log().warning("w");
        engine::log().error("e");
        // Fetching the text also ends the capture. GoogleTest allows one stderr capture at a time,
        // so this has to happen before the next pass starts another.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.expected);
    }
}

TEST(Log, QuietKeepsEvenErrorsOffTheTerminalButCapturesStillSeeThem) {
    TerminalLog terminal(LogLevel::Debug);
    // The level is already Debug, so the quiet flag alone can be what keeps the error off the
    // terminal. The guard above puts the flag back.
    engine::log().setQuiet(true);
    engine::LogCapture capture;
    ::testing::internal::CaptureStderr();
    engine::log().error("Enemies Being All Spawned!");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(capture.countExact("Enemies Being All Spawned!"), 1u);
}

TEST(Log, EveryAttachedCaptureSeesEveryLevelWhileItLives) {
    // Starts the log's own record from nothing, so that the count of four at the end covers just
    // the lines written here.
    engine::log().clear();
    {
        engine::LogCapture outer;
        engine::log().debug("first");
        {
            engine::LogCapture inner;
            engine::log().info("second");
            engine::log().error("third line");
            // An assertion that leaves the test, because the next check indexes the second line.
            // The inner capture was attached after "first" and so holds two lines, not three.
            ASSERT_EQ(inner.lines().size(), 2u);
            EXPECT_EQ(inner.lines()[1].level, LogLevel::Error);
            EXPECT_EQ(inner.countContaining("line"), 1u);
        }
        engine::log().warning("fourth");
        // "first", the two lines the inner capture also saw, and "fourth" make four, which puts
        // "fourth" at index 3.
        ASSERT_EQ(outer.lines().size(), 4u);
        EXPECT_EQ(outer.lines()[0].level, LogLevel::Debug);
        EXPECT_EQ(outer.lines()[0].text, "first");
        EXPECT_EQ(outer.lines()[3].level, LogLevel::Warning);
    }
    // The log's own queries read the test runner's capture, attached before any test ran.
    EXPECT_EQ(engine::log().countExact("fourth"), 1u);
    EXPECT_EQ(engine::log().lines().size(), 4u);
}

TEST(Log, FileLinesCarryWallTimeFrameAndGameTimeAndThePreviousRunIsKept) {
    ScratchDir dir;
    // Neither the scratch folder nor "nested" exists yet, so opening the file has to create the
    // missing folders too.
    const fs::path file = dir.path / "nested" / "strikesquad.log";
    std::string error;
    engine::World world;
    ASSERT_TRUE(engine::log().openFile(file.string(), error)) << error;
    EXPECT_EQ(engine::log().filePath(), file.string());
    engine::log().info("first run");
    engine::log().closeFile();

    // Opening the same path again starts a fresh file and moves the earlier one to the same name
    // with ".1" added, which is where "first run" is looked for below.
    ASSERT_TRUE(engine::log().openFile(file.string(), error)) << error;
    // Three steps of 1/60 s give frame 3 and 0.05 s of game time, which the stamp prints as
    // "0.050".
    for (int i = 0; i < 3; ++i) world.step(1.0 / 60.0);
    engine::log().debug("11 Lengthh");
    engine::log().error("Enemies Being All Spawned!");
    engine::log().closeFile();
    engine::log().info("after the file closed");

    EXPECT_NE(readFile(fs::path(file.string() + ".1")).find("first run"), std::string::npos);
    const std::string text = readFile(file);
    // The groups are frame, game time, level and text. The wall time is matched for its shape
    // only, since its value differs from run to run.
    const std::regex line(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} frame (\d+) t (\d+\.\d{3}) (\w+): (.*))");
    std::istringstream in(text);
    std::string l;
    std::vector<std::string> kept;
    while (std::getline(in, l)) kept.push_back(l);
    // Two lines prove that neither the first run nor the line logged after closing ended up in
    // this file.
    ASSERT_EQ(kept.size(), 2u) << text;
    std::smatch m;
    ASSERT_TRUE(std::regex_match(kept[0], m, line)) << kept[0];
    EXPECT_EQ(m[1], "3");
    EXPECT_EQ(m[2], "0.050");
    EXPECT_EQ(m[3], "debug");
    EXPECT_EQ(m[4], "11 Lengthh");
    ASSERT_TRUE(std::regex_match(kept[1], m, line)) << kept[1];
    EXPECT_EQ(m[3], "error");
    EXPECT_EQ(m[4], "Enemies Being All Spawned!");
}

TEST(Log, AFileThatCannotBeMadeIsReportedAndTheLogGoesOn) {
    ScratchDir dir;
    fs::create_directories(dir.path);
    // A plain file stands where a folder is needed, so opening fails whatever rights the user has.
    // The temporary stream closes at the end of this statement, before the log tries the path.
    std::ofstream(dir.path / "plain") << "not a folder";
    std::string error;
    EXPECT_FALSE(engine::log().openFile((dir.path / "plain" / "strikesquad.log").string(), error));
    EXPECT_NE(error.find("plain"), std::string::npos) << error;
    EXPECT_TRUE(engine::log().filePath().empty());
    engine::LogCapture capture;
    engine::log().info("still logging");
    EXPECT_EQ(capture.countExact("still logging"), 1u);
}

TEST(Log, TheFileLivesInTheStateFolder) {
    // Both variables are saved before the first change and restored when the test ends, even after
    // a failed expectation.
    EnvVar state("XDG_STATE_HOME");
    EnvVar home("HOME");
    ::setenv("HOME", "/home/player", 1);
    ::setenv("XDG_STATE_HOME", "/var/state", 1);
    EXPECT_EQ(engine::Log::defaultFilePath(), "/var/state/strikesquad/strikesquad.log");
    ::setenv("XDG_STATE_HOME", "", 1);
    // An empty XDG_STATE_HOME counts as unset, so the path falls back to .local/state under HOME.
    EXPECT_EQ(engine::Log::defaultFilePath(), "/home/player/.local/state/strikesquad/strikesquad.log");
    ::unsetenv("XDG_STATE_HOME");
    EXPECT_EQ(engine::Log::defaultFilePath(), "/home/player/.local/state/strikesquad/strikesquad.log");
    ::unsetenv("HOME");
    // With neither variable there is no folder to build on, and the answer is an empty path, not a
    // relative one.
    EXPECT_EQ(engine::Log::defaultFilePath(), "");
}

}  // namespace
