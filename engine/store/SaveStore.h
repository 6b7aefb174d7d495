// SaveStore.h -- the persistent key-value save store: every write is committed when it returns.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One flat map from a case-sensitive text key to an int, a float or a string, kept in SQLite (WAL journal).
// Reads are served from an in-memory copy; each write also commits one statement before it returns, so a
// process killed right after a write loses nothing. Checkpoints (an fsync or two each, up to a frame) run
// on a background thread with its own connection, and at scene loads through checkpoint(); the game's
// writes only append to the WAL.
// Not thread-safe: one thread (the game's main thread) uses a store.
class SaveStore {
  public:
    struct Options {
        // Off (synchronous=NORMAL): a killed process still loses nothing and the file is never torn, but
        // an OS crash or power cut may lose the commits since the last checkpoint. A commit costs ~10-25 us.
        // On (synchronous=FULL): every commit waits for an fsync, ~0.3 ms on a fast disk and several ms on
        // a slow one, which a game writing during play can't afford; hence off by default.
        bool fullSync = false;
        // The background thread checkpoints once the WAL holds this many pages (a write adds about one) ...
        int checkpointPages = 256;
        // ... or after this long with uncheckpointed writes.
        std::chrono::milliseconds checkpointPeriod{5000};
        // The WAL only starts over after a checkpoint that no write overlapped. If writes never pause
        // that long, the background thread holds them off for one checkpoint once the WAL is this big,
        // so the file can't grow without bound.
        int walPageLimit = 8192;
    };

    // Opens (creating directories and the file as needed) the store at `path`, holding a lock on
    // "<path>.lock" for as long as the store lives.
    // A damaged or unreadable file (not a database, failing the integrity check, another schema) is
    // reported with one error line naming it and where it went, renamed aside with its -wal/-shm to
    // "<path>.damaged-N" (first free N) and replaced by a fresh empty store. A file of an older schema
    // version is migrated in one transaction. A readable file SQLite refuses to write into is read, moved
    // aside the same way and its values written into a fresh file. Never throws. When the file cannot be
    // written this session (another copy holds the lock, a newer game wrote it, a read-only or full
    // medium) the store is read-only: it shows what the file holds, keeps writes in memory, leaves the file
    // as it is, and says why in notice(). If no file can be read at all it logs one error and returns an
    // in-memory store.
    static std::unique_ptr<SaveStore> open(const std::string& path);
    static std::unique_ptr<SaveStore> open(const std::string& path, const Options& options);
    static std::unique_ptr<SaveStore> openInMemory();
    // $XDG_DATA_HOME/strikesquad/save.db, else $HOME/.local/share/strikesquad/save.db.
    static std::string defaultPath();

    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;
    ~SaveStore();

    // An absent key, or one holding another kind, reads as 0, 0.0f or "".
    int getInt(std::string_view key) const;
    float getFloat(std::string_view key) const;
    std::string getString(std::string_view key) const;

    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);
    void deleteAll();

    // Groups the writes made while it lives into one commit, so they land all together or not at all
    // (then they stay queued like any failed write). Batches nest; the outermost one commits.
    class Batch {
      public:
        explicit Batch(SaveStore& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

      private:
        SaveStore& store_;
    };

    // For tools and tests.
    bool hasKey(std::string_view key) const;
    enum class Kind { Int, Float, String };
    struct Entry {
        std::string key;
        Kind kind;
        int i;
        float f;
        std::string s;
    };
    // Sorted by key.
    std::vector<Entry> entries() const;

    // Moves the WAL into the main file and empties it. Costs a frame or more: call at scene loads only.
    void checkpoint();

    // True when writes reach the file. A write that fails (a full disk) stays queued in memory and is
    // retried with every later write, at checkpoints and when the store closes.
    bool isPersistent() const;
    // Why this session's progress is not being saved, in words for the player; empty while it is.
    const std::string& notice() const;
    // Another running copy of the game holds this store's file; this one is read-only.
    bool lockedByAnotherCopy() const;
    // The file this store was opened for (also when it fell back to memory); empty for openInMemory().
    const std::string& path() const;

    struct Stats {
        std::uint64_t writes = 0;                 // commits attempted (set* and deleteAll)
        std::uint64_t failedWrites = 0;           // commits SQLite refused (the value is only in memory)
        std::uint64_t backgroundCheckpoints = 0;  // passes that moved the whole WAL, off the main thread
        std::uint64_t blockingCheckpoints = 0;    // background ones that held writes off (walPageLimit)
        std::uint64_t explicitCheckpoints = 0;
        std::uint64_t checkpointedWrites = 0;  // of `writes`, how many are known to be in the main file
        std::uint64_t lockWaits = 0;           // main-thread calls that waited for the background's lock
        int walPages = 0;                      // WAL size after the last commit, in pages
        std::size_t pendingWrites = 0;         // values written since the last failed commit, still queued
    };
    Stats stats() const;

  private:
    struct Impl;
    explicit SaveStore(std::unique_ptr<Impl> impl);
    void endBatch();
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
