// Replay.cpp -- the recording file (JSON) and the playback loop.
#include "app/lib/Replay.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "platform/input/InputLayer.h"

namespace app {

using nlohmann::json;
using FeedKind = platform::InputTable::Feed;

namespace {

// index is stored with each feed to tell the tables apart: 0 is touch and 1 is device, the same
// numbers Playback::next uses to pick the table.
void observe(platform::InputTable& table, int index, engine::World& world, Recording& rec) {
    table.setFeedObserver([&world, &rec, index](FeedKind kind, std::string_view name, float value) {
        // Input fed during a step comes from the step itself and happens again when that step is
        // played back. Recording it would apply it twice.
        if (world.isStepping()) return;
        rec.feeds.push_back({world.clock().frameCount(), index, static_cast<int>(kind), std::string(name), value});
    });
}

// Notes each frame's real delta at the end of the frame.
class FrameTimeLog : public engine::System {
public:
    static constexpr int kOrder = 100000;
    explicit FrameTimeLog(engine::World& world) : world_(world) {}
    void lateStep() override {
        if (target) target->push_back(world_.clock().exactRealDeltaTime());
    }
    // Points into the running recorder's recording, and null when nothing is recorded. The
    // recorder's destructor clears it before the vector goes away.
    std::vector<double>* target = nullptr;

private:
    engine::World& world_;
};

// The cast back to FeedKind relies on load having checked the range. Only the axis kinds use the
// value, and ReleaseAll uses neither name nor value.
void apply(platform::InputTable& table, const Recording::Feed& f) {
    switch (static_cast<FeedKind>(f.kind)) {
        case FeedKind::SetAxis: table.setAxis(f.name, f.value); break;
        case FeedKind::AddAxisDelta: table.addAxisDelta(f.name, f.value); break;
        case FeedKind::Press: table.press(f.name); break;
        case FeedKind::Release: table.release(f.name); break;
        case FeedKind::Tap: table.tap(f.name); break;
        case FeedKind::ReleaseAll: table.releaseAll(); break;
    }
}

// The old hash takes part in every step, so the same values in another order give another result.
void mix(std::uint64_t& h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
}

// Copies the exact bit pattern, with no rounding: even 0.0 and -0.0 count as different.
std::uint64_t bits(float f) {
    std::uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

}  // namespace

// The date becomes the start plus the whole seconds of the engine's real time: at 2.9 seconds it
// reads start + 2. Live runs and playback both use this, so a replay gets its dates from the
// recorded frame times and not from the day it is run.
void startWallClock(engine::World& world, engine::DateTime start) {
    const std::int64_t base = start.toSeconds();
    engine::World* w = &world;
    world.wallClock().setSource(
        [w, base] { return engine::DateTime::fromSeconds(base + static_cast<std::int64_t>(w->clock().realTime())); });
}

// The observers and the frame log keep references into recording_, so a recorder must stay at one
// address while it runs; Game holds it through a unique_ptr.
Recorder::Recorder(engine::World& world, std::uint64_t seed, std::string scene, engine::DateTime wallStart)
    : world_(world) {
    recording_.seed = seed;
    recording_.scene = std::move(scene);
    recording_.wallStart = wallStart;
    // A copy taken now, because the run goes on to change the store and playback has to begin from
    // the state before that.
    recording_.store = world.store().entries();
    auto& input = platform::InputLayer::of(world);
    observe(input.touch(), 0, world, recording_);
    observe(input.device(), 1, world, recording_);
    world.system<FrameTimeLog>().target = &recording_.frameTimes;
}

// Detaches everything that refers to recording_, which dies with this object; a later input or
// frame would otherwise write into freed memory.
Recorder::~Recorder() {
    auto& input = platform::InputLayer::of(world_);
    input.touch().setFeedObserver(nullptr);
    input.device().setFeedObserver(nullptr);
    world_.system<FrameTimeLog>().target = nullptr;
}

bool Recording::save(const std::string& path, std::string& error) const {
    json j;
    j["seed"] = seed;
    j["scene"] = scene;
    j["wallStart"] = wallStart.toText();
    json entries = json::array();
    for (const auto& e : store) {
        // Each entry becomes an array of key, kind word and value. load reads them by position, so
        // both sides have to change together.
        if (e.kind == engine::SaveStore::Kind::Int) entries.push_back({e.key, "int", e.i});
        else if (e.kind == engine::SaveStore::Kind::Float) entries.push_back({e.key, "float", e.f});
        else entries.push_back({e.key, "string", e.s});
    }
    j["store"] = std::move(entries);
    // nlohmann::json writes doubles with enough digits to read back the same value, so playback
    // steps with exactly the recorded times.
    j["frameTimes"] = frameTimes;
    json feedList = json::array();
    for (const auto& f : feeds) feedList.push_back({f.frame, f.table, f.kind, f.name, f.value});
    j["feeds"] = std::move(feedList);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << j.dump() << '\n';
    // Writing to a stream that failed to open does nothing, so this one test covers a bad path as
    // well as a write error seen so far.
    if (!out) {
        error = path + ": cannot be written";
        return false;
    }
    return true;
}

namespace {

// Typed reads for a recording: a value of the wrong kind or outside its type's range is a damaged file, never
// a number converted out of range.
struct BadRecording {
    // The message without the file's path; load puts the path in front when it catches this.
    std::string what;
};

// Large unsigned values are compared first as unsigned, because get<long long>() would turn
// 18446744073709551615 into -1, which lies within the range of a saved int. That comparison needs
// hi to be zero or more, as it is in each call here.
long long wholeNumber(const json& j, long long lo, long long hi, const char* what) {
    if (!j.is_number_integer() || (j.is_number_unsigned() && j.get<std::uint64_t>() > static_cast<std::uint64_t>(hi)) ||
        j.get<long long>() < lo || j.get<long long>() > hi)
        throw BadRecording{std::string(what) + " is not a whole number in range: " + j.dump().substr(0, 40)};
    return j.get<long long>();
}

// The size is tested as a double before the conversion: 1e39 is a valid double but beyond a
// float's range of about 3.4e38. The negated <= refuses NaN as well.
float floatNumber(const json& j, const char* what) {
    if (!j.is_number() || !(std::fabs(j.get<double>()) <= std::numeric_limits<float>::max()))
        throw BadRecording{std::string(what) + " is not a number in range: " + j.dump().substr(0, 40)};
    return static_cast<float>(j.get<double>());
}

}  // namespace

// Fills a local recording and moves it into out at the very end, so a failed load leaves out as it
// was. Missing keys and wrong types throw from at() and get(), and the handlers below turn them
// into error texts.
bool Recording::load(const std::string& path, Recording& out, std::string& error) {
    json j;
    if (!engine::SceneLoader::readJson(path, j, error)) return false;
    try {
        Recording r;
        const json& seed = j.at("seed");
        // Not read through wholeNumber, whose long long limits would refuse the upper half of the
        // 64-bit seeds.
        if (!seed.is_number_unsigned() && !(seed.is_number_integer() && seed.get<long long>() >= 0))
            throw BadRecording{"the seed is not a whole number"};
        r.seed = seed.get<std::uint64_t>();
        r.scene = j.at("scene").get<std::string>();
        if (!engine::DateTime::parse(j.at("wallStart").get<std::string>(), r.wallStart)) {
            error = path + ": bad wallStart";
            return false;
        }
        for (const auto& e : j.at("store")) {
            // Starts as an int entry with zeroed values; the other branches change the kind. A
            // kind word other than "int" and "float" is read as a string.
            engine::SaveStore::Entry entry{e.at(0).get<std::string>(), engine::SaveStore::Kind::Int, 0, 0, {}};
            const std::string kind = e.at(1).get<std::string>();
            if (kind == "int") {
                entry.i = static_cast<int>(wholeNumber(e.at(2), std::numeric_limits<int>::min(),
                                                       std::numeric_limits<int>::max(), "a saved int"));
            } else if (kind == "float") {
                entry.kind = engine::SaveStore::Kind::Float;
                entry.f = floatNumber(e.at(2), "a saved float");
            } else {
                entry.kind = engine::SaveStore::Kind::String;
                entry.s = e.at(2).get<std::string>();
            }
            r.store.push_back(std::move(entry));
        }
        r.frameTimes = j.at("frameTimes").get<std::vector<double>>();
        for (const auto& f : j.at("feeds")) {
            const long long frame = wholeNumber(f.at(0), 0, std::numeric_limits<long long>::max(), "a feed's frame");
            const int table = static_cast<int>(wholeNumber(f.at(1), 0, 1, "a feed's table"));
            // The upper bound is ReleaseAll, so it has to remain the highest kind for all valid
            // feeds to load.
            const int kind = static_cast<int>(
                wholeNumber(f.at(2), 0, static_cast<int>(FeedKind::ReleaseAll), "a feed's kind"));
            Recording::Feed feed{static_cast<std::uint64_t>(frame), table, kind, f.at(3).get<std::string>(),
                                 floatNumber(f.at(4), "a feed's value")};
            r.feeds.push_back(std::move(feed));
        }
        for (double t : r.frameTimes)
            if (!(t > 0 && t < 10)) {
                error = path + ": a frame time is out of range";
                return false;
            }
        out = std::move(r);
    } catch (const json::exception& e) {
        error = path + ": not a recording: " + e.what();
        return false;
    } catch (const BadRecording& e) {
        error = path + ": not a recording: " + e.what;
        return false;
    }
    return true;
}

// Seed, date and store are in place before the scene loads, the same as in a live run, where
// Game's constructor sets them before loadStartScene.
bool Playback::begin(std::string& error) {
    world_.random().seed(rec_.seed);
    startWallClock(world_, rec_.wallStart);
    // The recorded entries go into a store in memory, so a replay neither reads nor changes the
    // user's save file.
    auto store = engine::SaveStore::openInMemory();
    for (const auto& e : rec_.store) {
        if (e.kind == engine::SaveStore::Kind::Int) store->setInt(e.key, e.i);
        else if (e.kind == engine::SaveStore::Kind::Float) store->setFloat(e.key, e.f);
        else store->setString(e.key, e.s);
    }
    world_.setStore(std::move(store));
    return world_.scenes().loadNow(rec_.scene, &error);
}

// Must be called before each step, as it applies the input which that step is to see. Two cursors
// move separately: one frame time per call, but as many feeds as are due. Once the times run out
// it returns false without applying further feeds.
bool Playback::next(double& frameTime) {
    if (frame_ >= rec_.frameTimes.size()) return false;
    auto& input = platform::InputLayer::of(world_);
    const std::uint64_t done = world_.clock().frameCount();
    // A feed noted when 3 frames were done is applied once the clock counts 3, ahead of the fourth
    // step. With <= instead of ==, a feed whose frame has already gone by is still applied and
    // cannot hold up those behind it.
    while (feed_ < rec_.feeds.size() && rec_.feeds[feed_].frame <= done) {
        const auto& f = rec_.feeds[feed_++];
        apply(f.table == 0 ? input.touch() : input.device(), f);
    }
    frameTime = rec_.frameTimes[frame_++];
    return true;
}

// False only when the start could not be set up; after that it runs until the recorded frame times
// are used up.
bool replay(engine::World& world, const Recording& rec, std::string& error) {
    Playback playback(world, rec);
    if (!playback.begin(error)) return false;
    double frameTime = 0;
    while (playback.next(frameTime)) world.step(frameTime);
    return true;
}

// Covers each visited object's path, active state, position and rotation, in the order of the
// visit. Other state, such as component values, does not enter the digest.
std::uint64_t sceneHash(const engine::World& world) {
    std::uint64_t h = 1469598103934665603ull;
    world.forEachObject([&](engine::GameObject& o) {
        // The cast keeps bytes above 127 from being sign-extended where char is signed, so the
        // digest does not depend on the platform's char type.
        for (char c : o.path()) mix(h, static_cast<unsigned char>(c));
        mix(h, o.activeInHierarchy());
        const engine::Vec3 p = o.position();
        for (float f : {p.x, p.y, p.z}) mix(h, bits(f));
        const engine::Quat q = o.rotation();
        for (float f : {q.x, q.y, q.z, q.w}) mix(h, bits(f));
    });
    return h;
}

}  // namespace app
