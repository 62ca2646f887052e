#include "engine/store/database_files.h"

#include <sqlite3.h>

#include <memory>
#include <string>

namespace engine {

namespace {

struct CloseConnection {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

bool unreadableCode(int rc) {
    // Extended result codes carry the primary code in their low byte: SQLITE_CORRUPT_INDEX, 779,
    // masks to 11, which is SQLITE_CORRUPT.
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// SQLite's journal files beside a database.
constexpr const char* journalSuffixes[] = {"-wal", "-shm", "-journal"};

std::filesystem::path withSuffix(const std::filesystem::path& path, const std::string& suffix) {
    return std::filesystem::path(path.string() + suffix);
}

}  // namespace

bool isUnreadableDatabase(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        return false;
    }
    sqlite3* opened = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &opened, SQLITE_OPEN_READONLY, nullptr);
    // Takes ownership before the result is tested, because a failed open can still return a
    // handle. Declared before the statement's owner, so the connection closes last.
    std::unique_ptr<sqlite3, CloseConnection> db(opened);
    if (rc != SQLITE_OK) {
        return unreadableCode(rc);
    }
    sqlite3_stmt* prepared = nullptr;
    const int prepareRc =
        sqlite3_prepare_v2(db.get(), "PRAGMA quick_check(1)", -1, &prepared, nullptr);
    std::unique_ptr<sqlite3_stmt, FinalizeStatement> check(prepared);
    if (prepareRc != SQLITE_OK) {
        return unreadableCode(prepareRc);
    }
    const int stepRc = sqlite3_step(check.get());
    if (stepRc != SQLITE_ROW) {
        return unreadableCode(stepRc);
    }
    const auto* answer = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    return answer == nullptr || std::string(answer) != "ok";
}

std::filesystem::path setAsideUnreadable(const std::filesystem::path& path) {
    std::filesystem::path aside = withSuffix(path, ".unreadable");
    // The -wal test covers a move that stopped after the journals: reusing that name would
    // overwrite the journal already kept there.
    for (int number = 2;
         std::filesystem::exists(aside) || std::filesystem::exists(withSuffix(aside, "-wal"));
         ++number) {
        aside = withSuffix(path, ".unreadable-" + std::to_string(number));
    }
    // The journals first: a fresh file must never meet an old journal under its name.
    for (const char* suffix : journalSuffixes) {
        const std::filesystem::path journal = withSuffix(path, suffix);
        if (std::filesystem::exists(journal)) {
            std::filesystem::rename(journal, withSuffix(aside, suffix));
        }
    }
    std::filesystem::rename(path, aside);
    return aside;
}

}  // namespace engine
