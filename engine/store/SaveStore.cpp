// SaveStore.cpp -- the save store on SQLite: write-through cache, validation on open, background checkpoints.
#include "engine/store/SaveStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <utility>
#include <variant>

#include "engine/core/Log.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// The schema is compared verbatim with what a file holds, so this text must never change; a new layout
// gets a new user_version and a migration.
constexpr std::string_view kSchemaSql =
    "CREATE TABLE kv ("
    "key TEXT NOT NULL PRIMARY KEY, "
    "kind INTEGER NOT NULL, "
    // No declared type: any affinity would convert values (e.g. the string "12" into an integer).
    "value, "
    // NaN can't be stored as a REAL (SQLite turns it into NULL), so a float may also be NULL.
    "CHECK ((kind = 0 AND typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647) "
    "OR (kind = 1 AND typeof(value) IN ('real', 'null')) "
    "OR (kind = 2 AND typeof(value) = 'text'))"
    ") WITHOUT ROWID";
constexpr int kSchemaVersion = 1;
constexpr int kApplicationId = 0x53535631;  // "SSV1": tells our files from other SQLite files.
constexpr int kBusyTimeoutMs = 5000;
// The WAL file is cut back to this size when it restarts, so one burst of writes doesn't keep it large.
constexpr int kJournalSizeLimit = 4 * 1024 * 1024;

struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// The alternatives' order is SaveStore::Kind's and the kind column's: 0 int, 1 float, 2 string.
using Value = std::variant<int, float, std::string>;
using Cache = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;

struct StmtFinalizer {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

std::string describe(sqlite3* db, int rc) {
    std::string text = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return text + " (code " + std::to_string(rc) + ")";
}

// What went wrong while opening: the file's content (move it aside) or the place (leave it alone).
enum class Problem { None, Damaged, Unusable };

Problem classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
            return Problem::Damaged;
        default:
            // Busy, locked, permission, I/O, full disk: the file may be fine, so it must not be touched.
            return Problem::Unusable;
    }
}

struct Opened {
    Db db;  // declared first so statements are finalized before the connection closes
    Stmt upsert;
    Stmt wipe;
    Cache cache;
    Problem problem = Problem::None;
    std::string reason;
};

// Runs `sql` and hands every row to `row`; returns the SQLite result code.
template <typename RowFn>
int query(sqlite3* db, std::string_view sql, RowFn&& row) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &raw, nullptr);
    Stmt stmt(raw);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        if (!row(stmt.get())) return SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int exec(sqlite3* db, std::string_view sql) {
    return query(db, sql, [](sqlite3_stmt*) { return true; });
}

std::string columnText(sqlite3_stmt* stmt, int col) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
    const int bytes = sqlite3_column_bytes(stmt, col);
    return text != nullptr ? std::string(text, static_cast<std::size_t>(bytes)) : std::string();
}

std::optional<Value> decodeRow(sqlite3_stmt* stmt) {
    const int kind = sqlite3_column_int(stmt, 1);
    const int type = sqlite3_column_type(stmt, 2);
    if (kind == 0 && type == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
        return Value(static_cast<int>(v));
    }
    if (kind == 1 && type == SQLITE_FLOAT) return Value(static_cast<float>(sqlite3_column_double(stmt, 2)));
    if (kind == 1 && type == SQLITE_NULL) return Value(std::numeric_limits<float>::quiet_NaN());
    if (kind == 2 && type == SQLITE_TEXT) return Value(columnText(stmt, 2));
    return std::nullopt;
}

Opened fail(Opened o, Problem problem, std::string reason) {
    o.upsert.reset();
    o.wipe.reset();
    o.db.reset();
    o.cache.clear();
    o.problem = problem;
    o.reason = std::move(reason);
    return o;
}

Opened failRc(Opened o, int rc, const std::string& what) {
    std::string reason = what + ": " + describe(o.db.get(), rc);
    return fail(std::move(o), classify(rc), std::move(reason));
}

// Opens and checks the file. Everything before the schema is known to be ours only reads, so a foreign
// or damaged file is moved aside exactly as it was found.
Opened openFile(const std::string& path, const SaveStore::Options& options) {
    Opened o;
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    o.db.reset(raw);
    if (rc != SQLITE_OK) return failRc(std::move(o), rc, "cannot open");
    sqlite3* db = o.db.get();
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Closing must not checkpoint a file that turns out to be damaged: it is kept aside untouched.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    std::string integrity;
    rc = query(db, "PRAGMA integrity_check", [&](sqlite3_stmt* s) {
        integrity = columnText(s, 0);
        return false;
    });
    if (rc != SQLITE_OK) return failRc(std::move(o), rc, "cannot read");
    if (integrity != "ok")
        return fail(std::move(o), Problem::Damaged, "integrity check failed: " + integrity);

    int objects = 0;
    bool schemaMatches = false;
    rc = query(db, "SELECT type, name, sql FROM sqlite_schema", [&](sqlite3_stmt* s) {
        ++objects;
        schemaMatches =
            columnText(s, 0) == "table" && columnText(s, 1) == "kv" && columnText(s, 2) == kSchemaSql;
        return true;
    });
    if (rc != SQLITE_OK) return failRc(std::move(o), rc, "cannot read the schema");
    int userVersion = -1;
    int applicationId = -1;
    rc = query(db, "PRAGMA user_version", [&](sqlite3_stmt* s) {
        userVersion = sqlite3_column_int(s, 0);
        return false;
    });
    if (rc == SQLITE_OK) {
        rc = query(db, "PRAGMA application_id", [&](sqlite3_stmt* s) {
            applicationId = sqlite3_column_int(s, 0);
            return false;
        });
    }
    if (rc != SQLITE_OK) return failRc(std::move(o), rc, "cannot read the header");

    const bool fresh = objects == 0 && userVersion == 0 && applicationId == 0;
    if (!fresh && !(objects == 1 && schemaMatches && userVersion == kSchemaVersion &&
                    applicationId == kApplicationId)) {
        return fail(std::move(o), Problem::Damaged,
                    "not a save store (" + std::to_string(objects) + " schema objects, version " +
                        std::to_string(userVersion) + ", application id " + std::to_string(applicationId) +
                        ")");
    }

    std::string mode;
    rc = query(db, "PRAGMA journal_mode=WAL", [&](sqlite3_stmt* s) {
        mode = columnText(s, 0);
        return false;
    });
    if (rc != SQLITE_OK) return failRc(std::move(o), rc, "cannot switch to the WAL journal");
    if (mode != "wal") {
        return fail(std::move(o), Problem::Unusable,
                    "the WAL journal is not available here (mode " + mode + ")");
    }
    const std::string pragmas =
        std::string("PRAGMA synchronous=") + (options.fullSync ? "FULL" : "NORMAL") +
        ";PRAGMA wal_autocheckpoint=0;PRAGMA journal_size_limit=" + std::to_string(kJournalSizeLimit);
    rc = sqlite3_exec(db, pragmas.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failRc(std::move(o), rc, "cannot configure");

    if (fresh) {
        const std::string create = "BEGIN IMMEDIATE;" + std::string(kSchemaSql) +
                                   ";PRAGMA user_version=" + std::to_string(kSchemaVersion) +
                                   ";PRAGMA application_id=" + std::to_string(kApplicationId) + ";COMMIT";
        rc = sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return failRc(std::move(o), rc, "cannot create the schema");
        }
    } else {
        bool rowsValid = true;
        std::string badKey;
        rc = query(db, "SELECT key, kind, value FROM kv", [&](sqlite3_stmt* s) {
            std::optional<Value> v = decodeRow(s);
            if (!v) {
                rowsValid = false;
                badKey = columnText(s, 0);
                return false;
            }
            o.cache.insert_or_assign(columnText(s, 0), std::move(*v));
            return true;
        });
        if (rc != SQLITE_OK) return failRc(std::move(o), rc, "cannot read the values");
        if (!rowsValid)
            return fail(std::move(o), Problem::Damaged, "malformed value for key '" + badKey + "'");
    }

    constexpr std::string_view upsertSql =
        "INSERT INTO kv (key, kind, value) VALUES (?1, ?2, ?3) "
        "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
    constexpr std::string_view wipeSql = "DELETE FROM kv";
    sqlite3_stmt* s = nullptr;
    rc = sqlite3_prepare_v3(db, upsertSql.data(), static_cast<int>(upsertSql.size()),
                            SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    o.upsert.reset(s);
    if (rc != SQLITE_OK) return failRc(std::move(o), rc, "cannot prepare");
    rc = sqlite3_prepare_v3(db, wipeSql.data(), static_cast<int>(wipeSql.size()), SQLITE_PREPARE_PERSISTENT,
                            &s, nullptr);
    o.wipe.reset(s);
    if (rc != SQLITE_OK) return failRc(std::move(o), rc, "cannot prepare");

    // Validated: from now on a normal close may fold the WAL back into the file.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return o;
}

bool pathExists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// Renames the file and its -wal/-shm companions to "<path>.damaged-N" with the first free N.
// Returns the new main path, or nullopt with `error` set.
std::optional<std::string> moveAside(const std::string& path, std::string& error) {
    static constexpr const char* kCompanions[] = {"", "-wal", "-shm"};
    for (int n = 1; n < 100000; ++n) {
        const std::string target = path + ".damaged-" + std::to_string(n);
        const bool taken = std::any_of(std::begin(kCompanions), std::end(kCompanions),
                                       [&](const char* c) { return pathExists(target + c); });
        if (taken) continue;
        for (const char* companion : kCompanions) {
            const std::string from = path + companion;
            if (!pathExists(from)) continue;
            std::error_code ec;
            fs::rename(from, target + companion, ec);
            if (ec) {
                error = "cannot rename " + from + ": " + ec.message();
                return std::nullopt;
            }
        }
        return target;
    }
    error = "no free name for " + path + ".damaged-N";
    return std::nullopt;
}

// Makes the WAL start over right after a complete checkpoint by rewriting page 1 unchanged. Starting over
// syncs the new WAL header (an fsync); doing it here keeps that cost out of the game's next write.
int restartWal(sqlite3* db) {
    return exec(db, "PRAGMA user_version=" + std::to_string(kSchemaVersion));
}

// The main connection's wait for a lock the background connection holds (a WAL restart: one fsync):
// fine polling first, since SQLite's own handler sleeps a whole millisecond at once.
int waitBriefly(void* waits, int attempt) {
    using namespace std::chrono_literals;
    if (attempt == 0) ++*static_cast<std::uint64_t*>(waits);
    if (attempt < 2000) {
        std::this_thread::sleep_for(50us);
        return 1;
    }
    if (attempt < 2000 + kBusyTimeoutMs) {
        std::this_thread::sleep_for(1ms);
        return 1;
    }
    return 0;
}

// Runs checkpoints on its own connection and thread, so the main thread never pays for one.
// It never logs (the log belongs to the main thread); failures are handed over through takeError().
class Checkpointer {
  public:
    Checkpointer(std::string path, std::chrono::milliseconds period, int walPageLimit)
        : path_(std::move(path)), period_(period), walPageLimit_(walPageLimit), thread_([this] { run(); }) {}

    ~Checkpointer() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

    // Main thread, after each commit. Release/acquire: a checkpoint that starts after reading a count
    // sees every commit behind it.
    void wrote() { writeGeneration_.fetch_add(1, std::memory_order_release); }

    void request() {
        {
            std::lock_guard lock(mutex_);
            requested_ = true;
        }
        wake_.notify_one();
    }

    std::uint64_t completed() const { return completed_.load(std::memory_order_relaxed); }
    std::uint64_t blocking() const { return blocking_.load(std::memory_order_relaxed); }
    std::uint64_t checkpointedWrites() const { return checkpointedWrites_.load(std::memory_order_relaxed); }

    std::optional<std::string> takeError() {
        if (!errorPending_.load(std::memory_order_relaxed)) return std::nullopt;
        std::lock_guard lock(mutex_);
        errorPending_.store(false, std::memory_order_relaxed);
        return std::exchange(error_, {});
    }

  private:
    // A write landing during a pass keeps the WAL from starting over; writes come in bursts, so a few
    // passes in a row usually find a quiet moment.
    static constexpr int kPassesPerWake = 4;

    void fail(std::string text) {
        std::lock_guard lock(mutex_);
        if (!errorPending_.load(std::memory_order_relaxed)) error_ = std::move(text);
        errorPending_.store(true, std::memory_order_relaxed);
    }

    Db connect() {
        sqlite3* raw = nullptr;
        const int rc =
            sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        Db db(raw);
        if (rc != SQLITE_OK) {
            fail("background checkpoints cannot open " + path_ + ": " + describe(raw, rc));
            return nullptr;
        }
        sqlite3_extended_result_codes(raw, 1);
        sqlite3_busy_timeout(raw, kBusyTimeoutMs);
        sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        // A checkpoint needs the connection to have seen the WAL, which takes one read.
        const int readRc = exec(raw, "SELECT count(*) FROM sqlite_schema");
        if (readRc != SQLITE_OK) {
            fail("background checkpoints cannot read " + path_ + ": " + describe(raw, readRc));
            return nullptr;
        }
        return db;
    }

    void run() {
        Db db = connect();
        std::unique_lock lock(mutex_);
        while (true) {
            wake_.wait_for(lock, period_, [this] { return stop_ || requested_; });
            if (stop_) return;
            const bool asked = std::exchange(requested_, false);
            if (db == nullptr) continue;
            if (!asked && writeGeneration_.load(std::memory_order_acquire) ==
                              checkpointedWrites_.load(std::memory_order_relaxed)) {
                continue;
            }
            lock.unlock();
            checkpoint(db.get());
            lock.lock();
        }
    }

    void checkpoint(sqlite3* db) {
        for (int pass = 0; pass < kPassesPerWake; ++pass) {
            const std::uint64_t generation = writeGeneration_.load(std::memory_order_acquire);
            int logPages = 0;
            int donePages = 0;
            // PASSIVE takes no lock a writer needs: the main thread's commits go on meanwhile.
            const int rc =
                sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, &logPages, &donePages);
            if (rc != SQLITE_OK) {
                if ((rc & 0xff) != SQLITE_BUSY)
                    fail("background checkpoint of " + path_ + " failed: " + describe(db, rc));
                return;
            }
            if (donePages != logPages) continue;
            checkpointedWrites_.store(generation, std::memory_order_relaxed);
            if (logPages == 0) return;
            completed_.fetch_add(1, std::memory_order_relaxed);
            if (writeGeneration_.load(std::memory_order_acquire) == generation) {
                restart(db);
                return;
            }
            if (logPages >= walPageLimit_) {
                // Writes never paused long enough to start the WAL over; rather than let it grow without
                // bound, hold them off for one checkpoint (RESTART waits for and blocks the writer).
                const std::uint64_t before = writeGeneration_.load(std::memory_order_acquire);
                const int blockRc =
                    sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
                if (blockRc == SQLITE_OK) {
                    checkpointedWrites_.store(before, std::memory_order_relaxed);
                    blocking_.fetch_add(1, std::memory_order_relaxed);
                    restart(db);
                } else if ((blockRc & 0xff) != SQLITE_BUSY) {
                    fail("background checkpoint of " + path_ + " failed: " + describe(db, blockRc));
                }
                return;
            }
        }
    }

    void restart(sqlite3* db) {
        const int rc = restartWal(db);
        // Busy: the game is writing, and its own commit will start the WAL over.
        if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY) {
            fail("starting the WAL of " + path_ + " over failed: " + describe(db, rc));
        }
    }

    const std::string path_;
    const std::chrono::milliseconds period_;
    const int walPageLimit_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    bool requested_ = false;
    std::string error_;
    std::atomic<bool> errorPending_{false};
    std::atomic<std::uint64_t> writeGeneration_{0};
    std::atomic<std::uint64_t> completed_{0};
    std::atomic<std::uint64_t> blocking_{0};
    std::atomic<std::uint64_t> checkpointedWrites_{0};
    std::thread thread_;  // last: starts once everything above exists
};

}  // namespace

struct SaveStore::Impl {
    std::string path;
    Options options;
    Cache cache;
    Db db;  // null for a memory store; declared before the statements so it outlives them
    Stmt upsert;
    Stmt wipe;
    std::unique_ptr<Checkpointer> checkpointer;
    Stats stats;
    int nextCheckpointRequest = 0;
    bool writeFailing = false;

    ~Impl() {
        // The checkpointer's connection must go first, so that closing ours is the last close.
        checkpointer.reset();
    }

    static int onWalCommit(void* self, sqlite3*, const char*, int pages) {
        static_cast<Impl*>(self)->walGrew(pages);
        return SQLITE_OK;
    }

    void walGrew(int pages) {
        // A smaller WAL than last time means it restarted after a complete checkpoint.
        if (pages < stats.walPages) nextCheckpointRequest = options.checkpointPages;
        stats.walPages = pages;
        if (checkpointer != nullptr && pages >= nextCheckpointRequest) {
            nextCheckpointRequest = pages + options.checkpointPages;
            checkpointer->request();
        }
    }

    void reportBackgroundError() {
        if (checkpointer == nullptr) return;
        if (std::optional<std::string> error = checkpointer->takeError())
            log().warning("save store: " + *error);
    }

    void commit(sqlite3_stmt* stmt) {
        if (db == nullptr) return;
        ++stats.writes;
        const int rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE) {
            ++stats.failedWrites;
            if (!writeFailing) {
                log().error("save store: writing " + path + " failed: " + describe(db.get(), rc) +
                            "; the game keeps the value for this session but it is not saved");
            }
            writeFailing = true;
        } else if (writeFailing) {
            writeFailing = false;
            log().info("save store: writing " + path + " works again");
        }
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        if (checkpointer != nullptr) {
            checkpointer->wrote();
            reportBackgroundError();
        }
    }

    void store(std::string_view key, Value value) {
        auto it = cache.find(key);
        if (it == cache.end()) {
            it = cache.emplace(std::string(key), std::move(value)).first;
        } else {
            it->second = std::move(value);
        }
        if (db == nullptr) return;
        sqlite3_stmt* s = upsert.get();
        // Binds refer to the cached copies, which stay put for the whole statement.
        sqlite3_bind_text(s, 1, it->first.data(), static_cast<int>(it->first.size()), SQLITE_STATIC);
        const Value& v = it->second;
        sqlite3_bind_int(s, 2, static_cast<int>(v.index()));
        if (const int* i = std::get_if<int>(&v)) {
            sqlite3_bind_int(s, 3, *i);
        } else if (const float* f = std::get_if<float>(&v)) {
            if (std::isnan(*f)) {
                sqlite3_bind_null(s, 3);
            } else {
                sqlite3_bind_double(s, 3, static_cast<double>(*f));
            }
        } else {
            const std::string& text = std::get<std::string>(v);
            sqlite3_bind_text(s, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        }
        commit(s);
    }

    template <typename T>
    const T* find(std::string_view key) const {
        const auto it = cache.find(key);
        return it == cache.end() ? nullptr : std::get_if<T>(&it->second);
    }
};

SaveStore::SaveStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SaveStore::~SaveStore() = default;

std::unique_ptr<SaveStore> SaveStore::openInMemory() {
    return std::unique_ptr<SaveStore>(new SaveStore(std::make_unique<Impl>()));
}

std::unique_ptr<SaveStore> SaveStore::open(const std::string& path) {
    return open(path, Options{});
}

std::unique_ptr<SaveStore> SaveStore::open(const std::string& path, const Options& options) {
    auto inMemory = [&](const std::string& why) {
        log().error("save store: " + why + "; saves are kept in memory only and will be lost at exit");
        auto impl = std::make_unique<Impl>();
        impl->path = path;
        impl->options = options;
        return std::unique_ptr<SaveStore>(new SaveStore(std::move(impl)));
    };
    try {
        if (path.empty()) return inMemory("no save file path");
        const fs::path parent = fs::path(path).parent_path();
        std::error_code ec;
        if (!parent.empty()) fs::create_directories(parent, ec);
        if (ec) return inMemory("cannot create the folder of " + path + ": " + ec.message());

        Opened opened = openFile(path, options);
        std::string damageNote;
        if (opened.problem == Problem::Damaged) {
            std::string moveError;
            const std::optional<std::string> movedTo = moveAside(path, moveError);
            if (!movedTo) {
                return inMemory(path + " is damaged (" + opened.reason + ") and could not be moved aside (" +
                                moveError + "), so it is left untouched");
            }
            damageNote = path + " is damaged (" + opened.reason + "); moved it to " + *movedTo;
            opened = openFile(path, options);
        }
        if (opened.problem != Problem::None) {
            if (!damageNote.empty())
                return inMemory(damageNote + ", but cannot start a fresh one: " + opened.reason);
            return inMemory("cannot use " + path + ": " + opened.reason);
        }
        if (!damageNote.empty()) log().error("save store: " + damageNote + " and started a fresh save");

        auto impl = std::make_unique<Impl>();
        impl->path = path;
        impl->options = options;
        impl->options.checkpointPages = std::max(1, options.checkpointPages);
        impl->nextCheckpointRequest = impl->options.checkpointPages;
        impl->cache = std::move(opened.cache);
        impl->db = std::move(opened.db);
        impl->upsert = std::move(opened.upsert);
        impl->wipe = std::move(opened.wipe);
        // Replaces SQLite's own autocheckpoint (disabled above), which would run on this thread.
        sqlite3_wal_hook(impl->db.get(), &Impl::onWalCommit, impl.get());
        impl->options.walPageLimit = std::max(impl->options.checkpointPages, options.walPageLimit);
        sqlite3_busy_handler(impl->db.get(), &waitBriefly, &impl->stats.lockWaits);
        impl->checkpointer =
            std::make_unique<Checkpointer>(path, impl->options.checkpointPeriod, impl->options.walPageLimit);
        return std::unique_ptr<SaveStore>(new SaveStore(std::move(impl)));
    } catch (const std::exception& e) {
        return inMemory("cannot open " + path + ": " + e.what());
    }
}

std::string SaveStore::defaultPath() {
    // Relative XDG paths are to be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    fs::path base;
    if (xdg != nullptr && xdg[0] == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        base = fs::path(home) / ".local" / "share";
    }
    return (base / "strikesquad" / "save.db").string();
}

int SaveStore::getInt(std::string_view key) const {
    const int* v = impl_->find<int>(key);
    return v != nullptr ? *v : 0;
}

float SaveStore::getFloat(std::string_view key) const {
    const float* v = impl_->find<float>(key);
    return v != nullptr ? *v : 0.0f;
}

std::string SaveStore::getString(std::string_view key) const {
    const std::string* v = impl_->find<std::string>(key);
    return v != nullptr ? *v : std::string();
}

void SaveStore::setInt(std::string_view key, int value) {
    impl_->store(key, Value(value));
}
void SaveStore::setFloat(std::string_view key, float value) {
    impl_->store(key, Value(value));
}
void SaveStore::setString(std::string_view key, std::string_view value) {
    impl_->store(key, Value(std::in_place_type<std::string>, value));
}

void SaveStore::deleteAll() {
    impl_->cache.clear();
    if (impl_->db != nullptr) impl_->commit(impl_->wipe.get());
}

bool SaveStore::hasKey(std::string_view key) const {
    return impl_->cache.find(key) != impl_->cache.end();
}

std::vector<SaveStore::Entry> SaveStore::entries() const {
    std::vector<Entry> out;
    out.reserve(impl_->cache.size());
    for (const auto& [key, value] : impl_->cache) {
        Entry e{key, static_cast<Kind>(value.index()), 0, 0.0f, {}};
        if (const int* i = std::get_if<int>(&value)) e.i = *i;
        if (const float* f = std::get_if<float>(&value)) e.f = *f;
        if (const std::string* s = std::get_if<std::string>(&value)) e.s = *s;
        out.push_back(std::move(e));
    }
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    return out;
}

void SaveStore::checkpoint() {
    Impl& impl = *impl_;
    if (impl.db == nullptr) return;
    int logPages = 0;
    int donePages = 0;
    // TRUNCATE waits (busy handler) for a background pass in progress and empties the WAL file.
    int rc =
        sqlite3_wal_checkpoint_v2(impl.db.get(), "main", SQLITE_CHECKPOINT_TRUNCATE, &logPages, &donePages);
    ++impl.stats.explicitCheckpoints;
    if (rc == SQLITE_OK) {
        impl.stats.checkpointedWrites = impl.stats.writes;
        rc = restartWal(impl.db.get());
    }
    if (rc != SQLITE_OK) {
        log().warning("save store: checkpoint of " + impl.path + " failed: " + describe(impl.db.get(), rc) +
                      "; the values stay safe in the WAL");
    }
    impl.reportBackgroundError();
}

bool SaveStore::isPersistent() const {
    return impl_->db != nullptr;
}
const std::string& SaveStore::path() const {
    return impl_->path;
}

SaveStore::Stats SaveStore::stats() const {
    Stats s = impl_->stats;
    if (impl_->checkpointer != nullptr) {
        s.backgroundCheckpoints = impl_->checkpointer->completed();
        s.blockingCheckpoints = impl_->checkpointer->blocking();
        s.checkpointedWrites = std::max(s.checkpointedWrites, impl_->checkpointer->checkpointedWrites());
    }
    return s;
}

}  // namespace engine
