#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/store/sqlite_settings_store.h"

// Settings files as a disk or another program may leave them, for the tests of the store and of
// the front ends that open it.
namespace testing_support {

inline std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Runs sql on its own connection, outside the store; returns the first column of the first row.
inline std::string rawQuery(const std::filesystem::path& path, const char* sql) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
        int rc = sqlite3_step(statement);
        result = rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))
                 : rc == SQLITE_DONE ? ""
                                     : sqlite3_errmsg(db);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

// "key number 0" = 0, "key number 1" = 1, ...
inline void fillStore(const std::filesystem::path& path, int keys) {
    engine::SqliteSettingsStore store(path);
    for (int i = 0; i < keys; ++i) {
        store.setInt("key number " + std::to_string(i), i);
    }
}

// Damage that reading the settings never meets: only the integrity check at open finds it, before
// a later write reuses a free page. The keys up to "key number 2" in text order are left.
inline void makeDamagedFreeList(const std::filesystem::path& path) {
    fillStore(path, 600);
    rawQuery(path, "PRAGMA journal_mode = DELETE");
    rawQuery(path, "DELETE FROM settings WHERE key > 'key number 2'");
    std::string bytes = readBytes(path);
    auto bigEndian = [&](std::size_t at, int size) {
        std::size_t value = 0;
        for (int i = 0; i < size; ++i) {
            value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
        }
        return value;
    };
    std::size_t pageSize = bigEndian(16, 2);
    std::size_t firstTrunk = bigEndian(32, 4);
    ASSERT_GT(firstTrunk, 0u) << "no free pages to damage";
    // The trunk's link to the next trunk page now points far past the end of the file.
    bytes.replace((firstTrunk - 1) * pageSize, 4, "\x7f\xff\xff\xff");
    writeBytes(path, bytes);
}

}  // namespace testing_support
