// StoreBench.cpp -- save store costs: commit latency per write, reads, checkpoints and the worst frame with
// saves.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/store/SaveStore.h"

namespace {

using engine::SaveStore;
using Clock = std::chrono::steady_clock;

// A scratch folder on the same kind of disk as a real save ($TMPDIR or /tmp), removed afterwards.
class BenchDir {
  public:
    // mkdtemp creates the folder and replaces the six trailing X characters in place, so the
    // pattern must be a writable string that ends in them. An unset or empty TMPDIR falls back to
    // /tmp. If creation fails, path_ stays empty.
    BenchDir() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern =
            std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") + "/storebench-XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~BenchDir() {
        // The error_code overload reports failure without throwing, which matters in a destructor.
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    // A copy would delete the same folder a second time, possibly while the other owner still uses
    // it.
    BenchDir(const BenchDir&) = delete;
    BenchDir& operator=(const BenchDir&) = delete;
    std::string file() const { return path_ + "/save.db"; }

  private:
    std::string path_;
};

// Keys are built ahead of the loops so that string formatting is not timed with the store calls.
std::vector<std::string> makeKeys(int count) {
    std::vector<std::string> keys;
    for (int n = 0; n < count; ++n) keys.push_back("LevelCountEnv" + std::to_string(n));
    return keys;
}

// Callers declare the BenchDir before the store, so on exit the store closes before its folder is
// removed. If the store fell back to memory the run is marked as an error, since its times would
// say nothing about the disk, but a store is still returned.
std::unique_ptr<SaveStore> openStore(const BenchDir& dir, bool fullSync, benchmark::State& state) {
    SaveStore::Options options;
    options.fullSync = fullSync;
    std::unique_ptr<SaveStore> store = SaveStore::open(dir.file(), options);
    if (!store->isPersistent()) state.SkipWithError("the save store fell back to memory");
    return store;
}

// Assumes one write per iteration. A rate with kInvert gives seconds per write: 10000 iterations
// in 0.5 s report 50 microseconds.
void reportPerWrite(benchmark::State& state, const SaveStore& store) {
    state.counters["per_write"] = benchmark::Counter(
        static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    const SaveStore::Stats stats = store.stats();
    state.counters["bg_checkpoints"] = static_cast<double>(stats.backgroundCheckpoints);
    state.counters["blocking"] = static_cast<double>(stats.blockingCheckpoints);
    state.counters["failed"] = static_cast<double>(stats.failedWrites);
}

// range(0): 1 for synchronous=FULL (an fsync per commit), 0 for the default NORMAL.
void BM_StoreSetInt(benchmark::State& state) {
    BenchDir dir;
    std::unique_ptr<SaveStore> store = openStore(dir, state.range(0) != 0, state);
    const std::vector<std::string> keys = makeKeys(64);
    int n = 0;
    for (auto _ : state) {
        // n picks the key and is also the value, so key 0 gets 0, then 64, then 128. A row is
        // never rewritten with the number it already holds.
        store->setInt(keys[static_cast<std::size_t>(n) % keys.size()], n);
        ++n;
    }
    reportPerWrite(state, *store);
}
// Real time is used because a commit may wait for the disk, and CPU time would leave that wait
// out.
BENCHMARK(BM_StoreSetInt)->ArgName("full_sync")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_StoreSetFloat(benchmark::State& state) {
    BenchDir dir;
    std::unique_ptr<SaveStore> store = openStore(dir, false, state);
    const std::vector<std::string> keys = makeKeys(64);
    int n = 0;
    for (auto _ : state) {
        // Key 0 gets 0, then 32, then 64, so each lap changes the stored value.
        store->setFloat(keys[static_cast<std::size_t>(n) % keys.size()], static_cast<float>(n) * 0.5f);
        ++n;
    }
    reportPerWrite(state, *store);
}
BENCHMARK(BM_StoreSetFloat)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_StoreSetString(benchmark::State& state) {
    BenchDir dir;
    std::unique_ptr<SaveStore> store = openStore(dir, false, state);
    const std::vector<std::string> keys = makeKeys(64);
    std::string value(static_cast<std::size_t>(state.range(0)), 'x');
    int n = 0;
    for (auto _ : state) {
        // SQLite skips rewriting a row whose bytes don't change, so every write brings a new value.
        const std::string stamp = std::to_string(n);
        // Replaces as many characters as the stamp has, so the length under test stays the same:
        // at 32 bytes, n = 123 gives 123 followed by 29 x characters. The stamp must fit in the
        // value, and an int of at most 10 digits does.
        value.replace(0, stamp.size(), stamp);
        store->setString(keys[static_cast<std::size_t>(n) % keys.size()], value);
        ++n;
    }
    reportPerWrite(state, *store);
}
BENCHMARK(BM_StoreSetString)
    ->ArgName("bytes")
    ->Arg(32)
    ->Arg(4096)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

void BM_StoreGetInt(benchmark::State& state) {
    BenchDir dir;
    std::unique_ptr<SaveStore> store = openStore(dir, false, state);
    const std::vector<std::string> keys = makeKeys(1000);
    // Filled before timing, so each read below looks up a key that exists.
    for (std::size_t n = 0; n < keys.size(); ++n) store->setInt(keys[n], static_cast<int>(n));
    std::size_t n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->getInt(keys[n % keys.size()]));
        ++n;
    }
}
BENCHMARK(BM_StoreGetInt);

void BM_StoreGetString(benchmark::State& state) {
    BenchDir dir;
    std::unique_ptr<SaveStore> store = openStore(dir, false, state);
    const std::vector<std::string> keys = makeKeys(1000);
    // Every key gets the same short text, so the reads differ only in the key.
    for (const std::string& key : keys) store->setString(key, "player name");
    std::size_t n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->getString(keys[n % keys.size()]));
        ++n;
    }
}
BENCHMARK(BM_StoreGetString);

// What a scene load pays: folding a WAL of `range(0)` writes into the file.
void BM_StoreExplicitCheckpoint(benchmark::State& state) {
    BenchDir dir;
    std::unique_ptr<SaveStore> store = openStore(dir, false, state);
    const std::vector<std::string> keys = makeKeys(64);
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Only the checkpoint is timed, not the writes that feed it. n carries on between
        // iterations: the first writes 0 to 199 and the second 200 to 399, so later rounds still
        // change the rows.
        for (int w = 0; w < state.range(0); ++w, ++n)
            store->setInt(keys[static_cast<std::size_t>(n) % keys.size()], n);
        state.ResumeTiming();
        store->checkpoint();
    }
}
BENCHMARK(BM_StoreExplicitCheckpoint)->ArgName("writes")->Arg(200)->Unit(benchmark::kMillisecond);

// 3600 frames (a minute at 60 Hz), each saving two values, with `range(1)` microseconds of other frame
// work in between (0: writes back to back, the harshest case for the background checkpoints). Reports the
// write time per frame: max, p99, median.
void BM_StoreWorstFrameWithSaves(benchmark::State& state) {
    constexpr int kFrames = 3600;
    const bool fullSync = state.range(0) != 0;
    const auto gap = std::chrono::microseconds(state.range(1));
    std::vector<double> frameUs;
    frameUs.reserve(kFrames);
    SaveStore::Stats totals;
    int maxWalPages = 0;
    for (auto _ : state) {
        // A fresh folder and store for each iteration means no run inherits a file or WAL from the
        // one before.
        BenchDir dir;
        std::unique_ptr<SaveStore> store = openStore(dir, fullSync, state);
        frameUs.clear();
        double total = 0;
        for (int frame = 0; frame < kFrames; ++frame) {
            // The clock covers just the two writes. Reading the stats and sleeping come after it
            // stops, so neither counts towards the frame.
            const Clock::time_point start = Clock::now();
            store->setInt("TotalKills", frame);
            store->setFloat("PlayTimeSeconds", static_cast<float>(frame) / 60.0f);
            const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
            frameUs.push_back(us);
            total += us;
            // Sampled every frame because a checkpoint can shrink the backlog, and a single
            // reading at the end would miss the peak.
            maxWalPages = std::max(maxWalPages, store->stats().walPages);
            // With a 2000 microsecond gap the sleeps alone add at least 7.2 s of wall time over
            // 3600 frames.
            if (gap.count() > 0) std::this_thread::sleep_for(gap);
        }
        const SaveStore::Stats stats = store->stats();
        // Counts belong to one store, so they are added up before it is destroyed at the end of
        // the iteration.
        totals.backgroundCheckpoints += stats.backgroundCheckpoints;
        totals.blockingCheckpoints += stats.blockingCheckpoints;
        totals.lockWaits += stats.lockWaits;
        totals.failedWrites += stats.failedWrites;
        // The library expects seconds and total is in microseconds. This call supplies the
        // iteration's time, as UseManualTime requires.
        state.SetIterationTime(total / 1e6);
    }
    // The figures below are picked by position, so they hold only once the samples are in
    // ascending order.
    std::sort(frameUs.begin(), frameUs.end());
    state.counters["max_us"] = frameUs.back();
    // With 3600 samples this is index 3564, leaving 35 slower frames above it. The median is index
    // 1800.
    state.counters["p99_us"] = frameUs[frameUs.size() * 99 / 100];
    state.counters["p50_us"] = frameUs[frameUs.size() / 2];
    state.counters["bg_checkpoints"] = static_cast<double>(totals.backgroundCheckpoints);
    state.counters["blocking"] = static_cast<double>(totals.blockingCheckpoints);
    state.counters["lock_waits"] = static_cast<double>(totals.lockWaits);
    state.counters["failed"] = static_cast<double>(totals.failedWrites);
    state.counters["max_wal_pages"] = maxWalPages;
}
BENCHMARK(BM_StoreWorstFrameWithSaves)
    ->ArgNames({"full_sync", "gap_us"})
    ->Args({0, 0})
    ->Args({0, 2000})
    ->Args({1, 0})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
