// StoreTestSupport.h -- temporary folders, file helpers and raw SQLite access for the save store tests.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include "engine/core/Log.h"

namespace engine::storetest {

namespace fs = std::filesystem;

// A fresh folder under /tmp, removed with everything in it.
class TempDir {
  public:
    TempDir() {
        char pattern[] = "/tmp/savestore-test-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        EXPECT_NE(made, nullptr);
        path_ = made != nullptr ? made : "/tmp";
    }
    ~TempDir() {
        std::error_code ec;
        // A test may have made parts read-only; give them back so removal works.
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        for (auto it = fs::recursive_directory_iterator(path_, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::uintmax_t fileSize(const std::string& path) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    return ec ? 0 : size;
}

// Error lines of the engine log that mention `needle`.
inline std::size_t errorLinesMentioning(const std::string& needle) {
    std::size_t n = 0;
    for (const LogLine& line : log().lines()) {
        n += line.level == LogLevel::Error && line.text.find(needle) != std::string::npos;
    }
    return n;
}

// Polls `condition` for a long, bounded time: for work that another thread finishes eventually.
inline bool eventually(const std::function<bool()>& condition) {
    for (int attempt = 0; attempt < 6000; ++attempt) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return condition();
}

// Runs SQL on a database file with plain SQLite, outside the store; returns false on any error.
inline bool rawExec(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
              sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    ok = sqlite3_close(db) == SQLITE_OK && ok;
    return ok;
}

// Rows of the kv table in the main database file alone, ignoring its WAL: a copy of the file is opened
// without the WAL beside it. -1 when the copy can't be read (e.g. caught mid-checkpoint).
inline int rowsInMainFile(const std::string& path) {
    const std::string probe = path + ".probe";
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(probe + suffix, ec);
    fs::copy_file(path, probe, ec);
    if (ec) return -1;
    sqlite3* db = nullptr;
    int rows = -1;
    if (sqlite3_open(probe.c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM kv", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            rows = sqlite3_column_int(stmt, 0);
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(probe + suffix, ec);
    return rows;
}

}  // namespace engine::storetest
