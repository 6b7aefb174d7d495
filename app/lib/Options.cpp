// Options.cpp -- parsing of the command line, strict about values.
#include "app/lib/Options.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/core/Clock.h"
#include "frontend/GameWindow.h"
#include "frontend/Settings.h"

namespace app {

namespace {
// A headless run of over a game year is a typo, not a plan.
constexpr double kMaxSeconds = 365.0 * 24 * 3600;

// %g keeps six significant digits and drops trailing zeros: 0 prints as 0, and the limit of
// 31536000 seconds as 3.1536e+07.
std::string trimmed(double d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", d);
    return buf;
}

// True only when the whole text is a number: for "1.5s" strtod stops at the s and the result is
// false. "nan" and "inf" do get through, so the caller has to test for them.
bool toDouble(std::string_view s, double& out) {
    char* end = nullptr;
    // strtod needs a terminating zero, which a string_view does not promise.
    const std::string copy(s);
    out = std::strtod(copy.c_str(), &end);
    return !copy.empty() && end && *end == '\0';
}
}  // namespace

// The text is static so that the returned pointer stays valid after the call; it is put together
// once, with the front end's own options added.
const char* usage() {
    static const std::string text =
        std::string("usage: fps [options]\n"
                    "  --headless            run without a window (also when no display is available)\n"
                    "  --scene NAME          start in scene NAME instead of the first scene\n"
                    "  --seconds S           headless: stop after S seconds of game time\n"
                    "  --seed N              seed of the random source (default 1)\n"
                    "  --store PATH          save store file (default: the user's data directory)\n"
                    "  --scenario FILE       run a scenario file headless; exit status tells whether it passed\n"
                    "  --frame-time F        headless frame time in seconds (default 1/60)\n"
                    "  --content DIR         content folder (scenes, templates)\n"
                    "  --record FILE         record the run (seed, store, frame times, input) for --replay\n"
                    "  --replay FILE         play a recording back (headless: prints digests of the result)\n"
                    "  --autoplay            a bot plays the level of --mode and --level, in a window unless\n"
                    "                        --headless is given or there is no display; headless it prints a\n"
                    "                        JSON summary at the result screen (exit 2 when --seconds, default\n"
                    "                        900, run out first)\n"
                    "  --mode M, --level N   autoplay: game mode (0 mission, 1 team match, 2 free-for-all) and level id\n"
                    "  --log-level L         lowest level the terminal shows: error, warning (default), info or\n"
                    "                        debug; the log file under $XDG_STATE_HOME/strikesquad takes every line\n"
                    "  --verbose             the terminal shows every line (--log-level debug)\n"
                    "  --list-types          print every registered component type and exit\n"
                    "  --help, --version\n") +
        frontend::windowUsage() +
        "unknown options are refused (exit status 2)\n";
    return text.c_str();
}

// Values go straight into o as they are read, so after a false return it may be partly filled. An
// option given twice keeps the later value. The loop starts at 1 because argv[0] is the program's
// name.
bool parseOptions(int argc, const char* const* argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        // Takes the next argument whatever it looks like, so "--seconds -1" reaches the range
        // check instead of being read as an option. It advances the loop's own i, which keeps the
        // value from being parsed again as an option.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= argc) {
                error = std::string(a) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--list-types") o.listTypes = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--version") o.version = true;
        else if (a == "--autoplay") o.autoplay = true;
        else if (a == "--verbose") {
            o.logLevel = engine::LogLevel::Debug;
            // Records that a level was asked for, even if it equals the default: runAutoplay
            // silences the terminal log only when this is false.
            o.logLevelGiven = true;
        } else if (a == "--log-level") {
            if (!value(v)) return false;
            o.logLevelGiven = true;
            if (!engine::parseLogLevel(v, o.logLevel)) {
                error = "--log-level takes error, warning, info or debug, not \"" + v + "\"";
                return false;
            }
        }
        else if (a == "--mode" || a == "--level") {
            if (!value(v)) return false;
            int n = 0;
            // Parsed into a local, so a bad value never reaches o.
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            // from_chars stops at the first character it cannot use, so the pointer test catches
            // "3x"; a number too big for an int comes back as an error code, and -1 parses but
            // fails the last test.
            if (ec != std::errc() || p != v.data() + v.size() || n < 0) {
                error = std::string(a) + " takes a whole number from 0, not \"" + v + "\"";
                return false;
            }
            (a == "--mode" ? o.mode : o.level) = n;
        }
        else if (a == "--scene") { if (!value(o.scene)) return false; }
        else if (a == "--scenario") { if (!value(o.scenario)) return false; }
        else if (a == "--store") { if (!value(o.storePath)) return false; }
        else if (a == "--content") { if (!value(o.contentDir)) return false; }
        else if (a == "--record") { if (!value(o.recordPath)) return false; }
        else if (a == "--replay") { if (!value(o.replayPath)) return false; }
        else if (a == "--seconds" || a == "--frame-time") {
            if (!value(v)) return false;
            double d = 0;
            // NaN, infinities and absurd sizes would hang the fixed-step loop or the run.
            const bool frameTime = a == "--frame-time";
            // --seconds may be 0, while a frame time has to lie within the clock's own limits.
            const double lo = frameTime ? engine::Clock::kMinFrameTime : 0.0;
            const double hi = frameTime ? engine::Clock::kMaxFrameTime : kMaxSeconds;
            // The finite test has to stand beside the range tests, because NaN is neither below lo
            // nor above hi and would pass them. The last test refuses a zero frame time whatever
            // the clock's lower limit is.
            if (!toDouble(v, d) || !std::isfinite(d) || d < lo || d > hi || (frameTime && d <= 0)) {
                error = std::string(a) + " takes a number of seconds from " + trimmed(lo) + " to " + trimmed(hi) +
                        ", not \"" + v + "\"";
                return false;
            }
            if (a == "--seconds") o.seconds = d;
            else o.frameTime = d;
        } else if (a == "--seed") {
            if (!value(v)) return false;
            // The seed is unsigned, so from_chars refuses a minus sign as well as a number beyond
            // 64 bits.
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), o.seed);
            if (ec != std::errc() || p != v.data() + v.size()) {
                error = "--seed takes a whole number, not \"" + v + "\"";
                return false;
            }
            o.seedGiven = true;
        } else {
            // Not judged yet. A word that is no game option lands here too, so a window option and
            // the value after it stay next to each other for the front end's parser.
            o.rest.emplace_back(a);
        }
    }
    // Whatever the game itself did not take must be a window option, even on a run that opens no window: a
    // misspelt option is a mistake to point out, not something to ignore.
    {
        // Both objects are scratch: this call is made for its verdict and for the screenshot path.
        // The front end is handed o.rest again when the run starts.
        frontend::Settings settings;
        frontend::LaunchOptions launch;
        if (!frontend::applyArguments(o.rest, settings, launch, error)) return false;
        o.screenshot = !launch.screenshotPath.empty();
    }
    // The combinations are checked after the loop so that the order of the options on the command
    // line makes no difference.
    if (o.screenshot && !o.scenario.empty()) {
        error = "--screenshot cannot be combined with --scenario (a scenario runs without a window)";
        return false;
    }
    // A recording starts from a scene file; the pilot's level is set up in code before it, so neither a
    // recording nor a scenario could play it back.
    if (o.autoplay && (!o.recordPath.empty() || !o.replayPath.empty() || !o.scenario.empty())) {
        error = "--autoplay cannot be combined with --record, --replay or --scenario";
        return false;
    }
    return true;
}

}  // namespace app
