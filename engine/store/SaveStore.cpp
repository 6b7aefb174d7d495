// SaveStore.cpp -- the save store on SQLite: write-through cache, validation on open, background checkpoints.
#include "engine/store/SaveStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <iterator>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <unordered_map>
#include <utility>
#include <variant>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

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

// What went wrong while opening: the file's content (move it aside), the place (leave it alone), a file a
// newer game wrote (leave it alone, show what it holds), or a readable file SQLite will not write into
// (move it aside and write its values into a fresh file).
enum class Problem { None, Damaged, Unusable, Newer, Unwritable };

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
    int migratedFrom = -1;        // the version a migration brought up to date; -1 when none ran
    std::size_t droppedRows = 0;  // rows of an older file that held no valid value
    int lostCommits = 0;          // commits at the end of a damaged WAL that SQLite could not read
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

int readInt(sqlite3* db, std::string_view sql, int& out) {
    return query(db, sql, [&](sqlite3_stmt* s) {
        out = sqlite3_column_int(s, 0);
        return false;
    });
}

// Every older schema version and the statements that bring it to the next one. They all run in one
// transaction, so a file is either fully at the current version or exactly as it was.
struct Migration {
    int from;
    std::string (*sql)();
};

std::string migrateUnversioned() {
    // Before the schema was versioned the table had the same columns but no constraints and no stamps.
    // A row no constraint would let in holds no value the game could have written, so it is left out.
    return "ALTER TABLE kv RENAME TO kv_unversioned;" + std::string(kSchemaSql) +
           ";INSERT OR IGNORE INTO kv (key, kind, value) SELECT key, kind, value FROM kv_unversioned"
           ";DROP TABLE kv_unversioned";
}

constexpr Migration kMigrations[] = {
    {0, &migrateUnversioned},
};
static_assert(std::size(kMigrations) == kSchemaVersion, "one migration per older version");

// A table named kv with at least the key, kind and value columns and nothing else in the file: what the
// store wrote before its files carried a version.
bool isUnversionedStore(sqlite3* db) {
    int foreign = 0;
    int rc = query(db, "SELECT count(*) FROM sqlite_schema WHERE tbl_name <> 'kv'", [&](sqlite3_stmt* s) {
        foreign = sqlite3_column_int(s, 0);
        return false;
    });
    if (rc != SQLITE_OK || foreign != 0) return false;
    int columns = 0;
    rc = query(db, "SELECT count(*) FROM pragma_table_info('kv') WHERE name IN ('key', 'kind', 'value')",
               [&](sqlite3_stmt* s) {
                   columns = sqlite3_column_int(s, 0);
                   return false;
               });
    return rc == SQLITE_OK && columns == 3;
}

// Whether the operating system lets this process write the file and create its journal beside it; when
// it does, a file SQLite still refuses to write is the file's own fault.
bool placeWritable(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    return ::access(path.c_str(), W_OK) == 0 && ::access(parent.empty() ? "." : parent.c_str(), W_OK) == 0;
}

Opened fail(Opened o, Problem problem, std::string reason) {
    o.upsert.reset();
    o.wipe.reset();
    o.db.reset();
    // A newer or unwritable file's values were read whole and are still wanted.
    if (problem != Problem::Newer && problem != Problem::Unwritable) o.cache.clear();
    o.problem = problem;
    o.reason = std::move(reason);
    return o;
}

Opened failRc(Opened o, int rc, const std::string& what) {
    std::string reason = what + ": " + describe(o.db.get(), rc);
    return fail(std::move(o), classify(rc), std::move(reason));
}

// A write the file itself refuses while the place allows it (a damaged header, say) means the file can
// still be read but never written again: its values move to a fresh file.
Opened failWrite(Opened o, int rc, const std::string& what, const std::string& path) {
    if ((rc & 0xff) == SQLITE_READONLY && placeWritable(path)) {
        std::string reason = what + ": " + describe(o.db.get(), rc);
        return fail(std::move(o), Problem::Unwritable, std::move(reason));
    }
    return failRc(std::move(o), rc, what);
}

// Frames of a WAL file, read before SQLite sees it: SQLite silently ignores everything from the first
// frame whose checksum fails, so what it dropped is only known by comparing with the file.
struct WalFrames {
    // Indices (from 0) of the commit frames that carry the header's salts, i.e. belong to its current run.
    std::vector<std::uint32_t> commits;
    std::int64_t lastCurrent = -1;  // index of the last frame of the current run
};

std::uint32_t bigEndian32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

WalFrames scanWal(const std::string& path) {
    WalFrames frames;
    std::FILE* f = std::fopen((path + "-wal").c_str(), "rb");
    if (f == nullptr) return frames;
    unsigned char header[32];
    if (std::fread(header, 1, sizeof header, f) == sizeof header) {
        const std::uint32_t magic = bigEndian32(header);
        const std::uint32_t pageSize = bigEndian32(header + 8);
        const bool pageSizeValid = pageSize >= 512 && pageSize <= 65536 && (pageSize & (pageSize - 1)) == 0;
        if ((magic == 0x377f0682 || magic == 0x377f0683) && pageSizeValid) {
            unsigned char frame[24];
            for (std::uint32_t index = 0; std::fread(frame, 1, sizeof frame, f) == sizeof frame; ++index) {
                const bool current = std::equal(frame + 8, frame + 16, header + 16);
                if (current) frames.lastCurrent = index;
                if (current && bigEndian32(frame + 4) != 0) frames.commits.push_back(index);
                if (std::fseek(f, static_cast<long>(pageSize), SEEK_CUR) != 0) break;
            }
        }
    }
    std::fclose(f);
    return frames;
}

// Opens and checks the file. Everything before the schema is known to be ours only reads, so a foreign
// or damaged file is moved aside exactly as it was found.
Opened openFile(const std::string& path, const SaveStore::Options& options) {
    Opened o;
    const WalFrames walBefore = scanWal(path);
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
    rc = readInt(db, "PRAGMA user_version", userVersion);
    if (rc == SQLITE_OK) rc = readInt(db, "PRAGMA application_id", applicationId);
    if (rc != SQLITE_OK) return failRc(std::move(o), rc, "cannot read the header");

    const bool fresh = objects == 0 && userVersion == 0 && applicationId == 0;
    const bool current = objects == 1 && schemaMatches && userVersion == kSchemaVersion &&
                         applicationId == kApplicationId;
    const bool newer = applicationId == kApplicationId && userVersion > kSchemaVersion;
    const bool unversioned = !fresh && userVersion == 0 && applicationId == 0 && isUnversionedStore(db);
    if (!fresh && !current && !newer && !unversioned) {
        return fail(std::move(o), Problem::Damaged,
                    "not a save store (" + std::to_string(objects) + " schema objects, version " +
                        std::to_string(userVersion) + ", application id " + std::to_string(applicationId) +
                        ")");
    }

    // Values are read before anything is written, so a file that turns out unwritable still gives them.
    if (current || unversioned || (newer && objects == 1 && schemaMatches)) {
        bool rowsValid = true;
        std::string badKey;
        rc = query(db, "SELECT key, kind, value FROM kv", [&](sqlite3_stmt* s) {
            std::optional<Value> v = decodeRow(s);
            if (!v) {
                ++o.droppedRows;
                rowsValid = false;
                badKey = columnText(s, 0);
                return unversioned;  // an old file only loses that row; a current one is damaged
            }
            o.cache.insert_or_assign(columnText(s, 0), std::move(*v));
            return true;
        });
        if (rc != SQLITE_OK) return failRc(std::move(o), rc, "cannot read the values");
        if (!rowsValid && current)
            return fail(std::move(o), Problem::Damaged, "malformed value for key '" + badKey + "'");
    }
    if (newer) {
        // Nothing may change in it: the newer game may rely on every byte.
        return fail(std::move(o), Problem::Newer,
                    "this save was written by a newer version of the game (save version " +
                        std::to_string(userVersion) + ", this game knows up to " +
                        std::to_string(kSchemaVersion) + ")");
    }

    std::string mode;
    rc = query(db, "PRAGMA journal_mode=WAL", [&](sqlite3_stmt* s) {
        mode = columnText(s, 0);
        return false;
    });
    if (rc != SQLITE_OK) return failWrite(std::move(o), rc, "cannot switch to the WAL journal", path);
    if (mode != "wal") {
        // A readable file stuck in another journal mode (its header says it can't be written) is rewritten.
        const Problem problem = !fresh && placeWritable(path) ? Problem::Unwritable : Problem::Unusable;
        return fail(std::move(o), problem, "the WAL journal is not available here (mode " + mode + ")");
    }
    const std::string pragmas =
        std::string("PRAGMA synchronous=") + (options.fullSync ? "FULL" : "NORMAL") +
        ";PRAGMA wal_autocheckpoint=0;PRAGMA journal_size_limit=" + std::to_string(kJournalSizeLimit);
    rc = sqlite3_exec(db, pragmas.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failRc(std::move(o), rc, "cannot configure");

    if (!walBefore.commits.empty()) {
        // The connection has read the WAL: everything from the first bad frame on was dropped.
        int logFrames = 0;
        int done = 0;
        if (sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, &logFrames, &done) == SQLITE_OK) {
            o.lostCommits = static_cast<int>(std::count_if(
                walBefore.commits.begin(), walBefore.commits.end(),
                [&](std::uint32_t index) { return index >= static_cast<std::uint32_t>(logFrames); }));
            // A process killed between a frame's header and its page leaves one unreadable commit at the
            // very end, which was never acknowledged; only commits beyond a bad frame were really lost.
            if (o.lostCommits > 0 && walBefore.commits.back() == walBefore.lastCurrent) --o.lostCommits;
        }
    }

    if (fresh || unversioned) {
        std::string sql = "BEGIN IMMEDIATE;";
        if (fresh) {
            sql += std::string(kSchemaSql) + ";";
        } else {
            for (const Migration& m : kMigrations)
                if (m.from >= userVersion) sql += m.sql() + ";";
            o.migratedFrom = userVersion;
        }
        sql += "PRAGMA user_version=" + std::to_string(kSchemaVersion) +
               ";PRAGMA application_id=" + std::to_string(kApplicationId) + ";COMMIT";
        rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            if (unversioned && ((rc & 0xff) == SQLITE_ERROR || (rc & 0xff) == SQLITE_CONSTRAINT))
                return fail(std::move(o), Problem::Damaged, "cannot bring an old save up to date: " +
                                                                describe(db, rc));
            return failWrite(std::move(o), rc, fresh ? "cannot create the schema" : "cannot migrate", path);
        }
    } else {
        // One write now rather than at the first save: a file that reads but refuses writes shows here.
        rc = exec(db, "PRAGMA user_version=" + std::to_string(kSchemaVersion));
        if (rc != SQLITE_OK) return failWrite(std::move(o), rc, "cannot write", path);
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

// Percent-encodes what a SQLite file URI would read as syntax.
std::string fileUri(const std::string& path, std::string_view query) {
    std::string uri = "file:";
    for (const char c : path) {
        if (c == '?' || c == '#' || c == '%') {
            static constexpr char kHex[] = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[(static_cast<unsigned char>(c) >> 4) & 0xf];
            uri += kHex[static_cast<unsigned char>(c) & 0xf];
        } else {
            uri += c;
        }
    }
    return uri + "?" + std::string(query);
}

// Reads the values of a save through a read-only connection; false when it can't be read that way.
bool readValuesFrom(const std::string& uri, Cache& cache) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) return false;
    int applicationId = -1;
    if (readInt(db.get(), "PRAGMA application_id", applicationId) != SQLITE_OK) return false;
    if (applicationId != kApplicationId && !(applicationId == 0 && isUnversionedStore(db.get()))) return false;
    Cache read;
    const int queryRc = query(db.get(), "SELECT key, kind, value FROM kv", [&](sqlite3_stmt* s) {
        if (std::optional<Value> v = decodeRow(s)) read.insert_or_assign(columnText(s, 0), std::move(*v));
        return true;
    });
    if (queryRc != SQLITE_OK) return false;
    cache = std::move(read);
    return true;
}

// Reads a save this session must not write, leaving its files as they are: in place when SQLite can,
// else from a copy of the file and its WAL in a private folder (a folder that forbids the WAL's index),
// else from the main file alone.
bool readWithoutWriting(const std::string& path, Cache& cache) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;
    if (readValuesFrom(fileUri(path, "mode=ro"), cache)) return true;
    const fs::path tmpRoot = fs::temp_directory_path(ec);
    if (!ec) {
        std::string pattern = (tmpRoot / "strikesquad-save-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            const std::string copy = pattern + "/save.db";
            bool copied = fs::copy_file(path, copy, ec) && !ec;
            if (copied && fs::exists(path + "-wal", ec)) copied = fs::copy_file(path + "-wal", copy + "-wal", ec);
            const bool read = copied && !ec && readValuesFrom(fileUri(copy, "mode=rw"), cache);
            fs::remove_all(pattern, ec);
            if (read) return true;
        }
    }
    return readValuesFrom(fileUri(path, "immutable=1"), cache);
}

// An advisory lock on "<path>.lock" held for the store's life: a second copy of the game on the same
// save finds it taken. The kernel drops it when the process ends, however it ends.
class FileLock {
  public:
    enum class State { Held, Taken, Unavailable };
    explicit FileLock(const std::string& path) {
        fd_ = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ < 0) return;
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            state_ = State::Held;
            return;
        }
        if (errno == EWOULDBLOCK) state_ = State::Taken;
        ::close(fd_);
        fd_ = -1;
    }
    ~FileLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    State state() const { return state_; }

  private:
    int fd_ = -1;
    State state_ = State::Unavailable;
};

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
    std::unique_ptr<FileLock> lock;  // first: released only after the connections below are closed
    std::string path;
    Options options;
    Cache cache;
    Db db;  // null for a memory or read-only store; declared before the statements so it outlives them
    Stmt upsert;
    Stmt wipe;
    std::unique_ptr<Checkpointer> checkpointer;
    Stats stats;
    int nextCheckpointRequest = 0;
    bool writeFailing = false;
    std::string notice;
    bool locked = false;
    // Keys whose latest value has not reached the file, and whether a wipe hasn't either. They go out
    // together with the next write that succeeds, so a full disk loses nothing the session still holds.
    std::set<std::string, std::less<>> pending;
    bool wipePending = false;
    int batchDepth = 0;

    ~Impl() {
        if (db != nullptr && (!pending.empty() || wipePending) && !flush()) {
            log().error("save store: " + std::to_string(pending.size()) + " values could not be written to " +
                        path + " before the game closed and are lost");
        }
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

    // Logs the first failure of a run of them and the recovery, not every failed write in between.
    void noteResult(int rc) {
        if (rc != SQLITE_OK && rc != SQLITE_DONE) {
            ++stats.failedWrites;
            if (!writeFailing) {
                log().error("save store: writing " + path + " failed: " + describe(db.get(), rc) +
                            "; the game keeps the values and saves them as soon as writing works again");
            }
            writeFailing = true;
        } else if (writeFailing) {
            writeFailing = false;
            log().info("save store: writing " + path + " works again; every kept value is saved");
        }
        if (checkpointer != nullptr) {
            if (rc == SQLITE_OK || rc == SQLITE_DONE) checkpointer->wrote();
            reportBackgroundError();
        }
    }

    int step(sqlite3_stmt* stmt) {
        const int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return rc;
    }

    // Binds refer to the cached copies, which stay put for the whole statement.
    void bind(const std::string& key, const Value& v) {
        sqlite3_stmt* s = upsert.get();
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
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
    }

    // Writes the queued wipe and values in one transaction; true when they all landed.
    bool flush() {
        if (db == nullptr) return false;
        ++stats.writes;
        int rc = exec(db.get(), "BEGIN IMMEDIATE");
        if (rc == SQLITE_OK && wipePending) {
            rc = step(wipe.get());
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        }
        for (auto it = pending.begin(); rc == SQLITE_OK && it != pending.end(); ++it) {
            const auto cached = cache.find(*it);
            if (cached == cache.end()) continue;  // wiped after it was written
            bind(cached->first, cached->second);
            rc = step(upsert.get());
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        }
        if (rc == SQLITE_OK) rc = exec(db.get(), "COMMIT");
        if (rc != SQLITE_OK) {
            if (!sqlite3_get_autocommit(db.get())) exec(db.get(), "ROLLBACK");
        } else {
            pending.clear();
            wipePending = false;
        }
        stats.pendingWrites = pending.size() + (wipePending ? 1 : 0);
        noteResult(rc);
        return rc == SQLITE_OK;
    }

    void store(std::string_view key, Value value) {
        auto it = cache.find(key);
        if (it == cache.end()) {
            it = cache.emplace(std::string(key), std::move(value)).first;
        } else {
            it->second = std::move(value);
        }
        if (db == nullptr) return;
        if (batchDepth > 0 || !pending.empty() || wipePending) {
            if (pending.find(key) == pending.end()) pending.emplace(key);
            stats.pendingWrites = pending.size() + (wipePending ? 1 : 0);
            if (batchDepth == 0) flush();
            return;
        }
        ++stats.writes;
        bind(it->first, it->second);
        const int rc = step(upsert.get());
        if (rc != SQLITE_DONE) {
            pending.emplace(key);
            stats.pendingWrites = pending.size();
        }
        noteResult(rc);
    }

    void wipeAll() {
        cache.clear();
        if (db == nullptr) return;
        pending.clear();
        wipePending = true;
        if (batchDepth == 0) flush();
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

namespace {
constexpr std::string_view kNothingSaved = "Nothing will be saved this session.";
}

std::unique_ptr<SaveStore> SaveStore::open(const std::string& path, const Options& options) {
    auto impl = std::make_unique<Impl>();
    impl->path = path;
    impl->options = options;
    auto finish = [&] { return std::unique_ptr<SaveStore>(new SaveStore(std::move(impl))); };
    auto inMemory = [&](const std::string& why) {
        log().error("save store: " + why + "; saves are kept in memory only and will be lost at exit");
        impl->notice = "The save file cannot be used. " + std::string(kNothingSaved);
        return finish();
    };
    // Shows what the file holds and keeps every write in memory; the file stays as it is.
    auto readOnly = [&](const std::string& why, const std::string& notice, Cache cache) {
        log().error("save store: " + why + "; " + path + " is left as it is and nothing is saved this session");
        impl->cache = std::move(cache);
        impl->notice = notice + " " + std::string(kNothingSaved);
        return finish();
    };
    try {
        if (path.empty()) return inMemory("no save file path");
        const fs::path parent = fs::path(path).parent_path();
        std::error_code ec;
        if (!parent.empty()) fs::create_directories(parent, ec);
        if (ec) return inMemory("cannot create the folder of " + path + ": " + ec.message());

        impl->lock = std::make_unique<FileLock>(path);
        if (impl->lock->state() == FileLock::State::Taken) {
            impl->locked = true;
            Cache cache;
            readWithoutWriting(path, cache);
            return readOnly("another copy of the game is using " + path,
                            "Another copy of Strike Squad is running with this save.", std::move(cache));
        }

        Opened opened = openFile(path, options);
        std::string damageNote;
        Cache rescued;
        if (opened.problem == Problem::Newer) {
            return readOnly(path + ": " + opened.reason,
                            "Your progress is shown, but this save was written by a newer version of the game.",
                            std::move(opened.cache));
        }
        if (opened.problem == Problem::Damaged || opened.problem == Problem::Unwritable) {
            std::string moveError;
            const std::optional<std::string> movedTo = moveAside(path, moveError);
            if (!movedTo) {
                if (opened.problem == Problem::Unwritable) {
                    return readOnly(path + " cannot be written (" + opened.reason + ") nor moved aside (" +
                                        moveError + ")",
                                    "The save file cannot be written.", std::move(opened.cache));
                }
                return inMemory(path + " is damaged (" + opened.reason + ") and could not be moved aside (" +
                                moveError + "), so it is left untouched");
            }
            if (opened.problem == Problem::Unwritable) {
                rescued = std::move(opened.cache);
                damageNote = path + " cannot be written (" + opened.reason + "); moved it to " + *movedTo;
            } else {
                damageNote = path + " is damaged (" + opened.reason + "); moved it to " + *movedTo;
            }
            const bool unwritable = opened.problem == Problem::Unwritable;
            opened = openFile(path, options);
            if (unwritable) damageNote += " and wrote its " + std::to_string(rescued.size()) + " values into a fresh file";
        }
        if (opened.problem != Problem::None) {
            if (!damageNote.empty()) {
                if (!rescued.empty())
                    return readOnly(damageNote + ", but cannot start a fresh one: " + opened.reason,
                                    "The save file cannot be written.", std::move(rescued));
                return inMemory(damageNote + ", but cannot start a fresh one: " + opened.reason);
            }
            // The place can't take writes (read-only medium, full disk): the progress is still shown.
            Cache cache;
            if (readWithoutWriting(path, cache)) {
                return readOnly("cannot write " + path + ": " + opened.reason, "The save file cannot be written.",
                                std::move(cache));
            }
            return inMemory("cannot use " + path + ": " + opened.reason);
        }
        if (!damageNote.empty()) {
            log().error("save store: " + damageNote + (rescued.empty() ? " and started a fresh save" : ""));
        }
        if (opened.migratedFrom >= 0) {
            log().info("save store: brought " + path + " from version " + std::to_string(opened.migratedFrom) +
                       " up to version " + std::to_string(kSchemaVersion) + " with its " +
                       std::to_string(opened.cache.size()) + " values");
        }
        if (opened.droppedRows > 0) {
            log().warning("save store: " + std::to_string(opened.droppedRows) + " rows of " + path +
                          " held no valid value and were left out");
        }
        if (opened.lostCommits > 0) {
            log().error("save store: the journal " + path + "-wal is damaged: its last " +
                        std::to_string(opened.lostCommits) +
                        " commits could not be read and the values they saved are lost");
        }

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
        if (!rescued.empty()) {
            Impl& live = *impl;
            ++live.batchDepth;
            for (auto& [key, value] : rescued) live.store(key, std::move(value));
            --live.batchDepth;
            live.flush();
        }
        return finish();
    } catch (const std::exception& e) {
        impl->db.reset();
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
    impl_->wipeAll();
}

SaveStore::Batch::Batch(SaveStore& store) : store_(store) {
    ++store_.impl_->batchDepth;
}
SaveStore::Batch::~Batch() {
    store_.endBatch();
}
void SaveStore::endBatch() {
    if (--impl_->batchDepth == 0 && (!impl_->pending.empty() || impl_->wipePending)) impl_->flush();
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
    if (!impl.pending.empty() || impl.wipePending) impl.flush();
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
const std::string& SaveStore::notice() const {
    return impl_->notice;
}
bool SaveStore::lockedByAnotherCopy() const {
    return impl_->locked;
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
