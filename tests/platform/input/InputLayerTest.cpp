// InputLayerTest.cpp -- button edges across frames, whoever reads first; axes; the separate device table.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "platform/input/InputLayer.h"

namespace inputtest {

// What game code saw of Fire1 during each frame's update: held, pressed this frame, released this frame.
std::vector<std::string> g_seen;
// Run by InputFeeder in the middle of a frame; empty means do nothing. A test may store a lambda
// that refers to its locals, so it has to be reset before they go out of scope.
std::function<void()> g_duringUpdate;

// Packs the three answers into fixed places, so "HD-" is held and just pressed, "--U" is just
// released, and "HDU" is both edges in a frame that ends held.
std::string stateOf(platform::InputLayer& in) {
    std::string s;
    s += in.getButton("Fire1") ? "H" : "-";
    s += in.getButtonDown("Fire1") ? "D" : "-";
    s += in.getButtonUp("Fire1") ? "U" : "-";
    return s;
}

// Feeds input from inside a component's update, to test input that arrives while a frame is
// already running.
class InputFeeder : public engine::Component {
    FPS_COMPONENT(InputFeeder, engine::Component)
  public:
    void update() override {
        if (g_duringUpdate) g_duringUpdate();
    }
};
void InputFeeder::reflect(engine::TypeBuilder<InputFeeder>&) {}
FPS_REGISTER(InputFeeder)

class InputReader : public engine::Component {
    FPS_COMPONENT(InputReader, engine::Component)
  public:
    // Adds one entry per frame, so with one reader in the world the index in g_seen is the frame
    // index.
    void update() override { g_seen.push_back(stateOf(platform::InputLayer::of(world()))); }
};
void InputReader::reflect(engine::TypeBuilder<InputReader>&) {}
FPS_REGISTER(InputReader)

namespace {

// One input script and the states it must produce. The length of seen sets how many frames run;
// feeds may be shorter, and the frames after it get no input.
struct EdgeCase {
    const char* name;
    // Feeds between frames: entry i is applied before frame i+1 ("press", "release", "tap", "" for none).
    std::vector<std::vector<std::string>> feeds;
    std::vector<std::string> seen;
};
void PrintTo(const EdgeCase& c, std::ostream* os) {
    *os << c.name;
}

class InputEdges : public ::testing::TestWithParam<EdgeCase> {
  protected:
    // The globals outlive each test, so states from an earlier case would otherwise be compared
    // with this one's.
    void SetUp() override {
        g_seen.clear();
        g_duringUpdate = nullptr;
    }
    void TearDown() override { g_duringUpdate = nullptr; }
};

// Checks every frame twice, from a component's update and again after the step. Reading must not
// use up an edge, or the second look would differ.
TEST_P(InputEdges, GameSeesEachEdgeInExactlyOneFrame) {
    const EdgeCase& c = GetParam();
    engine::World world;
    auto& in = platform::InputLayer::of(world);
    world.createObject("Reader")->addComponent<InputReader>();
    for (std::size_t f = 0; f < c.seen.size(); ++f) {
        if (f < c.feeds.size())
            for (const std::string& op : c.feeds[f]) {
                const bool fed = op == "press"     ? in.press("Fire1")
                                 : op == "release" ? in.release("Fire1")
                                                   : in.tap("Fire1");
                // Expected true even for releasing a button that is already up: the result says
                // the name is known, not that anything changed.
                EXPECT_TRUE(fed) << op;
            }
        world.step(1.0 / 60);
        // Read again between frames: still the frame that just ran.
        EXPECT_EQ(stateOf(in), c.seen[f]) << "after frame " << f + 1;
    }
    EXPECT_EQ(g_seen, c.seen);
}

// An edge can be held back so that the game does not miss it. A press and release in one gap give
// "HD-" and only then "--U". If a new press comes before that late release has shown, the button
// just stays down: "HD-", "H--". A release and press in one gap on a held button show as "HDU",
// and a tap on a held button adds no new down edge but lets go one frame later.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputEdges,
    ::testing::Values(EdgeCase{"HoldThenRelease", {{"press"}, {}, {"release"}}, {"HD-", "H--", "--U", "---"}},
                      EdgeCase{"Tap", {{"tap"}}, {"HD-", "--U", "---"}},
                      // A tap shorter than a frame still reads as held for one frame (a quick R at a low frame rate).
                      EdgeCase{"PressAndReleaseInOneGap", {{"press", "release"}}, {"HD-", "--U", "---"}},
                      EdgeCase{"TwoQuickTapsInOneGapCountOnce", {{"press", "release", "press", "release"}},
                               {"HD-", "--U", "---"}},
                      EdgeCase{"QuickTapThenHoldInTheNextGap", {{"press", "release"}, {"press"}},
                               {"HD-", "H--", "H--"}},
                      EdgeCase{"PressWhileHeldMakesNoEdge",
                               {{"press"}, {"press"}, {"release", "press"}},
                               {"HD-", "H--", "HDU", "H--"}},
                      EdgeCase{"TapThenHoldKeepsItDown", {{"tap"}, {"press"}}, {"HD-", "H--", "H--"}},
                      EdgeCase{"TapWhileHeld", {{"press"}, {"tap"}}, {"HD-", "H--", "--U", "---"}},
                      EdgeCase{"ReleaseOfAnUpButton", {{"release"}}, {"---", "---"}},
                      EdgeCase{"QuietFramesBetween", {{}, {}, {"tap"}}, {"---", "---", "HD-", "--U"}}),
    [](const ::testing::TestParamInfo<EdgeCase>& i) { return std::string(i.param.name); });

// Which of the two objects is created first; the expected states are the same either way.
struct FeedOrder {
    const char* name;
    bool feederFirst;
};
void PrintTo(const FeedOrder& c, std::ostream* os) {
    *os << c.name;
}

class InputFedDuringFrame : public ::testing::TestWithParam<FeedOrder> {};

TEST_P(InputFedDuringFrame, ShowsInTheNextFrameWhoeverReadsFirst) {
    // This suite has no SetUp of its own, so it clears the shared list itself.
    g_seen.clear();
    engine::World world;
    auto& in = platform::InputLayer::of(world);
    int frame = 0;
    // Presses during frame 1 and releases during frame 2. Each takes effect one frame later, so
    // the reader sees nothing, then "HD-", then "--U", then nothing. If input applied at once, the
    // result would depend on which object updates first.
    g_duringUpdate = [&] {
        ++frame;
        if (frame == 1) in.press("Fire1");
        if (frame == 2) in.release("Fire1");
    };
    // Exactly one of the two feeder lines runs, before or after the reader is made.
    if (GetParam().feederFirst) world.createObject("Feeder")->addComponent<InputFeeder>();
    world.createObject("Reader")->addComponent<InputReader>();
    if (!GetParam().feederFirst) world.createObject("Feeder")->addComponent<InputFeeder>();
    for (int i = 0; i < 4; ++i) world.step(1.0 / 60);
    // The lambda refers to the local frame counter and input layer, so it is dropped before they
    // die.
    g_duringUpdate = nullptr;
    EXPECT_EQ(g_seen, (std::vector<std::string>{"---", "HD-", "--U", "---"}));
}

INSTANTIATE_TEST_SUITE_P(Orders, InputFedDuringFrame,
                         ::testing::Values(FeedOrder{"FeederFirst", true}, FeedOrder{"ReaderFirst", false}),
                         [](const ::testing::TestParamInfo<FeedOrder>& i) {
                             return std::string(i.param.name);
                         });

// A set axis keeps its value until changed, as a stick needs. Deltas within one gap add up, 2 + 1
// = 3, and fall back to 0 after one frame, as mouse movement needs.
TEST(InputLayerTest, AxesLatchAndDeltasLastOneFrame) {
    engine::World world;
    auto& in = platform::InputLayer::of(world);
    EXPECT_TRUE(in.setAxis("Horizontal", 0.75f));
    EXPECT_TRUE(in.addAxisDelta("Mouse X", 2.0f));
    EXPECT_TRUE(in.addAxisDelta("Mouse X", 1.0f));
    EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), 0.0f);  // not before the next frame
    world.step(1.0 / 60);
    EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), 0.75f);
    EXPECT_FLOAT_EQ(in.getAxis("Mouse X"), 3.0f);
    world.step(1.0 / 60);
    EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), 0.75f);
    EXPECT_FLOAT_EQ(in.getAxis("Mouse X"), 0.0f);
}

TEST(InputLayerTest, NamedInputsAndUnknownNames) {
    engine::World world;
    auto& in = platform::InputLayer::of(world);
    for (const char* b : {"Run1", "Jump", "Aim", "Crouch", "Fire1", "Reload", "ThrowGrenade", "Melee"})
        EXPECT_TRUE(in.touch().hasButton(b)) << b;
    for (const char* a : {"Horizontal", "Vertical", "Mouse X", "Mouse Y"})
        EXPECT_TRUE(in.touch().hasAxis(a)) << a;
    // Emptied so that the counts below cover only this test's messages.
    engine::log().clear();
    EXPECT_FALSE(in.press("Inventory"));
    EXPECT_FALSE(in.getButton("Fly"));
    EXPECT_FALSE(in.getButtonDown("Fly"));
    EXPECT_FLOAT_EQ(in.getAxis("Lean"), 0.0f);
    // Fly was asked for twice above but is reported once, so a script polling a wrong name each
    // frame does not flood the log.
    EXPECT_EQ(engine::log().countContaining("Input button Fly is not set up"), 1u);
    EXPECT_EQ(engine::log().countContaining("Input axis Lean is not set up"), 1u);
}

// Feeds both tables before a single step, which brings both up to date. Horizontal gets opposite
// signs in the two, so any sharing would show at once.
TEST(InputLayerTest, DeviceTableIsSeparateFromTheTouchLayer) {
    engine::World world;
    auto& in = platform::InputLayer::of(world);
    EXPECT_TRUE(in.device().press("Inventory"));
    EXPECT_TRUE(in.device().setAxis("Horizontal", -1.0f));
    EXPECT_TRUE(in.setAxis("Horizontal", 0.5f));
    world.step(1.0 / 60);
    EXPECT_TRUE(in.device().getButtonDown("Inventory"));
    EXPECT_FLOAT_EQ(in.device().getAxis("Horizontal"), -1.0f);
    EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), 0.5f);
    EXPECT_FALSE(in.touch().hasButton("Inventory"));
    EXPECT_FALSE(in.device().hasButton("Fire1"));
    // A scene change lets go of everything.
    in.sceneUnloading();
    // The letting go is seen in the next frame like any other input: the held button gives an up
    // edge, and the latched axis drops from 0.5 to 0.
    world.step(1.0 / 60);
    EXPECT_FALSE(in.device().getButton("Inventory"));
    EXPECT_TRUE(in.device().getButtonUp("Inventory"));
    EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), 0.0f);
}

}  // namespace
}  // namespace inputtest
