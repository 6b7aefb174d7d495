// SaveStoreFaultTest.cpp -- the save store on files of other versions, files it can't write, full disks,
// damaged journals and a second copy of the game on the same save.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/store/SaveStore.h"
#include "engine/store/StoreTestSupport.h"

namespace engine {
namespace {

using storetest::TempDir;
namespace fs = storetest::fs;

// Counts captured log lines of exactly this level that contain the needle. The log may already
// hold lines from earlier steps, so a caller takes the count before the step it checks and
// compares the difference.
std::size_t linesMentioning(LogLevel level, const std::string& needle) {
    std::size_t n = 0;
    // The whole condition is a bool, so a matching line adds 1 and another adds 0.
    for (const LogLine& line : log().lines()) n += line.level == level && line.text.find(needle) != std::string::npos;
    return n;
}

// Reads the schema version through a connection of its own, without the store. A result of -1
// means the file could not be opened or queried; SQLite itself reports 0 for a file whose version
// was never set, so the two cases stay apart.
int userVersion(const std::string& path) {
    sqlite3* db = nullptr;
    int version = -1;
    // Read-only without the create flag, so a missing file fails here instead of appearing as an
    // empty database.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            version = sqlite3_column_int(stmt, 0);
        }
        // Must come before the close: sqlite3_close refuses a connection that still has
        // statements. Finalizing a null statement after a failed prepare does nothing.
        sqlite3_finalize(stmt);
    }
    // Runs after a failed open too, because SQLite usually hands back a handle even then and it
    // has to be released.
    sqlite3_close(db);
    return version;
}

// A player's save: coins, progress, a setting and a name, closed so everything is in the main file.
void makePlayerSave(const std::string& path) {
    std::unique_ptr<SaveStore> store = SaveStore::open(path);
    // A failed ASSERT leaves this helper only; the test that called it carries on.
    ASSERT_TRUE(store->isPersistent());
    store->setInt("haveCoins", 4400);
    store->setInt("LevelCount", 7);
    store->setFloat("sensitivity", 2.5f);
    store->setString("PlayerName", "Viper");
}

// The counterpart of makePlayerSave, also used for the hand-written table with the same four
// values. 2.5 is exact in binary, so the float can be compared with plain equality.
void expectPlayerValues(const SaveStore& store) {
    EXPECT_EQ(store.getInt("haveCoins"), 4400);
    EXPECT_EQ(store.getInt("LevelCount"), 7);
    EXPECT_EQ(store.getFloat("sensitivity"), 2.5f);
    EXPECT_EQ(store.getString("PlayerName"), "Viper");
}

// ---- schema versions ----

TEST(SaveStoreVersions, AFileFromBeforeVersioningIsMigratedWithEveryValue) {
    TempDir dir;
    const std::string path = dir.file("save.db");
    // This table is made without setting user_version, so it stays 0. The second column is the
    // kind: 0 goes with ints, 1 with floats, 2 with strings. The value column has no declared
    // type, so SQLite keeps the text in the 'broken' row as text although its kind says int.
    ASSERT_TRUE(storetest::rawExec(path,
                                   "CREATE TABLE kv (key TEXT PRIMARY KEY, kind INTEGER, value);"
                                   "INSERT INTO kv VALUES ('haveCoins', 0, 4400), ('LevelCount', 0, 7),"
                                   "('sensitivity', 1, 2.5), ('PlayerName', 2, 'Viper'),"
                                   // A row no version of the game could have written: left out.
                                   "('broken', 0, 'not a number')"));
    // Taken before the open, so the check below sees only what the migration adds.
    const std::size_t warnings = linesMentioning(LogLevel::Warning, path);

    std::unique_ptr<SaveStore> store = SaveStore::open(path);

    ASSERT_TRUE(store->isPersistent());
    EXPECT_TRUE(store->notice().empty());
    expectPlayerValues(*store);
    EXPECT_FALSE(store->hasKey("broken"));
    EXPECT_EQ(linesMentioning(LogLevel::Warning, path), warnings + 1) << "the dropped row is reported";
    EXPECT_EQ(storetest::errorLinesMentioning(path), 0u);
    // Dropping one bad row is no reason to set the whole file aside as damaged.
    EXPECT_FALSE(fs::exists(path + ".damaged-1"));
    store->setInt("haveCoins", 4500);
    // Closes the store first, so the separate connection in userVersion looks at a finished file.
    store.reset();

    // The file started at 0, so 1 shows that the migration recorded itself and the next open takes
    // it as a current file.
    EXPECT_EQ(userVersion(path), 1);
    store = SaveStore::open(path);
    EXPECT_EQ(store->getInt("haveCoins"), 4500);
    EXPECT_EQ(store->getString("PlayerName"), "Viper");
    EXPECT_EQ(storetest::errorLinesMentioning(path), 0u);
}

TEST(SaveStoreVersions, ANewerFileIsShownLeftUntouchedAndNothingIsSaved) {
    TempDir dir;
    const std::string path = dir.file("save.db");
    makePlayerSave(path);
    // One above the version 1 that this store writes.
    ASSERT_TRUE(storetest::rawExec(path, "PRAGMA user_version=2"));
    // Snapshot after the version change, so a later difference can only come from opening the
    // store.
    const std::string before = storetest::readFile(path);

    {
        std::unique_ptr<SaveStore> store = SaveStore::open(path);
        EXPECT_FALSE(store->isPersistent());
        EXPECT_NE(store->notice().find("this save was written by a newer version of the game"), std::string::npos)
            << store->notice();
        EXPECT_NE(store->notice().find("Nothing will be saved"), std::string::npos);
        EXPECT_EQ(storetest::errorLinesMentioning("this save was written by a newer version of the game"), 1u);
        expectPlayerValues(*store);
        // The write succeeds for the session; the byte comparison after the block shows that it
        // never reached the file, not even on close.
        store->setInt("haveCoins", 10);
        EXPECT_EQ(store->getInt("haveCoins"), 10) << "the session goes on in memory";
    }

    EXPECT_EQ(storetest::readFile(path), before);
    EXPECT_FALSE(fs::exists(path + ".damaged-1"));
    EXPECT_EQ(userVersion(path), 2);
}

// ---- files SQLite reads but will not write ----

TEST(SaveStoreUnwritableFile, ADamagedWriteVersionIsRewrittenIntoAFreshFile) {
    TempDir dir;
    const std::string path = dir.file("save.db");
    makePlayerSave(path);
    std::string bytes = storetest::readFile(path);
    // Index 18 has to exist before it is patched, as indexing past the end of a string is
    // undefined.
    ASSERT_GT(bytes.size(), 19u);
    bytes[18] = 3;  // the header's write version: SQLite opens such a file read-only for good
    storetest::writeFile(path, bytes);

    {
        // The read version in the next header byte is untouched, so SQLite can still read the
        // values. That is what lets the store carry them into a new file and stay persistent.
        std::unique_ptr<SaveStore> store = SaveStore::open(path);
        ASSERT_TRUE(store->isPersistent());
        EXPECT_TRUE(store->notice().empty());
        expectPlayerValues(*store);
        EXPECT_EQ(storetest::errorLinesMentioning(path + ".damaged-1"), 1u);
        // The file set aside equals the patched bytes exactly, so the player's original is kept as
        // it was found.
        EXPECT_EQ(storetest::readFile(path + ".damaged-1"), bytes);
        store->setInt("haveCoins", 4600);
    }

    // A second open proves the fresh file accepts writes: 4600 was saved after the rewrite, while
    // the name was carried over from the old file.
    std::unique_ptr<SaveStore> store = SaveStore::open(path);
    EXPECT_TRUE(store->isPersistent());
    EXPECT_EQ(store->getInt("haveCoins"), 4600);
    EXPECT_EQ(store->getString("PlayerName"), "Viper");
    EXPECT_FALSE(fs::exists(path + ".damaged-2")) << "the rewritten file opens cleanly";
}

// ---- a full disk ----

// Caps the size any file of this process may grow to, like a disk with no room left past it.
class FullDisk {
  public:
    // SIGXFSZ kills a process by default when it writes past the limit. With the signal ignored,
    // the write fails with an error instead, which is what the store has to handle.
    explicit FullDisk(rlim_t bytes) {
        ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit cap = saved_;
        // Lowers only the soft limit. The hard limit stays, so the destructor may raise the soft
        // one again without privileges.
        cap.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &cap);
    }
    ~FullDisk() { ::setrlimit(RLIMIT_FSIZE, &saved_); }
    // A copy would put the old limit back when it died, ending the full disk early.
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

  private:
    rlimit saved_{};
};

// The full-disk tests cap files at the current size of the WAL. A checkpoint in between could let
// SQLite reuse the WAL from its start, below the cap, and the writes meant to fail would succeed.
SaveStore::Options quietOptions() {
    SaveStore::Options options;
    options.checkpointPeriod = std::chrono::hours(1);  // no background pass moves the WAL meanwhile
    options.checkpointPages = 1 << 20;
    return options;
}

TEST(SaveStoreFullDisk, FailedWritesAreKeptAndSavedOnceThereIsRoomAgain) {
    TempDir dir;
    const std::string path = dir.file("save.db");
    {
        std::unique_ptr<SaveStore> store = SaveStore::open(path, quietOptions());
        ASSERT_TRUE(store->isPersistent());
        store->setInt("haveCoins", 1000);
        {
            // With the cap at the WAL's present size, bytes already there can be rewritten but an
            // append fails, so none of the next three commits fits.
            FullDisk full(storetest::fileSize(path + "-wal"));
            store->setInt("haveCoins", 3500);
            store->setString("PlayerName", "Soldier42");
            store->setInt("LevelCount", 3);
            // A lower bound, as a retry may count as another failure. The pending count below is
            // exact: three values wait.
            EXPECT_GE(store->stats().failedWrites, 3u);
            EXPECT_EQ(store->stats().pendingWrites, 3u);
            // Reads give the kept value, not the 1000 that was committed before the disk filled
            // up.
            EXPECT_EQ(store->getInt("haveCoins"), 3500);
        }
        // Room again: the next write takes every kept value along.
        store->setInt("PlayerKills", 12);
        EXPECT_EQ(store->stats().pendingWrites, 0u);
    }
    // Reading through a new store proves the values are in the file and not just in the old
    // store's memory.
    std::unique_ptr<SaveStore> store = SaveStore::open(path);
    EXPECT_EQ(store->getInt("haveCoins"), 3500);
    EXPECT_EQ(store->getString("PlayerName"), "Soldier42");
    EXPECT_EQ(store->getInt("LevelCount"), 3);
    EXPECT_EQ(store->getInt("PlayerKills"), 12);
}

TEST(SaveStoreFullDisk, KeptWritesAreSavedWhenTheStoreCloses) {
    TempDir dir;
    const std::string path = dir.file("save.db");
    {
        std::unique_ptr<SaveStore> store = SaveStore::open(path, quietOptions());
        // Committed while there was room, so the wipe kept below has something on disk to remove.
        store->setInt("a", 1);
        {
            FullDisk full(storetest::fileSize(path + "-wal"));
            store->setInt("haveCoins", 2200);
            // The order of kept operations matters: the wipe must remove "a" from disk and the
            // kept coins before it, yet spare the level count set after it. Replayed in another
            // order, 2200 would survive or 5 would be lost.
            store->deleteAll();
            store->setInt("LevelCount", 5);
        }
    }
    std::unique_ptr<SaveStore> store = SaveStore::open(path);
    EXPECT_FALSE(store->hasKey("a")) << "the kept wipe lands too";
    EXPECT_FALSE(store->hasKey("haveCoins"));
    EXPECT_EQ(store->getInt("LevelCount"), 5);
}

TEST(SaveStoreFullDisk, ABatchLandsWholeOrNotAtAll) {
    TempDir dir;
    const std::string path = dir.file("save.db");
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // A store closed normally saves its kept writes, as the test above shows. The child leaves
    // through _exit, which runs no destructors, so the batch gets no second chance.
    const pid_t pid = ::fork();
    ASSERT_NE(pid, -1);
    if (pid == 0) {
        // The child seeds on a full disk and dies before there is room again.
        std::unique_ptr<SaveStore> store = SaveStore::open(path, quietOptions());
        if (!store->isPersistent()) ::_exit(3);
        FullDisk full(storetest::fileSize(path + "-wal"));
        {
            // The inner block ends the batch before the pending count is read.
            SaveStore::Batch batch(*store);
            // 35 seeds plus the marker below make the 36 pending writes expected.
            for (int n = 0; n < 35; ++n) store->setInt("seed" + std::to_string(n), n);
            store->setInt("v1.0", 1);
        }
        // The child can't report through the parent's test results, so it sends one letter. The
        // file size limit does not apply to a pipe.
        const char done = store->stats().pendingWrites == 36 ? 'y' : 'n';
        if (::write(fds[1], &done, 1) != 1) ::_exit(4);
        ::_exit(0);
    }
    ::close(fds[1]);
    char done = 0;
    // The parent has closed its own write end, so if the child dies early this read returns 0
    // instead of waiting forever.
    EXPECT_EQ(::read(fds[0], &done, 1), 1);
    ::close(fds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // Exit code 3 means the child's store was not persistent and 4 that the pipe write failed.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(done, 'y');

    std::unique_ptr<SaveStore> store = SaveStore::open(path);
    // Not one of the 36 values may show up; a marker without its seeds, or seeds without the
    // marker, would be a torn batch.
    EXPECT_TRUE(store->entries().empty()) << "no half-seeded store";
}

TEST(SaveStoreFullDisk, ACompletelyFullDiskStillShowsTheProgress) {
    TempDir dir;
    const std::string path = dir.file("save.db");
    makePlayerSave(path);
    const std::string before = storetest::readFile(path);
    const std::size_t errors = storetest::errorLinesMentioning(path);
    {
        // Declared before the store, so it is destroyed after it: closing the store also happens
        // on the full disk.
        FullDisk full(0);  // not one more byte: SQLite can't even start the journal
        std::unique_ptr<SaveStore> store = SaveStore::open(path);

        EXPECT_FALSE(store->isPersistent());
        expectPlayerValues(*store);
        EXPECT_NE(store->notice().find("Nothing will be saved"), std::string::npos) << store->notice();
        EXPECT_EQ(storetest::errorLinesMentioning(path), errors + 1);
        // A full disk is not damage, so the good save must not be moved aside.
        EXPECT_FALSE(fs::exists(path + ".damaged-1"));
        store->setInt("haveCoins", 1);
    }
    EXPECT_EQ(storetest::readFile(path), before);
}

// ---- a damaged journal ----

TEST(SaveStoreJournal, ADamagedWalThatLosesCommitsIsReported) {
    TempDir dir;
    const std::string path = dir.file("save.db");
    const pid_t pid = ::fork();
    ASSERT_NE(pid, -1);
    if (pid == 0) {
        std::unique_ptr<SaveStore> store = SaveStore::open(path, quietOptions());
        for (int n = 0; n < 10; ++n) store->setInt("k" + std::to_string(n), n);
        ::_exit(0);  // like a crash: the commits stay in the WAL
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // Read before the database is opened again, since opening and closing it could move the
    // commits and remove the WAL.
    std::string wal = storetest::readFile(path + "-wal");
    // A WAL starts with a 32-byte header, then frames of 24 header bytes and one page, here 4096.
    // Six frames end at 32 + 6 * 4120 = 24752, so more than that leaves frames behind the damaged
    // one. The byte changed is at 32 + 4 * 4120 + 124 = 16636, in the page of the fifth frame.
    ASSERT_GT(wal.size(), 32u + 6 * (24 + 4096));
    // A byte in the page of a frame in the middle: every commit from there on fails its checksum.
    wal[32 + 4 * (24 + 4096) + 24 + 100] ^= 0x5a;
    storetest::writeFile(path + "-wal", wal);

    std::unique_ptr<SaveStore> store = SaveStore::open(path);
    // Losing the tail is reported, but the store goes on with the commits before it and can still
    // save.
    EXPECT_EQ(storetest::errorLinesMentioning("is damaged: its last"), 1u);
    EXPECT_TRUE(store->isPersistent());
}

// ---- a second copy of the game ----

TEST(SaveStoreLock, ASecondCopyShowsTheSaveButWritesNothing) {
    TempDir dir;
    const std::string path = dir.file("save.db");
    // Kept open while the second store opens the same path, so the two compete for the lock within
    // one process.
    std::unique_ptr<SaveStore> first = SaveStore::open(path);
    ASSERT_TRUE(first->isPersistent());
    first->setInt("haveCoins", 4400);
    EXPECT_FALSE(first->lockedByAnotherCopy());

    std::unique_ptr<SaveStore> second = SaveStore::open(path);
    EXPECT_TRUE(second->lockedByAnotherCopy());
    EXPECT_FALSE(second->isPersistent());
    EXPECT_NE(second->notice().find("Another copy"), std::string::npos) << second->notice();
    EXPECT_EQ(second->getInt("haveCoins"), 4400);
    // Held in the second store's memory; the 4400 read at the end shows it did not overwrite the
    // first copy's save.
    second->setInt("haveCoins", 1);
    second.reset();

    // The first copy can still save after the second has come and gone.
    first->setInt("LevelCount", 2);
    first.reset();
    std::unique_ptr<SaveStore> again = SaveStore::open(path);
    EXPECT_FALSE(again->lockedByAnotherCopy()) << "the lock goes with the copy that held it";
    EXPECT_TRUE(again->isPersistent());
    EXPECT_EQ(again->getInt("haveCoins"), 4400);
    EXPECT_EQ(again->getInt("LevelCount"), 2);
}

TEST(SaveStoreLock, AKilledCopyLeavesNoLockBehind) {
    TempDir dir;
    const std::string path = dir.file("save.db");
    const pid_t pid = ::fork();
    ASSERT_NE(pid, -1);
    if (pid == 0) {
        std::unique_ptr<SaveStore> store = SaveStore::open(path);
        // No close follows, so the 900 read back below must have been in the files when the
        // process was killed.
        store->setInt("haveCoins", 900);
        ::raise(SIGKILL);
    }
    int status = 0;
    // Waits until the child is gone; opening sooner could find it still holding the lock.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    std::unique_ptr<SaveStore> store = SaveStore::open(path);
    EXPECT_FALSE(store->lockedByAnotherCopy());
    EXPECT_EQ(store->getInt("haveCoins"), 900);
}

}  // namespace
}  // namespace engine
