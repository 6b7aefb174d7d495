// SaveStoreTest.cpp -- what the game reads back from the save store, in memory and across reopening a file.
#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/store/SaveStore.h"
#include "tests/engine/store/StoreTestSupport.h"

namespace engine {
namespace {

using storetest::TempDir;

// Test parameter: each TEST_P case below runs once for each of the two values.
enum class Backend { Memory, File };

// Runs each case on an in-memory store and on a file store; for the file, `reopened()` closes and opens
// it again, so every check also covers what survives on disk.
class SaveStoreValues : public ::testing::TestWithParam<Backend> {
  protected:
    // A failed ASSERT in SetUp makes GoogleTest skip the test body, so no case runs on a file
    // store that could not save.
    void SetUp() override {
        if (GetParam() == Backend::Memory) {
            store_ = SaveStore::openInMemory();
        } else {
            // The folder is made only for the file run; the memory run leaves the optional empty.
            dir_.emplace();
            store_ = SaveStore::open(dir_->file("save.db"));
            ASSERT_TRUE(store_->isPersistent());
        }
    }

    // Gives the current store. reopened() replaces that object in the file run, so a reference
    // taken earlier must not be used after it.
    SaveStore& store() { return *store_; }

    SaveStore& reopened() {
        if (GetParam() == Backend::File) {
            // Copied before the reset, because the store that owns the path is about to be
            // destroyed.
            const std::string path = store_->path();
            // The old store has to close before the new one opens; otherwise the new one would
            // find the save locked by another copy.
            store_.reset();
            store_ = SaveStore::open(path);
            // A plain close and open must not log an error about this file, whatever the case has
            // written.
            EXPECT_EQ(storetest::errorLinesMentioning(path), 0u);
        }
        // In the memory run this is the same store, so the second pass simply repeats the reads.
        return *store_;
    }

    // Declared before store_, and members are destroyed in reverse order, so the store closes its
    // file before the folder object goes.
    std::optional<TempDir> dir_;
    std::unique_ptr<SaveStore> store_;
};

INSTANTIATE_TEST_SUITE_P(Backends, SaveStoreValues, ::testing::Values(Backend::Memory, Backend::File),
                         [](const auto& param) {
                             // Gives the runs readable suffixes, Memory and File, instead of the
                             // default 0 and 1.
                             return param.param == Backend::Memory ? "Memory" : "File";
                         });

TEST_P(SaveStoreValues, AbsentKeysReadAsZeroValues) {
    for (int pass = 0; pass < 2; ++pass) {
        // The conditional evaluates just the branch it picks, so the store is reopened once, after
        // the first pass has checked the values as written. The cases below use the same pattern.
        SaveStore* s = pass == 0 ? &store() : &reopened();
        SCOPED_TRACE(pass == 0 ? "as written" : "after reopening");
        EXPECT_EQ(s->getInt("LevelCountEnv3"), 0);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(s->getFloat("LevelCountEnv3")), 0u);  // +0.0f, not -0.0f
        EXPECT_EQ(s->getString("LevelCountEnv3"), "");
        EXPECT_FALSE(s->hasKey("LevelCountEnv3"));
        // The reads above must not create an entry for the key they asked about.
        EXPECT_TRUE(s->entries().empty());
    }
}

TEST_P(SaveStoreValues, ReadingAnotherKindGivesTheAbsentValue) {
    // One key of each kind, with values that a silent conversion would turn into something other
    // than zero: 7 would read as 7.0, 2.5 as 2 and "12" as 12.
    store().setInt("i", 7);
    store().setFloat("f", 2.5f);
    store().setString("s", "12");
    for (int pass = 0; pass < 2; ++pass) {
        SaveStore* s = pass == 0 ? &store() : &reopened();
        SCOPED_TRACE(pass == 0 ? "as written" : "after reopening");
        EXPECT_EQ(s->getFloat("i"), 0.0f);
        EXPECT_EQ(s->getString("i"), "");
        EXPECT_EQ(s->getInt("f"), 0);
        EXPECT_EQ(s->getString("f"), "");
        EXPECT_EQ(s->getInt("s"), 0);  // a numeric-looking string is still a string
        EXPECT_EQ(s->getFloat("s"), 0.0f);
        // The getters can't tell a key of another kind from an absent one; hasKey can.
        EXPECT_TRUE(s->hasKey("i") && s->hasKey("f") && s->hasKey("s"));
    }
}

TEST_P(SaveStoreValues, IntsRoundTrip) {
    // The ends of the int range and their neighbours would show a value that was narrowed, wrapped
    // or lost its sign on the way to disk.
    const std::vector<int> values = {0, 1, -1, 42, -123456789, INT_MAX, INT_MIN, INT_MAX - 1, INT_MIN + 1};
    for (std::size_t n = 0; n < values.size(); ++n) store().setInt("int" + std::to_string(n), values[n]);
    for (int pass = 0; pass < 2; ++pass) {
        SaveStore* s = pass == 0 ? &store() : &reopened();
        SCOPED_TRACE(pass == 0 ? "as written" : "after reopening");
        for (std::size_t n = 0; n < values.size(); ++n)
            EXPECT_EQ(s->getInt("int" + std::to_string(n)), values[n]);
    }
}

TEST_P(SaveStoreValues, FloatsRoundTripBitForBit) {
    // The values cover both zeros, fractions without an exact binary form, the smallest normal and
    // denormal numbers, the largest of both signs and the infinities. 16777217 is 2^24 + 1, which
    // a float can't hold, so the literal is already 16777216 before it is stored.
    const std::vector<float> values = {0.0f,
                                       -0.0f,
                                       1.0f,
                                       -1.0f,
                                       0.1f,
                                       3.14159274f,
                                       1e-30f,
                                       std::numeric_limits<float>::min(),
                                       std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::lowest(),
                                       std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity(),
                                       16777217.0f};
    for (std::size_t n = 0; n < values.size(); ++n) store().setFloat("float" + std::to_string(n), values[n]);
    for (int pass = 0; pass < 2; ++pass) {
        SaveStore* s = pass == 0 ? &store() : &reopened();
        SCOPED_TRACE(pass == 0 ? "as written" : "after reopening");
        for (std::size_t n = 0; n < values.size(); ++n) {
            // Names the value in a failure message, since the comparison below would print only
            // its bits.
            SCOPED_TRACE(values[n]);
            // Plain equality would accept 0.0 for -0.0. As bits they are 0 and 0x80000000, so a
            // lost sign shows.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(s->getFloat("float" + std::to_string(n))),
                      std::bit_cast<std::uint32_t>(values[n]));
        }
    }
}

TEST_P(SaveStoreValues, NanStaysNan) {
    // NaN needs its own case: SQLite turns a bound NaN into NULL, so it does not come back as an
    // ordinary number by itself.
    store().setFloat("nan", std::numeric_limits<float>::quiet_NaN());
    // Written after the NaN to show that its row does not stop other values from being loaded.
    store().setFloat("after", 1.5f);
    for (int pass = 0; pass < 2; ++pass) {
        SaveStore* s = pass == 0 ? &store() : &reopened();
        SCOPED_TRACE(pass == 0 ? "as written" : "after reopening");
        // NaN is unequal even to itself, so isnan is the check that works. The exact bits are not
        // required to survive.
        EXPECT_TRUE(std::isnan(s->getFloat("nan")));
        EXPECT_EQ(s->getInt("nan"), 0);
        EXPECT_EQ(s->getFloat("after"), 1.5f);
    }
}

TEST_P(SaveStoreValues, StringsRoundTrip) {
    // The string with a NUL inside is built with its length, 3 + 1 + 6 = 10 bytes; without it the
    // constructor would stop after "nul". The SQL text must come back as plain text, and the last
    // string is far longer than one 4096-byte database page.
    const std::vector<std::string> values = {
        "",
        "a",
        "Hello, world",
        "caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8E\xAE",  // accented, CJK, emoji
        std::string("nul\0inside", 10),
        "'; DROP TABLE kv; --",
        "line\nbreak\ttab \"quotes\"",
        std::string(100000, 'x'),
    };
    for (std::size_t n = 0; n < values.size(); ++n) store().setString("str" + std::to_string(n), values[n]);
    for (int pass = 0; pass < 2; ++pass) {
        SaveStore* s = pass == 0 ? &store() : &reopened();
        SCOPED_TRACE(pass == 0 ? "as written" : "after reopening");
        for (std::size_t n = 0; n < values.size(); ++n)
            EXPECT_EQ(s->getString("str" + std::to_string(n)), values[n]);
    }
}

TEST_P(SaveStoreValues, AnyKeyTextIsItsOwnKey) {
    // Keys are compared byte for byte: three spellings differ only in case, one key is empty, and
    // others hold quotes, SQL and pattern characters. The last two, "k\0ey" and "k", would become
    // the same key if text were cut at a NUL.
    const std::vector<std::string> keys = {"v1.0",
                                           "LevelCountEnv3",
                                           "levelcountenv3",
                                           "LEVELCOUNTENV3",
                                           "",
                                           "a b",
                                           "it's",
                                           "say \"hi\"",
                                           "'; DROP TABLE kv; --",
                                           "%_*?[]",
                                           "back\\slash",
                                           "\xE9\x8D\xB5 \xC3\xBC",
                                           std::string("k\0ey", 4),
                                           std::string("k", 1)};
    // The offset makes the values 100 to 113, so none of them equals the 0 that an absent key
    // reads as.
    for (std::size_t n = 0; n < keys.size(); ++n) store().setInt(keys[n], static_cast<int>(n) + 100);
    for (int pass = 0; pass < 2; ++pass) {
        SaveStore* s = pass == 0 ? &store() : &reopened();
        SCOPED_TRACE(pass == 0 ? "as written" : "after reopening");
        // Equal sizes mean that no two of the 14 keys were merged. It is an ASSERT because the
        // lookups below mean little once that fails.
        ASSERT_EQ(s->entries().size(), keys.size());
        for (std::size_t n = 0; n < keys.size(); ++n) {
            SCOPED_TRACE(keys[n]);
            EXPECT_EQ(s->getInt(keys[n]), static_cast<int>(n) + 100);
        }
        // This key was never written but matches "k" up to the NUL, so a lookup that stopped there
        // would wrongly find it. The explicit length of 3 keeps the NUL inside the view.
        EXPECT_FALSE(s->hasKey(std::string_view("k\0x", 3)));
    }
}

TEST_P(SaveStoreValues, OverwriteReplacesValueAndKind) {
    // Each row: the key, the kind written first, the kind that replaces it.
    struct Case {
        const char* key;
        // The kind written in the first round.
        SaveStore::Kind first;
        // The kind written in the second round, and the one that must be left.
        SaveStore::Kind then;
    };
    const std::vector<Case> cases = {
        {"i2i", SaveStore::Kind::Int, SaveStore::Kind::Int},
        {"i2f", SaveStore::Kind::Int, SaveStore::Kind::Float},
        {"i2s", SaveStore::Kind::Int, SaveStore::Kind::String},
        {"f2i", SaveStore::Kind::Float, SaveStore::Kind::Int},
        {"s2f", SaveStore::Kind::String, SaveStore::Kind::Float},
        {"s2s", SaveStore::Kind::String, SaveStore::Kind::String},
    };
    // Derives the value from the seed: 1 gives 1, 1.5 or "s1", and 2 gives 2, 2.5 or "s2". The two
    // rounds therefore differ even where the kind stays the same.
    auto write = [&](const std::string& key, SaveStore::Kind kind, int seed) {
        if (kind == SaveStore::Kind::Int) store().setInt(key, seed);
        if (kind == SaveStore::Kind::Float) store().setFloat(key, static_cast<float>(seed) + 0.5f);
        if (kind == SaveStore::Kind::String) store().setString(key, "s" + std::to_string(seed));
    };
    // All first values are written before any is replaced, so each overwrite hits a key with other
    // writes in between.
    for (const Case& c : cases) write(c.key, c.first, 1);
    for (const Case& c : cases) write(c.key, c.then, 2);
    for (int pass = 0; pass < 2; ++pass) {
        SaveStore* s = pass == 0 ? &store() : &reopened();
        SCOPED_TRACE(pass == 0 ? "as written" : "after reopening");
        const std::vector<SaveStore::Entry> entries = s->entries();
        // Six entries for twelve writes: an overwrite replaces the entry instead of adding a
        // second one under another kind.
        ASSERT_EQ(entries.size(), cases.size());
        for (const Case& c : cases) {
            SCOPED_TRACE(c.key);
            // Each key is read as all three kinds, and only the last kind written may give a
            // value. For "i2f" that means int 0, float 2.5 and an empty string; the old int 1 must
            // not show through.
            EXPECT_EQ(s->getInt(c.key), c.then == SaveStore::Kind::Int ? 2 : 0);
            EXPECT_EQ(s->getFloat(c.key), c.then == SaveStore::Kind::Float ? 2.5f : 0.0f);
            EXPECT_EQ(s->getString(c.key), c.then == SaveStore::Kind::String ? "s2" : "");
        }
    }
}

TEST_P(SaveStoreValues, EntriesAreSortedWithTheirKinds) {
    // Written in the order b, c, a, B, so neither insertion order nor its reverse would pass the
    // check below.
    store().setString("b", "two");
    store().setInt("c", -3);
    store().setFloat("a", 0.25f);
    store().setInt("B", 9);
    for (int pass = 0; pass < 2; ++pass) {
        SaveStore* s = pass == 0 ? &store() : &reopened();
        SCOPED_TRACE(pass == 0 ? "as written" : "after reopening");
        const std::vector<SaveStore::Entry> e = s->entries();
        // An ASSERT, because the fixed indexes below would run past the end of a shorter list.
        ASSERT_EQ(e.size(), 4u);
        // Capitals sort before small letters: keys are ordered by their bytes, and 'B' is 0x42
        // while 'a' is 0x61. An order that ignored case would put "a" first.
        EXPECT_EQ(e[0].key, "B");
        EXPECT_EQ(e[0].kind, SaveStore::Kind::Int);
        EXPECT_EQ(e[0].i, 9);
        EXPECT_EQ(e[1].key, "a");
        EXPECT_EQ(e[1].kind, SaveStore::Kind::Float);
        EXPECT_EQ(e[1].f, 0.25f);
        EXPECT_EQ(e[2].key, "b");
        EXPECT_EQ(e[2].kind, SaveStore::Kind::String);
        EXPECT_EQ(e[2].s, "two");
        EXPECT_EQ(e[3].key, "c");
        EXPECT_EQ(e[3].i, -3);
    }
}

TEST_P(SaveStoreValues, DeleteAllWipesAndLaterWritesStay) {
    for (int n = 0; n < 20; ++n) store().setInt("k" + std::to_string(n), n);
    store().setString("name", "x");
    store().deleteAll();
    EXPECT_TRUE(store().entries().empty());
    // In the file run this reads the wiped file from disk, so a wipe that cleared just the memory
    // would show here.
    EXPECT_TRUE(reopened().entries().empty());
    // store() is now the object that reopened() made, so the writes below go to the new
    // connection.
    EXPECT_EQ(store().getInt("k3"), 0);
    // Reuses a key from before the first wipe. The wipe that follows must remove this newer value
    // too.
    store().setInt("k3", 33);
    store().deleteAll();
    store().deleteAll();  // wiping an empty store is harmless
    // The one write after the last wipe, and so the one entry expected in both passes.
    store().setFloat("after", 4.0f);
    for (int pass = 0; pass < 2; ++pass) {
        SaveStore* s = pass == 0 ? &store() : &reopened();
        SCOPED_TRACE(pass == 0 ? "as written" : "after reopening");
        ASSERT_EQ(s->entries().size(), 1u);
        EXPECT_EQ(s->getFloat("after"), 4.0f);
        EXPECT_FALSE(s->hasKey("k3"));
    }
}

TEST(SaveStoreFile, CreatesMissingFoldersAndReportsItself) {
    TempDir dir;
    // Neither "deep" nor "er" exists yet, so more than one folder level has to be made.
    const std::string path = dir.file("deep/er/save.db");
    {
        // The block closes the store, so the checks after it look at what is left on disk.
        auto store = SaveStore::open(path);
        EXPECT_TRUE(store->isPersistent());
        EXPECT_EQ(store->path(), path);
        store->setInt("x", 1);
        EXPECT_EQ(store->stats().writes, 1u);
        EXPECT_EQ(store->stats().failedWrites, 0u);
    }
    EXPECT_TRUE(storetest::fs::exists(path));
    // The temporary store lives until the end of this statement, long enough for the read, and
    // then closes.
    EXPECT_EQ(SaveStore::open(path)->getInt("x"), 1);
    EXPECT_EQ(storetest::errorLinesMentioning(path), 0u);

    // An in-memory store has no file, so it reports itself as not persistent and its path is
    // empty.
    auto memory = SaveStore::openInMemory();
    EXPECT_FALSE(memory->isPersistent());
    EXPECT_EQ(memory->path(), "");
    memory->checkpoint();  // nothing to move, nothing to fail
    // No value was set on this store, and the checkpoint must not count as a write.
    EXPECT_EQ(memory->stats().writes, 0u);
}

TEST(SaveStoreFile, DefaultPathFollowsXdgThenHome) {
    // One environment and the path it must give.
    struct Case {
        const char* xdg;  // nullptr: unset
        const char* home;
        const char* expected;
    };
    // XDG_DATA_HOME is used when it holds an absolute path. Unset, empty and relative all fall
    // back to .local/share under HOME, so the last three rows expect the same path.
    const Case cases[] = {
        {"/data/xdg", "/home/p", "/data/xdg/strikesquad/save.db"},
        {nullptr, "/home/p", "/home/p/.local/share/strikesquad/save.db"},
        {"", "/home/p", "/home/p/.local/share/strikesquad/save.db"},
        {"relative/dir", "/home/p", "/home/p/.local/share/strikesquad/save.db"},  // relative XDG is ignored
    };
    // The environment belongs to the whole process, so the old values are saved here and put back
    // at the end for later tests.
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied into a string before the loop, because setenv and unsetenv may invalidate the pointer
    // getenv returned. An empty optional means unset, which is different from set but empty.
    const std::optional<std::string> savedXdg = oldXdg ? std::optional<std::string>(oldXdg) : std::nullopt;
    const std::optional<std::string> savedHome = oldHome ? std::optional<std::string>(oldHome) : std::nullopt;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // A null pointer can't be passed to setenv, so the unset case needs its own call.
        if (c.xdg != nullptr) {
            ::setenv("XDG_DATA_HOME", c.xdg, 1);
        } else {
            ::unsetenv("XDG_DATA_HOME");
        }
        ::setenv("HOME", c.home, 1);
        // An EXPECT rather than an ASSERT, so a failing row does not leave the test before the
        // environment is restored.
        EXPECT_EQ(SaveStore::defaultPath(), c.expected);
    }
    // Removes a variable that was not set before; giving it an empty value would leave the process
    // in a different state.
    auto restore = [](const char* name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    };
    restore("XDG_DATA_HOME", savedXdg);
    restore("HOME", savedHome);
}

}  // namespace
}  // namespace engine
