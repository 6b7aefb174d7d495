// OptionsTest.cpp -- the command line: unknown options refused in every mode, the help text naming every
// option, and a screenshot with no display drawn offscreen (or refused with a reason).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/lib/Options.h"

namespace {

// A refused row passes when the error text contains errorMentions, so the user is told which
// option was wrong. Accepted rows leave that text empty, and it is not looked at.
TEST(CommandLine, UnknownOrBadOptionsAreRefusedAndWindowOptionsKept) {
    struct Case {
        std::vector<const char*> args;
        bool ok;
        const char* errorMentions;
    };
    // Bad options must be caught wherever they stand: "--headless --sede 3" names --sede although
    // --headless is fine. The --frame-time rows probe both ends of the range, since 1e-300 is
    // positive and 1e30 is finite, yet both are refused, while 0.02 passes.
    for (const Case& c : {Case{{"fps", "--bogus"}, false, "--bogus"},
                          Case{{"fps", "--sede", "3"}, false, "--sede"},
                          Case{{"fps", "--headless", "--sede", "3"}, false, "--sede"},
                          Case{{"fps", "-x"}, false, "-x"},
                          Case{{"fps", "stray"}, false, "stray"},
                          Case{{"fps", "--size", "12x9"}, false, "--size"},
                          Case{{"fps", "--fps-cap"}, false, "--fps-cap"},
                          // Frame times and run lengths that would hang the fixed-step loop or the run.
                          Case{{"fps", "--headless", "--frame-time", "nan"}, false, "--frame-time"},
                          Case{{"fps", "--headless", "--frame-time", "1e-300"}, false, "--frame-time"},
                          Case{{"fps", "--headless", "--frame-time", "inf"}, false, "--frame-time"},
                          Case{{"fps", "--headless", "--frame-time", "0"}, false, "--frame-time"},
                          Case{{"fps", "--headless", "--frame-time", "1e30"}, false, "--frame-time"},
                          Case{{"fps", "--headless", "--seconds", "nan"}, false, "--seconds"},
                          Case{{"fps", "--headless", "--seconds", "1e300"}, false, "--seconds"},
                          Case{{"fps", "--headless", "--frame-time", "0.02", "--seconds", "3"}, true, ""},
                          Case{{"fps", "--scenario", "s.json", "--screenshot", "a.png"}, false, "--screenshot"},
                          Case{{"fps", "--size", "800x600", "--fps-cap", "12", "--vsync", "off", "--windowed"}, true, ""},
                          Case{{"fps", "--headless", "--overlay", "--fullscreen"}, true, ""},
                          Case{{"fps", "--seed", "4", "--screenshot", "a.png", "--after", "0.5"}, true, ""}}) {
        app::Options o;
        std::string error;
        // Several rows share --headless as their first argument, so this label alone does not
        // single them out; the error text printed with a failure helps there.
        SCOPED_TRACE(c.args[1]);
        EXPECT_EQ(app::parseOptions(static_cast<int>(c.args.size()), c.args.data(), o, error), c.ok) << error;
        if (!c.ok) {
            EXPECT_NE(error.find(c.errorMentions), std::string::npos) << error;
        }
    }
    app::Options o;
    std::string error;
    const char* shot[] = {"fps", "--screenshot", "a.png", "--size", "640x360"};
    // The count 5 includes the program name and has to follow any change to the array. The checks
    // below read what this call fills in, hence the ASSERT.
    ASSERT_TRUE(app::parseOptions(5, shot, o, error)) << error;
    EXPECT_TRUE(o.screenshot);
    // Parsing sets the screenshot flag and also passes the window options on in rest, in their
    // given order and without the program name.
    EXPECT_EQ(o.rest, (std::vector<std::string>{"--screenshot", "a.png", "--size", "640x360"}));
}

// The list is kept by hand and each name is searched for as plain text, so a new option is covered
// once it is added here.
TEST(CommandLine, HelpNamesEveryOptionAndTheKeys) {
    const std::string help = app::usage();
    for (const char* option : {"--headless", "--scene", "--seconds", "--seed", "--store", "--scenario", "--frame-time",
                               "--content", "--record", "--replay", "--autoplay", "--mode", "--level", "--list-types",
                               "--help", "--version", "--windowed", "--fullscreen", "--size", "--vsync", "--fps-cap",
                               "--overlay", "--screenshot", "--after", "F11", "F12", "F3", "Esc"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
    // The bot plays in a window unless told otherwise.
    EXPECT_NE(help.find("in a window unless"), std::string::npos);
}

#ifdef FPS_BINARY
// Holds stdout and stderr in one string, in contrast to a test that needs the two apart. A status
// of -1 means the program did not start or did not exit normally.
struct RunResult {
    int status = -1;
    std::string output;
};

// Both display variables are removed, so the game finds no X11 or Wayland display through them
// even on a developer's desktop. popen reads just stdout, so stderr is folded into it.
RunResult run(const std::string& args) {
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(FPS_BINARY) + " " + args + " 2>&1";
    RunResult r;
    FILE* p = ::popen(cmd.c_str(), "r");
    // fgets takes at most 511 characters at a time; a longer line arrives in pieces that are
    // joined again by appending.
    char buf[512];
    while (p && std::fgets(buf, sizeof buf, p)) r.output += buf;
    // Reading to the end comes before pclose, which waits for the child and returns its wait
    // status. That status must be unpacked: an exit code of 2 is not the plain number 2 here.
    const int status = p ? ::pclose(p) : -1;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(GameBinary, UnknownOptionExitsTwoWithTheUsage) {
    // The shell splits "--sede 1" into two arguments, and the last case shows that a valid option
    // in front does not hide an unknown one.
    for (const char* bad : {"--bogus", "--sede 1", "--headless --bogus"}) {
        const RunResult r = run(bad);
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_NE(r.output.find("unknown option"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("usage: fps"), std::string::npos) << r.output;
    }
    // Asking for help is a success and exits 0, whereas the same usage text after a bad option
    // comes with 2.
    const RunResult help = run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("--fps-cap"), std::string::npos);
}

// Which branch runs depends on the machine: with offscreen drawing the picture must be there,
// without it the reason must be. Any exit status other than 0 or 1 fails.
TEST(GameBinary, ScreenshotWithoutADisplayIsDrawnOffscreenOrRefusedPlainly) {
    const auto dir = std::filesystem::temp_directory_path() / ("fps-shot-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string png = (dir / "shot.png").string();
    const RunResult r = run("--content " FPS_TEST_DATA_DIR "/content --scene Plain --store " + (dir / "s.db").string() +
                      " --screenshot " + png + " --after 0.1 --size 320x180");
    if (r.status == 0) {
        std::ifstream in(png, std::ios::binary);
        // Zeroed first, so an absent or short file leaves bytes that cannot compare equal to the
        // signature.
        char magic[8] = {};
        in.read(magic, 8);
        // A PNG file starts with one non-text byte followed by the letters PNG, so the comparison
        // skips the first byte.
        EXPECT_EQ(std::string(magic + 1, 3), "PNG") << r.output;
        EXPECT_NE(r.output.find("Screenshot saved to " + png), std::string::npos) << r.output;
    } else {
        // A machine with no offscreen OpenGL says so instead of quitting in silence.
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find("cannot save " + png), std::string::npos) << r.output;
        // A refused screenshot must not leave a partial file behind.
        EXPECT_FALSE(std::filesystem::exists(png));
    }
    std::filesystem::remove_all(dir);
}
#endif

}  // namespace
