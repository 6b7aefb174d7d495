// LogFileTest.cpp -- the game binary's log: every line in the file under the state folder, the terminal quiet
// at the default level, and the options that change that.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "app/lib/Options.h"

namespace {

namespace fs = std::filesystem;

// Each row calls parseOptions directly, so these checks need no game binary. A row gives the
// arguments, whether they parse, the terminal level that results, and whether the user chose that
// level.
TEST(LogOptions, LevelAndVerboseSetTheTerminalLevel) {
    struct Case {
        std::vector<const char*> args;
        bool ok;
        engine::LogLevel level;
        bool given;
    };
    // The first row fixes the default: Warning with given false. The --verbose row must end
    // exactly like --log-level debug: Debug with given true.
    for (const Case& c : {Case{{"fps"}, true, engine::LogLevel::Warning, false},
                          Case{{"fps", "--log-level", "error"}, true, engine::LogLevel::Error, true},
                          Case{{"fps", "--log-level", "info"}, true, engine::LogLevel::Info, true},
                          Case{{"fps", "--log-level", "debug"}, true, engine::LogLevel::Debug, true},
                          Case{{"fps", "--verbose"}, true, engine::LogLevel::Debug, true},
                          Case{{"fps", "--log-level", "loud"}, false, engine::LogLevel::Warning, false},
                          Case{{"fps", "--log-level"}, false, engine::LogLevel::Warning, false}}) {
        app::Options o;
        std::string error;
        // The last argument labels a failing row, since the first is the program name in all of
        // them.
        SCOPED_TRACE(c.args.back());
        EXPECT_EQ(app::parseOptions(static_cast<int>(c.args.size()), c.args.data(), o, error), c.ok) << error;
        // For a refused row the message must name --log-level, and the loop then moves on, so the
        // level and given values in those rows are not compared.
        if (!c.ok) {
            EXPECT_NE(error.find("--log-level"), std::string::npos) << error;
            continue;
        }
        EXPECT_EQ(o.logLevel, c.level);
        EXPECT_EQ(o.logLevelGiven, c.given);
        // The log options are used up by the parser. Had they stayed in rest, they would be handed
        // on with the leftover arguments.
        EXPECT_TRUE(o.rest.empty());
    }
}

#ifdef FPS_BINARY
// A file that cannot be opened reads as an empty string, so a test for absence has to ask
// fs::exists instead.
std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// One run of the game binary with its own state folder and store; stdout and stderr kept apart.
struct GameRun {
    // Process id and test name together keep parallel runs apart. current_test_info() is null
    // outside a running test, so a GameRun has to be created inside a test body.
    fs::path dir = fs::temp_directory_path() /
                   ("fps-logfile-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Stays -1 until a run finishes, and returns to -1 when the game does not exit normally, for
    // example when a signal ends it.
    int status = -1;
    std::string out, err;

    GameRun() {
        // A folder left by an earlier process with the same id would bring its old log along, so
        // it goes first.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~GameRun() {
        // The error_code form reports a failed removal without throwing, because an exception
        // leaving a destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Each run starts from a new store, so each is a first run that logs the same lines.
    void operator()(const std::string& args) {
        // The state folder is left alone, so a second call on the same object finds the log of the
        // first. Removing a file that is not there is no error.
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(dir / (std::string("s.db") + suffix));
        // The shell splits args into words, and the XDG_STATE_HOME prefix holds for this one
        // command, leaving the test process's own environment unchanged.
        const std::string cmd = "XDG_STATE_HOME=" + (dir / "state").string() + " " + FPS_BINARY +
                                " --content " FPS_CONTENT_DIR " --store " + (dir / "s.db").string() + " " + args +
                                " >" + (dir / "out").string() + " 2>" + (dir / "err").string();
        const int s = std::system(cmd.c_str());
        status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
        out = readFile(dir / "out");
        err = readFile(dir / "err");
    }
    std::string logFile() const { return readFile(dir / "state" / "strikesquad" / "strikesquad.log"); }
};

TEST(LogFile, AHeadlessBotRunPrintsOnlyItsSummaryAndWritesEveryLineToTheFile) {
    GameRun run;
    run("--headless --autoplay --mode 0 --level 0 --seed 1");
    EXPECT_EQ(run.status, 0);
    // regex_match must cover the whole output, so a second line or any text around the one-line
    // JSON object fails the check.
    EXPECT_TRUE(std::regex_match(run.out, std::regex(R"(^\{"mode":0,[^\n]*\}\n$)"))) << run.out;
    EXPECT_EQ(run.err, "");
    const std::string log = run.logFile();
    // The level's own lines, stamped: the mission start and the spawner's wave checks.
    EXPECT_TRUE(std::regex_search(log, std::regex(R"(\d\d:\d\d:\d\d\.\d{3} frame \d+ t \d+\.\d{3} info: Solo Mode\n)")))
        << log;
    EXPECT_NE(log.find("info: 11 Lengthh\n"), std::string::npos) << log;
}

// Both runs use one GameRun, because the second run can only set aside a log that the first one
// left in the same state folder.
TEST(LogFile, AHeadlessRunKeepsTheTerminalQuietAndThePreviousFileAsDotOne) {
    GameRun run;
    run("--headless --seconds 1");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    // The text is kept before the second run, which moves this file to strikesquad.log.1. The last
    // check then compares the two byte for byte.
    const std::string first = run.logFile();
    EXPECT_NE(first.find("info: Reset\n"), std::string::npos) << first;
    run("--headless --seconds 1 --log-level info");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.err.find("Reset\n"), std::string::npos) << "info lines reach the terminal when asked: " << run.err;
    EXPECT_EQ(readFile(run.dir / "state" / "strikesquad" / "strikesquad.log.1"), first);
}

TEST(LogFile, AnUnknownLevelIsRefusedBeforeAnythingRuns) {
    GameRun run;
    run("--headless --log-level chatty");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("--log-level takes error, warning, info or debug"), std::string::npos) << run.err;
    // No log file may exist yet, which shows that the bad option stopped the program before
    // logging began.
    EXPECT_FALSE(fs::exists(run.dir / "state" / "strikesquad" / "strikesquad.log"));
}
#endif

}  // namespace
