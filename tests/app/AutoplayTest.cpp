// AutoplayTest.cpp -- the headless autoplay command: its options, its one summary line, the payout it leaves in
// the store, and the same line for the same seed.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <string>

#include "app/lib/Options.h"
#include "engine/store/SaveStore.h"

namespace {

// Checks the autoplay command in two ways: option parsing by direct calls and, where FPS_BINARY is
// defined, whole runs of the game through a shell. runGame() captures output and exit status, and
// autoplay() builds on it with a fixed mode and level and an emptied store. The main binary test
// compares the summary line with the exit status, the saved coins and a second run. Store names
// carry the process id, so test processes running side by side do not share a file.
TEST(AutoplayOptions, ModeAndLevelAreWholeNumbersFromZero) {
    struct Case {
        std::vector<const char*> args;
        bool ok;
        int mode;
        int level;
    };
    for (const Case& c : {Case{{"fps", "--autoplay"}, true, 0, 0},
                          Case{{"fps", "--autoplay", "--mode", "2", "--level", "7"}, true, 2, 7},
                          Case{{"fps", "--level", "-1"}, false, 0, 0},
                          Case{{"fps", "--mode", "x"}, false, 0, 0},
                          Case{{"fps", "--level"}, false, 0, 0},
                          Case{{"fps", "--autoplay", "--record", "r.json"}, false, 0, 0},
                          Case{{"fps", "--scenario", "s.json", "--autoplay"}, false, 0, 0}}) {
        app::Options o;
        std::string error;
        const bool ok = app::parseOptions(static_cast<int>(c.args.size()), c.args.data(), o, error);
        // The cases share their assertions, so a failure is told apart by the last argument.
        SCOPED_TRACE(c.args.back());
        EXPECT_EQ(ok, c.ok) << error;
        if (!ok) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_TRUE(o.autoplay);
        EXPECT_EQ(o.mode, c.mode);
        EXPECT_EQ(o.level, c.level);
    }
}

#ifdef FPS_BINARY
// What the first-run seeding puts in a new player's wallet.
constexpr int kFirstRunCoins = 1000;

struct Outcome {
    int status = -1;
    // Everything printed (for an autoplay run on stdout alone: the summary line).
    std::string line;
};

// Runs the game binary with `args`; what it printed and its exit status.
Outcome runGame(const std::string& args) {
    // FPS_CONTENT_DIR has to be a string literal, as it is joined to its neighbours at compile
    // time. The shell reads args as written, which lets callers add redirections.
    const std::string cmd = std::string(FPS_BINARY) + " --content " FPS_CONTENT_DIR " " + args;
    Outcome r;
    FILE* p = ::popen(cmd.c_str(), "r");
    char buf[1024];
    while (p && std::fgets(buf, sizeof buf, p)) r.line += buf;
    const int status = p ? ::pclose(p) : -1;
    // A failed popen or pclose gives -1, which does not read as a normal exit, so status is -1
    // then too.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Removes the store file first, so that earlier coins do not count, and drops stderr so that the
// output can be matched as a whole.
Outcome autoplay(const std::string& store, int seed) {
    std::filesystem::remove(store);
    return runGame("--headless --autoplay --mode 0 --level 0 --seed " + std::to_string(seed) + " --store " + store +
                   " 2>/dev/null");
}

void removeStore(const std::string& store) {
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(store + suffix);
}

TEST(AutoplayBinary, PlaysLevelZeroToItsResultAndPaysForEveryKillAndHeadshot) {
    const std::string store =
        (std::filesystem::temp_directory_path() / ("fps-autoplay-" + std::to_string(::getpid()) + ".db")).string();
    const Outcome first = autoplay(store, 1);
    // The pattern covers the output from start to final newline, so any extra text on stdout fails
    // the match.
    const std::regex shape(
        R"re(^\{"mode":0,"level":0,"result":"(complete|failed|timeout)","kills":(\d+),"headshots":(\d+),)re"
        R"re("coinsPaid":(-?\d+),"grenades":(\d+),"healthKits":(\d+),"gameSeconds":(\d+\.\d\d)\}\n$)re");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(first.line, m, shape)) << "one JSON line on stdout, got: " << first.line;
    const std::string result = m[1];
    const int kills = std::stoi(m[2]), headshots = std::stoi(m[3]), paid = std::stoi(m[4]);
    EXPECT_NE(result, "timeout") << "level 0 reaches a result screen: " << first.line;
    // The EXPECT_NE above does not end the test, so the checks from here on still allow for a
    // timeout, with exit status 2 and no payout.
    EXPECT_EQ(first.status, result == "timeout" ? 2 : 0);
    // The result screens pay; a level cut short by the time limit never reaches one.
    const int payout = result == "timeout" ? 0 : kills * 400 + headshots * 600;
    // For example, 3 kills and 1 headshot pay 3 * 400 + 600 = 1800, which leaves 2800 in the
    // store.
    EXPECT_EQ(paid, payout);

    {
        // The inner block ends the life of saved before the second run removes and refills the
        // same file.
        auto saved = engine::SaveStore::open(store);
        EXPECT_EQ(saved->getInt("haveCoins"), kFirstRunCoins + payout);
        if (result == "complete") {
            EXPECT_EQ(saved->getInt("LevelCount"), 1);
        }
        if (result == "failed") {
            EXPECT_EQ(saved->getInt("LevelCount"), 0);
        }
    }

    const Outcome again = autoplay(store, 1);
    EXPECT_EQ(again.line, first.line) << "the same seed plays the same level";
    EXPECT_EQ(again.status, first.status);
    removeStore(store);
}

TEST(AutoplayBinary, AnUnknownLevelIsAnError) {
    const std::string store =
        (std::filesystem::temp_directory_path() / ("fps-autoplay-bad-" + std::to_string(::getpid()) + ".db")).string();
    // Here stderr is merged into the captured output, because the error message is searched for in
    // it.
    const Outcome out = runGame("--headless --autoplay --level 9999 --store " + store + " 2>&1");
    EXPECT_EQ(out.status, 1);
    EXPECT_NE(out.line.find("level 9999 is not in the level table"), std::string::npos) << out.line;
    removeStore(store);
}
#endif

}  // namespace
