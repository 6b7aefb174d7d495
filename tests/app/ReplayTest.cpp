// ReplayTest.cpp -- a recorded headless run with scripted input replays to the same store and scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/lib/Replay.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneManager.h"
#include "platform/input/InputLayer.h"

namespace {

// Moves with the stick, counts shots and drifts by the random source: input, randomness and time all matter.
class ReplayProbe : public engine::Component {
    FPS_COMPONENT(ReplayProbe, engine::Component)
public:
    // One random number is drawn per update, so a replay that runs one update more or fewer shifts
    // the later draws and ends with another position. The stick moves x and z scaled by frame
    // time: full stick over a 0.025 s frame adds 0.025.
    void update() override {
        auto& input = platform::InputLayer::of(world());
        const float dt = world().clock().deltaTime();
        gameObject()->translate({input.getAxis("Horizontal") * dt, world().random().range(-0.01f, 0.01f),
                                 input.getAxis("Vertical") * dt});
        // Counts press edges, not frames held. The sum builds on what the store already holds, so
        // the starting value matters too.
        if (input.getButtonDown("Fire1"))
            world().store().setInt("shots", world().store().getInt("shots") + 1);
        // This button is read from the device rather than from the layer itself, so the recording
        // has to carry both kinds of input. Storing the clock's text makes the wall clock part of
        // the compared result.
        if (input.device().getButtonDown("Inventory"))
            world().store().setString("opened", world().wallClock().now().toText());
    }
};
void ReplayProbe::reflect(engine::TypeBuilder<ReplayProbe>&) {}
FPS_REGISTER(ReplayProbe)

// Puts a probe into every scene that loads, in the recorded world and in the replaying one alike.
struct AddProbe : engine::System {
    static constexpr int kOrder = 1;
    explicit AddProbe(engine::World& w) : w_(w) {}
    void sceneLoaded() override { w_.createObject("Probe", w_.findPath("Floor"))->addComponent<ReplayProbe>(); }
    engine::World& w_;
};

// Holds the result by value, because the recorded world is gone before the replay is compared with
// it.
struct Outcome {
    std::uint64_t scene;
    std::vector<engine::SaveStore::Entry> store;
};

// Entries are compared by position, so the same keys in another order count as different. Floats
// must be equal exactly, with no tolerance, since a replay should repeat the same arithmetic.
bool sameStore(const std::vector<engine::SaveStore::Entry>& a, const std::vector<engine::SaveStore::Entry>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].key != b[i].key || a[i].i != b[i].i || a[i].s != b[i].s || a[i].f != b[i].f) return false;
    return true;
}

TEST(ReplayTest, RecordedRunReplaysToTheSameStoreAndSceneHash) {
    const auto file = std::filesystem::temp_directory_path() / ("fps-replay-" + std::to_string(::getpid()) + ".json");
    Outcome recorded;
    {
        engine::World world;
        world.setContentDir(FPS_TEST_DATA_DIR "/content");
        // The same 42 is given to the recorder below. The two must agree, or the replay would draw
        // other random numbers.
        world.random().seed(42);
        const engine::DateTime start{2026, 12, 24, 18, 30, 0};
        app::startWallClock(world, start);
        // Set before the recorder exists, so the starting store has to travel in the recording.
        // The replaying world does not set it by hand, yet must end at 6.
        world.store().setInt("shots", 3);
        // Has to come before the scene loads, because the probe is attached in sceneLoaded.
        world.system<AddProbe>();
        ASSERT_TRUE(world.scenes().loadNow("Plain"));
        // Created after the scene has loaded and before the first input and step, so that the
        // whole loop falls inside the recording.
        app::Recorder recorder(world, 42, "Plain", start);
        auto& input = platform::InputLayer::of(world);
        const double frame = 1.0 / 60.0;
        for (int i = 0; i < 240; ++i) {
            if (i == 10) input.setAxis("Horizontal", 1.0f);
            if (i == 30 || i == 31 || i == 90) input.tap("Fire1");
            // Press and release both happen before the next step, so the button is up again when
            // the probe looks; the press must still count.
            if (i == 60) input.press("Fire1"), input.release("Fire1");
            if (i == 120) input.setAxis("Vertical", -0.5f), input.device().tap("Inventory");
            // Frame lengths vary on purpose: 80 frames of 1/60 s and 160 of 1.5/60 s, about 5.33 s
            // in all. A replay with one fixed frame length would drift away from the recorded
            // positions.
            world.step(i % 3 == 0 ? frame : frame * 1.5);
        }
        recorded = {app::sceneHash(world), world.store().entries()};
        std::string error;
        ASSERT_TRUE(recorder.recording().save(file.string(), error)) << error;
        EXPECT_EQ(recorder.recording().frameTimes.size(), 240u);
    }
    app::Recording rec;
    std::string error;
    ASSERT_TRUE(app::Recording::load(file.string(), rec, error)) << error;
    engine::World again;
    again.setContentDir(FPS_TEST_DATA_DIR "/content");
    // This world gets no seed, clock, store values or scene by hand; those come from the
    // recording. The system that adds the probe is code, not recorded data, so it is added here
    // before replay loads the scene.
    again.system<AddProbe>();
    ASSERT_TRUE(app::replay(again, rec, error)) << error;
    EXPECT_EQ(app::sceneHash(again), recorded.scene);
    EXPECT_TRUE(sameStore(again.store().entries(), recorded.store));
    // Taps on two frames in a row make one edge; a press and release in one gap another; one more tap.
    EXPECT_EQ(again.store().getInt("shots"), 3 + 3);
    // The first ten characters are the date. The tap comes at frame 120, a few seconds after
    // 18:30, so the day cannot have changed.
    EXPECT_EQ(again.store().getString("opened").substr(0, 10), "12/24/2026");
    std::filesystem::remove(file);
}

// Most texts are complete apart from one bad value, so the refusal comes from that value. For
// instance 4294967296 is 2^32, too large for a 32-bit integer, and 1e300 is a valid double far
// beyond the range of float.
TEST(ReplayTest, BrokenRecordingsAreRefused) {
    const auto file = std::filesystem::temp_directory_path() / ("fps-replay-bad-" + std::to_string(::getpid()) + ".json");
    for (const char* text : {"{", "{\"seed\": 1}", R"({"seed":1,"scene":"Plain","wallStart":"nope","store":[],"frameTimes":[],"feeds":[]})",
                             R"({"seed":1,"scene":"Plain","wallStart":"01/01/2026 00:00:00","store":[],"frameTimes":[-1],"feeds":[]})",
                             R"({"seed":1,"scene":"Plain","wallStart":"01/01/2026 00:00:00","store":[],"frameTimes":[0.01],"feeds":[[0,5,0,"x",0]]})",
                             // Numbers of the wrong kind or beyond their type: refused, never converted out of range.
                             R"({"seed":1,"scene":"Plain","wallStart":"01/01/2026 00:00:00","store":[["c","int",1e300]],"frameTimes":[],"feeds":[]})",
                             R"({"seed":1,"scene":"Plain","wallStart":"01/01/2026 00:00:00","store":[["c","int",4294967296]],"frameTimes":[],"feeds":[]})",
                             R"({"seed":1,"scene":"Plain","wallStart":"01/01/2026 00:00:00","store":[["c","float",1e300]],"frameTimes":[],"feeds":[]})",
                             R"({"seed":-1,"scene":"Plain","wallStart":"01/01/2026 00:00:00","store":[],"frameTimes":[],"feeds":[]})",
                             R"({"seed":1.5,"scene":"Plain","wallStart":"01/01/2026 00:00:00","store":[],"frameTimes":[],"feeds":[]})",
                             R"({"seed":1,"scene":"Plain","wallStart":"01/01/2026 00:00:00","store":[],"frameTimes":[0.01],"feeds":[[0,1e300,0,"x",0]]})",
                             R"({"seed":1,"scene":"Plain","wallStart":"01/01/2026 00:00:00","store":[],"frameTimes":[0.01],"feeds":[[-5,0,0,"x",0]]})",
                             R"({"seed":1,"scene":"Plain","wallStart":"01/01/2026 00:00:00","store":[],"frameTimes":[0.01],"feeds":[[0,0,0,"x",1e300]]})"}) {
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // load reads it. Opening it again drops the previous case's text.
        std::ofstream(file) << text;
        app::Recording rec;
        std::string error;
        EXPECT_FALSE(app::Recording::load(file.string(), rec, error)) << text;
        EXPECT_FALSE(error.empty());
    }
    std::filesystem::remove(file);
}

}  // namespace
