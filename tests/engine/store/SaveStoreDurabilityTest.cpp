// SaveStoreDurabilityTest.cpp -- the save store under a killed writer, damaged or unusable files, and
// checkpoints.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/store/SaveStore.h"
#include "engine/store/StoreTestSupport.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using storetest::TempDir;
namespace fs = storetest::fs;

// ---- a killed writer ----

// Iteration i of the writer: one new key of a kind that cycles, then a counter overwritten every time.
void writeIteration(SaveStore& store, std::uint32_t i) {
    // The key is unique to the iteration, so a later iteration never hides the loss of an earlier
    // one. The values depend on i alone, which lets the checking side work them out again: 3 gives
    // the int 16, 4 gives the float 4.25, and 5 gives the text "value of k5".
    const std::string key = "k" + std::to_string(i);
    const int n = static_cast<int>(i);
    if (i % 3 == 0) store.setInt(key, n * 7 - 5);
    if (i % 3 == 1) store.setFloat(key, static_cast<float>(n) + 0.25f);
    if (i % 3 == 2) store.setString(key, "value of " + key);
    // Written after the iteration's own key, so a counter of i means that key i was written before
    // it.
    store.setInt("counter", n);
}

// Mirrors writeIteration and must change together with it. The floats can be compared with ==
// because a whole number of this size plus 0.25 is exact in a float.
bool holdsIteration(const SaveStore& store, std::uint32_t i) {
    const std::string key = "k" + std::to_string(i);
    const int n = static_cast<int>(i);
    if (i % 3 == 0) return store.hasKey(key) && store.getInt(key) == n * 7 - 5;
    if (i % 3 == 1) return store.hasKey(key) && store.getFloat(key) == static_cast<float>(n) + 0.25f;
    return store.getString(key) == "value of " + key;
}

// The child: acknowledges each iteration on the pipe only after its writes returned. Small checkpoint
// thresholds make the kill land during background and explicit checkpoints too.
[[noreturn]] void runWriter(const std::string& path, int ackFd, std::uint32_t limit) {
    SaveStore::Options options;
    options.checkpointPages = 16;
    options.checkpointPeriod = 5ms;
    // Opens the store in the child itself, after the fork, because an SQLite connection must not
    // be carried across one.
    std::unique_ptr<SaveStore> store = SaveStore::open(path, options);
    // The exit codes tell the failures apart in the status the parent prints: 3 for no file, 4 for
    // a failed pipe write, 0 for reaching the limit. _exit skips the exit handlers inherited from
    // the test process.
    if (!store->isPersistent()) ::_exit(3);
    for (std::uint32_t i = 0; i < limit; ++i) {
        writeIteration(*store, i);
        // Runs at iterations 96, 193 and so on, before the acknowledgement, so a kill during the
        // checkpoint leaves that iteration unacknowledged.
        if (i % 97 == 96) store->checkpoint();
        // A pipe write this small is atomic, so a kill can't leave half a number for the parent to
        // read.
        if (::write(ackFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) ::_exit(4);
    }
    ::_exit(0);
}

class SaveStoreKilledWriter : public ::testing::TestWithParam<std::uint32_t> {};

// The points range from the first acknowledgement to well past many checkpoints: by iteration 3000
// the writer has made 30 explicit ones.
INSTANTIATE_TEST_SUITE_P(KillPoints, SaveStoreKilledWriter, ::testing::Values(0u, 5u, 60u, 700u, 3000u));

TEST_P(SaveStoreKilledWriter, LosesNoAcknowledgedWrite) {
    const std::uint32_t killAfter = GetParam();
    TempDir dir;
    const std::string path = dir.file("save.db");
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // After the fork each side closes the pipe end it doesn't use. For the parent this is
    // essential: with its own copy of the write end open, read would never report the end and the
    // loop below would hang.
    const pid_t pid = ::fork();
    ASSERT_NE(pid, -1);
    if (pid == 0) {
        ::close(fds[0]);
        // The extra 100000 iterations keep the child busy until the signal lands, so it shouldn't
        // finish by itself first.
        runWriter(path, fds[1], killAfter + 100000);
    }
    ::close(fds[1]);

    // Signed and wider than the acknowledgement, so -1 can stand for none yet and the first
    // expected value is -1 + 1 = 0.
    std::int64_t lastAck = -1;
    bool inOrder = true;
    bool killed = false;
    while (true) {
        std::uint32_t ack = 0;
        // Reading goes on after the kill, because the pipe may still hold numbers sent before the
        // child died. Those were acknowledged too, so their writes must be found in the save.
        const ssize_t got = ::read(fds[0], &ack, sizeof ack);
        if (got < 0 && errno == EINTR) continue;
        if (got != static_cast<ssize_t>(sizeof ack)) break;  // the child is gone
        inOrder = inOrder && ack == lastAck + 1;
        lastAck = ack;
        // A wrong order also triggers the kill; otherwise the parent would have to sit through the
        // rest of a long run before it could fail.
        if (!killed && (ack >= killAfter || !inOrder)) {
            ::kill(pid, SIGKILL);
            killed = true;
        }
    }
    ::close(fds[0]);
    int status = 0;
    // Waits until the child is really gone before the save is opened, so no other process is
    // writing to it, and collects the status that shows how it ended.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(inOrder) << "acknowledgements arrived out of order";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "writer ended on its own, status " << status;
    ASSERT_GE(lastAck, static_cast<std::int64_t>(killAfter));

    // Opening the save again is the recovery under test: whatever the killed writer left in the
    // WAL has to be taken up here.
    std::unique_ptr<SaveStore> store = SaveStore::open(path);
    EXPECT_TRUE(store->isPersistent());
    EXPECT_EQ(storetest::errorLinesMentioning(path), 0u)
        << "the killed writer left a file that fails its checks";
    EXPECT_FALSE(fs::exists(path + ".damaged-1"));
    const auto last = static_cast<std::uint32_t>(lastAck);
    for (std::uint32_t i = 0; i <= last; ++i) ASSERT_TRUE(holdsIteration(*store, i)) << "iteration " << i;
    // The iteration in flight at the kill may or may not have landed; nothing beyond it can exist.
    const int counter = store->getInt("counter");
    EXPECT_TRUE(counter == lastAck || counter == lastAck + 1) << counter;
    EXPECT_FALSE(store->hasKey("k" + std::to_string(last + 2)));
    // At most last + 1 keys up to the last acknowledgement, one from the iteration in flight, and
    // the counter. With last = 5 that is 6 + 1 + 1 = 8.
    EXPECT_LE(store->entries().size(), static_cast<std::size_t>(last) + 3);
}

// ---- damaged files ----

// A real save with enough values to span several pages, closed so its WAL is folded into the file.
void makeSave(const std::string& path) {
    std::unique_ptr<SaveStore> store = SaveStore::open(path);
    ASSERT_TRUE(store->isPersistent());
    // The values alone come to 60000 bytes, more than 14 pages of 4096, so the truncation cases
    // really cut data away. The store closes when the function returns.
    for (int n = 0; n < 300; ++n) store->setString("key" + std::to_string(n), std::string(200, 'a' + n % 26));
}

// The smaller of the two limits wins: 1.0 with 50 leaves 50 bytes, while 0.5 with the largest
// integer leaves half the file. With fractions up to 1 the file can't grow.
void truncateSave(const std::string& path, double fraction, std::uintmax_t atMost) {
    makeSave(path);
    const auto size = static_cast<std::uintmax_t>(static_cast<double>(storetest::fileSize(path)) * fraction);
    fs::resize_file(path, std::min(size, atMost));
}

// The bytes depend only on their index (7, 138, 18 and so on), so a test can call this again with
// the same size to get the expected contents.
std::string garbage(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t n = 0; n < size; ++n) bytes[n] = static_cast<char>((n * 131 + 7) % 251);
    return bytes;
}

// Holds a function rather than ready bytes, because the path is known only once a test has made
// its temporary folder.
struct DamageCase {
    const char* name;
    std::function<void(const std::string& path)> make;
};

// The cases run from files that aren't a database, through cut-off saves and valid databases of
// another layout, to a right layout with values that can't be accepted. The lambdas return void
// because the ASSERT macros need that, and a failure leaves just the lambda.
std::vector<DamageCase> damageCases() {
    return {
        {"Garbage", [](const std::string& p) { storetest::writeFile(p, garbage(8192)); }},
        {"TextFile", [](const std::string& p) { storetest::writeFile(p, "level=3\nscore=100\n"); }},
        {"HeaderThenGarbage",
         [](const std::string& p) {
             // The explicit length keeps the zero byte that ends SQLite's header string; without
             // it the string would stop at 15 characters. 16 + 4080 fills one page of 4096.
             storetest::writeFile(p, std::string("SQLite format 3\0", 16) + garbage(4080));
         }},
        {"TruncatedTo50Bytes", [](const std::string& p) { truncateSave(p, 1.0, 50); }},
        {"TruncatedTo100Bytes", [](const std::string& p) { truncateSave(p, 1.0, 100); }},
        {"TruncatedToOnePage", [](const std::string& p) { truncateSave(p, 1.0, 4096); }},
        {"TruncatedToHalf", [](const std::string& p) { truncateSave(p, 0.5, UINTMAX_MAX); }},
        {"AnotherProgramsDatabase",
         [](const std::string& p) {
             ASSERT_TRUE(storetest::rawExec(p,
                                            "CREATE TABLE scores(name TEXT, points INT);"
                                            "INSERT INTO scores VALUES('ann', 3)"));
         }},
        {"KvTableOfAnotherShape",
         [](const std::string& p) {
             // The table has the right name but two columns, while the store's own rows take three
             // values, as the inserts below show. Matching by name alone would let this file
             // through.
             ASSERT_TRUE(storetest::rawExec(p,
                                            "CREATE TABLE kv(key TEXT PRIMARY KEY, value);"
                                            "INSERT INTO kv VALUES('a', 1)"));
         }},
        {"ExtraTable",
         [](const std::string& p) {
             makeSave(p);
             // The save itself is intact here; one foreign table is enough for the file to be
             // refused.
             ASSERT_TRUE(storetest::rawExec(p, "CREATE TABLE extra(x)"));
         }},
        {"ValueOfTheWrongType",
         [](const std::string& p) {
             makeSave(p);
             // Turning the check constraints off lets the bad row in; otherwise the table could
             // refuse it and the case would never reach the store.
             ASSERT_TRUE(storetest::rawExec(p,
                                            "PRAGMA ignore_check_constraints=1;"
                                            "INSERT INTO kv VALUES('bad', 0, 'text')"));
         }},
        {"IntOutOfRange",
         [](const std::string& p) {
             makeSave(p);
             // The value is 2 to the power of 32, one step past what 32 bits can hold. Cut down to
             // 32 bits it would read as a believable 0.
             ASSERT_TRUE(storetest::rawExec(p,
                                            "PRAGMA ignore_check_constraints=1;"
                                            "INSERT INTO kv VALUES('big', 0, 4294967296)"));
         }},
    };
}

// Makes gtest print the case's name instead of the raw bytes of the struct. It is found by
// argument lookup, so it must stay in the same namespace as DamageCase.
void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

class SaveStoreDamaged : public ::testing::TestWithParam<DamageCase> {};

INSTANTIATE_TEST_SUITE_P(Files, SaveStoreDamaged, ::testing::ValuesIn(damageCases()),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_P(SaveStoreDamaged, IsMovedAsideWithOneErrorAndAFreshSaveWorks) {
    TempDir dir;
    const std::string path = dir.file("save.db");
    GetParam().make(path);
    // With no WAL beside it, the main file holds the whole save, so the copy read next is
    // complete.
    ASSERT_FALSE(fs::exists(path + "-wal"));
    const std::string before = storetest::readFile(path);
    // Counted beforehand, so that lines logged while the case was being made aren't taken for the
    // open's own error.
    const std::size_t errorsBefore = storetest::errorLinesMentioning(path);

    std::unique_ptr<SaveStore> store = SaveStore::open(path);

    EXPECT_EQ(storetest::errorLinesMentioning(path), errorsBefore + 1);
    // This name starts with the save's path, so the same log line meets both counts: one error,
    // naming both the file and where it went.
    EXPECT_EQ(storetest::errorLinesMentioning(path + ".damaged-1"), 1u);
    EXPECT_EQ(storetest::readFile(path + ".damaged-1"), before) << "the damaged file must be kept as it was";
    ASSERT_TRUE(store->isPersistent());
    EXPECT_TRUE(store->entries().empty());
    store->setInt("level", 4);
    store->setString("name", "fresh");
    // The store must be closed here, so that the next open shows what reached the disk and not
    // what was held in memory.
    store.reset();

    store = SaveStore::open(path);
    EXPECT_EQ(storetest::errorLinesMentioning(path), errorsBefore + 1) << "the fresh save must open cleanly";
    EXPECT_EQ(store->getInt("level"), 4);
    EXPECT_EQ(store->getString("name"), "fresh");
    EXPECT_FALSE(fs::exists(path + ".damaged-2"));
}

TEST(SaveStoreDamagedFile, TakesItsWalAndShmAlongUnderTheFirstFreeName) {
    TempDir dir;
    const std::string path = dir.file("save.db");
    storetest::writeFile(path, garbage(4096));
    storetest::writeFile(path + "-wal", garbage(1000));
    storetest::writeFile(path + "-shm", garbage(32768));
    // A number is taken if any of its three files exists: 1 has a main file and 2 has just an shm
    // file, so 3 is the first free one. Going by the main file alone would pick 2 and run into the
    // old shm.
    storetest::writeFile(path + ".damaged-1", "older");
    storetest::writeFile(path + ".damaged-2-shm", "older shm");

    std::unique_ptr<SaveStore> store = SaveStore::open(path);

    EXPECT_EQ(storetest::errorLinesMentioning(path + ".damaged-3"), 1u);
    EXPECT_EQ(storetest::readFile(path + ".damaged-3"), garbage(4096));
    EXPECT_EQ(storetest::readFile(path + ".damaged-3-wal"), garbage(1000));
    EXPECT_TRUE(fs::exists(path + ".damaged-3-shm"));
    EXPECT_EQ(storetest::readFile(path + ".damaged-1"), "older");
    EXPECT_EQ(storetest::readFile(path + ".damaged-2-shm"), "older shm");
    ASSERT_TRUE(store->isPersistent());
    store->setFloat("volume", 0.75f);
    EXPECT_EQ(SaveStore::open(path + "2")->getFloat("volume"), 0.0f);  // another file is another save
    store.reset();
    EXPECT_EQ(SaveStore::open(path)->getFloat("volume"), 0.75f);
}

// SQLite treats a file of zero length as a new database, so this is a fresh start and not damage:
// nothing is reported and nothing is moved aside.
TEST(SaveStoreDamagedFile, AnEmptyFileIsANewSave) {
    TempDir dir;
    const std::string path = dir.file("save.db");
    storetest::writeFile(path, "");
    std::unique_ptr<SaveStore> store = SaveStore::open(path);
    EXPECT_TRUE(store->isPersistent());
    EXPECT_EQ(storetest::errorLinesMentioning(path), 0u);
    EXPECT_FALSE(fs::exists(path + ".damaged-1"));
}

// ---- places where no file can be kept ----

TEST(SaveStoreUnusablePlace, FallsBackToMemoryWithOneError) {
    TempDir dir;
    struct Case {
        std::string name;
        std::string path;
    };
    std::vector<Case> cases;
    storetest::writeFile(dir.file("plainfile"), "x");
    cases.push_back({"folder is a file", dir.file("plainfile/save.db")});
    fs::create_directories(dir.file("isdir/save.db"));
    cases.push_back({"path is a folder", dir.file("isdir/save.db")});
    // The proc file system doesn't let even root create files, so this case works for any user.
    cases.push_back({"system folder", "/proc/self/strikesquad-save-test.db"});
    // Permission bits don't stop root, so these cases only run for other users.
    if (::geteuid() != 0) {
        fs::create_directories(dir.file("ro"));
        // Read and execute still let the owner list and enter the folder, but not create anything
        // in it.
        fs::permissions(dir.file("ro"), fs::perms::owner_read | fs::perms::owner_exec);
        cases.push_back({"read-only folder", dir.file("ro/save.db")});
        fs::create_directories(dir.file("rosave"));
        // The save has to be made before the folder is locked. The file itself stays readable, but
        // a database in WAL mode also needs to create its -wal and -shm files next to it.
        makeSave(dir.file("rosave/save.db"));
        fs::permissions(dir.file("rosave"), fs::perms::owner_read | fs::perms::owner_exec);
        cases.push_back({"save in a read-only folder", dir.file("rosave/save.db")});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t errorsBefore = storetest::errorLinesMentioning(c.path);
        const bool existed = fs::exists(c.path);
        // The contents are read only for a regular file, since one of the existing paths is a
        // folder.
        const std::string before = existed && fs::is_regular_file(c.path) ? storetest::readFile(c.path) : "";

        std::unique_ptr<SaveStore> store = SaveStore::open(c.path);

        EXPECT_FALSE(store->isPersistent());
        EXPECT_EQ(store->path(), c.path);
        EXPECT_EQ(storetest::errorLinesMentioning(c.path), errorsBefore + 1);
        EXPECT_FALSE(fs::exists(c.path + ".damaged-1")) << "a file that can't be opened is not damaged";
        EXPECT_EQ(fs::exists(c.path), existed);
        if (existed && fs::is_regular_file(c.path)) {
            EXPECT_EQ(storetest::readFile(c.path), before);
        }
        // The memory store must behave like a real one for the rest of the session, including a
        // checkpoint that has no file to work on.
        store->setInt("level", 2);
        store->setString("name", "memory");
        store->checkpoint();
        EXPECT_EQ(store->getInt("level"), 2);
        EXPECT_EQ(store->getString("name"), "memory");
        EXPECT_EQ(storetest::errorLinesMentioning(c.path), errorsBefore + 1)
            << "one error, not one per write";
    }
}

// ---- checkpoints ----

TEST(SaveStoreCheckpoint, ExplicitCheckpointFoldsTheWalIntoTheFile) {
    TempDir dir;
    const std::string path = dir.file("save.db");
    SaveStore::Options options;
    // Both background triggers are put out of reach, a million pages and an hour, so the explicit
    // call is the only checkpoint that can run.
    options.checkpointPages = 1000000;
    options.checkpointPeriod = 1h;
    std::unique_ptr<SaveStore> store = SaveStore::open(path, options);
    for (int n = 0; n < 30; ++n) store->setInt("k" + std::to_string(n), n);
    EXPECT_GT(storetest::fileSize(path + "-wal"), 0u);
    EXPECT_GT(store->stats().walPages, 0);

    // The size allowed afterwards is 32 bytes of WAL header, 24 of frame header and one page of
    // 4096, which makes 4152.
    store->checkpoint();

    // What is left is the fresh WAL header and one unchanged page, written now so that the game's next
    // write doesn't pay for syncing a new WAL.
    EXPECT_LE(storetest::fileSize(path + "-wal"), 32u + 24u + 4096u);
    EXPECT_LE(store->stats().walPages, 1);
    EXPECT_EQ(store->stats().explicitCheckpoints, 1u);
    // Counts the 30 setInt calls and not the page that the checkpoint itself writes.
    EXPECT_EQ(store->stats().checkpointedWrites, 30u);
    EXPECT_EQ(storetest::rowsInMainFile(path), 30);
    store->setInt("k30", 30);  // the store keeps writing after it
    store.reset();
    EXPECT_EQ(SaveStore::open(path)->entries().size(), 31u);
}

TEST(SaveStoreCheckpoint, BackgroundThreadCheckpointsAfterAQuietPeriod) {
    TempDir dir;
    const std::string path = dir.file("save.db");
    SaveStore::Options options;
    // The page limit is far out of reach, so the 20 ms period is what sets off the checkpoint.
    options.checkpointPages = 1000000;
    options.checkpointPeriod = 20ms;
    std::unique_ptr<SaveStore> store = SaveStore::open(path, options);
    for (int n = 0; n < 50; ++n) store->setInt("k" + std::to_string(n), n);

    // The checkpoint runs on another thread, so the test polls for it. Asserted, because the
    // checks below make sense only once the 50 writes are in the file.
    ASSERT_TRUE(storetest::eventually([&] { return store->stats().checkpointedWrites == 50; }));
    EXPECT_EQ(storetest::rowsInMainFile(path), 50);
    EXPECT_GE(store->stats().backgroundCheckpoints, 1u);
    EXPECT_EQ(store->stats().explicitCheckpoints, 0u);
    // The WAL was wholly checkpointed, so the next commit starts it over instead of growing it.
    const int pagesBefore = store->stats().walPages;
    // The page count is taken before this write, because the checkpoint leaves the WAL at its old
    // length and it is the next commit that starts again from the front.
    store->setInt("k50", 50);
    EXPECT_LT(store->stats().walPages, pagesBefore);
    EXPECT_LE(store->stats().walPages, 2);
}

TEST(SaveStoreCheckpoint, BackgroundThreadCheckpointsWhenTheWalGrows) {
    TempDir dir;
    const std::string path = dir.file("save.db");
    SaveStore::Options options;
    // The reverse of the quiet period test: the hour never passes, so it is the growth past 8
    // pages that wakes the thread.
    options.checkpointPages = 8;
    options.checkpointPeriod = 1h;
    std::unique_ptr<SaveStore> store = SaveStore::open(path, options);
    int written = 0;
    // The counter lives outside the loop so that the later loop carries on from 64 with new keys
    // and brings the total to 400.
    for (; written < 64; ++written) store->setInt("k" + std::to_string(written), written);

    EXPECT_TRUE(storetest::eventually([&] { return store->stats().backgroundCheckpoints >= 1; }));
    EXPECT_EQ(store->stats().explicitCheckpoints, 0u);
    EXPECT_TRUE(storetest::eventually([&] { return storetest::rowsInMainFile(path) >= 1; }));
    // Writes keep going while checkpoints run; none of them may be lost.
    for (; written < 400; ++written) store->setInt("k" + std::to_string(written), written);
    // Closing and reopening makes the final count come from the file. The size is asserted first,
    // so that a loss shows as one failure and not as hundreds.
    store.reset();
    store = SaveStore::open(path);
    ASSERT_EQ(store->entries().size(), 400u);
    for (int n = 0; n < 400; ++n) EXPECT_EQ(store->getInt("k" + std::to_string(n)), n);
}

TEST(SaveStoreCheckpoint, WalStaysBoundedUnderWritesThatNeverPause) {
    TempDir dir;
    const std::string path = dir.file("save.db");
    SaveStore::Options options;
    options.checkpointPages = 8;
    options.checkpointPeriod = 1h;
    // Set well above the 8 pages that start an ordinary checkpoint, so passive ones get their
    // chance before a blocking one is needed.
    options.walPageLimit = 64;
    std::unique_ptr<SaveStore> store = SaveStore::open(path, options);
    // Back-to-back writes overlap every passive checkpoint, so only a blocking one can start the WAL over.
    int written = 0;
    int largestWal = 0;
    bool restarted = false;
    // Runs until a blocking checkpoint has been counted and the WAL has been seen to shrink, since
    // either could show up first. The cap of 200000 writes ends the loop if that never happens.
    while (written < 200000 && !(store->stats().blockingCheckpoints >= 1 && restarted)) {
        // Cycling through 100 keys keeps the save itself small while the WAL goes on taking new
        // pages.
        store->setInt("k" + std::to_string(written % 100), written);
        ++written;
        const int pages = store->stats().walPages;
        // Without a restart the WAL can only grow, so a count below the largest one seen means
        // that it was started over.
        restarted = restarted || pages < largestWal;
        largestWal = std::max(largestWal, pages);
    }
    EXPECT_GE(store->stats().blockingCheckpoints, 1u);
    EXPECT_TRUE(restarted);
    EXPECT_EQ(store->stats().failedWrites, 0u) << "the main thread must wait out a blocking checkpoint";
    store.reset();
    store = SaveStore::open(path);
    // The last 100 writes hit each key once, so they hold the final values. With 250 writes, k50
    // to k99 hold 150 to 199 and k0 to k49 hold 200 to 249. The max covers a loop that ended
    // before 100 writes.
    for (int n = std::max(0, written - 100); n < written; ++n)
        EXPECT_EQ(store->getInt("k" + std::to_string(n % 100)), n);
}

}  // namespace
}  // namespace engine
