#include "engine/store/sqlite_settings_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <system_error>

namespace engine {

namespace {

// Format version kept in PRAGMA user_version; 0 means a file this store has not set up yet.
constexpr int kSchemaVersion = 1;

// Kind codes in the kind column.
constexpr int kKindInt = 0;
constexpr int kKindFloat = 1;

// A previous run of the app may still be closing the file; wait that long for its lock.
constexpr int kBusyTimeoutMs = 1000;

std::string createSchemaSql() {
    return "BEGIN IMMEDIATE;"
           "CREATE TABLE settings("
           "  key TEXT PRIMARY KEY NOT NULL,"
           "  kind INTEGER NOT NULL CHECK(kind IN (0, 1)),"
           "  value NOT NULL"
           ") WITHOUT ROWID;"
           "PRAGMA user_version = " +
           std::to_string(kSchemaVersion) + ";COMMIT;";
}

constexpr const char* kUpsert =
    "INSERT INTO settings(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";

// Keys are arbitrary bytes and may be huge; a message shows their start.
std::string cutKey(std::string_view key) {
    constexpr std::size_t longest = 80;
    return key.size() <= longest ? std::string(key) : std::string(key.substr(0, longest)) + "...";
}

StoreError storeError(const std::filesystem::path& path, const std::string& reason) {
    return StoreError("settings store \"" + path.string() + "\": " + reason);
}

std::string describe(sqlite3* db, int rc) {
    int primary = rc & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
        return "the file is in use by another open store";
    }
    std::string message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return primary == SQLITE_CORRUPT ? "the database is corrupt (" + message + ")" : message;
}

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

Statement prepare(sqlite3* db, const std::filesystem::path& path, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(statement);
        throw storeError(path, "cannot read: " + describe(db, rc));
    }
    return Statement(statement);
}

// Steps once; true when a row is ready, false when done; throws on an error.
bool stepRow(sqlite3* db, const std::filesystem::path& path, sqlite3_stmt* statement) {
    int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc == SQLITE_DONE) {
        return false;
    }
    throw storeError(path, "cannot read: " + describe(db, rc));
}

std::string columnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    int bytes = sqlite3_column_bytes(statement, column);
    return text != nullptr ? std::string(text, static_cast<std::size_t>(bytes)) : std::string();
}

// The first column of the first row of a one-statement query ("" when it yields no row).
std::string queryText(sqlite3* db, const std::filesystem::path& path, const char* sql) {
    Statement statement = prepare(db, path, sql);
    return stepRow(db, path, statement.get()) ? columnText(statement.get(), 0) : std::string();
}

std::int64_t queryInt(sqlite3* db, const std::filesystem::path& path, const char* sql) {
    Statement statement = prepare(db, path, sql);
    return stepRow(db, path, statement.get()) ? sqlite3_column_int64(statement.get(), 0) : 0;
}

void execute(sqlite3* db, const std::filesystem::path& path, const char* sql) {
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        std::string reason = describe(db, rc);
        if (sqlite3_get_autocommit(db) == 0) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        throw storeError(path, "cannot set up: " + reason);
    }
}

// A store file being made aside, removed (with anything SQLite left beside it) unless kept.
class FileAside {
public:
    explicit FileAside(const std::filesystem::path& path)
        : name_(path.string() + ".new-XXXXXX"), fd_(mkstemp(name_.data())) {}
    ~FileAside() {
        if (fd_ >= 0) {
            close(fd_);
        }
        if (!kept_) {
            for (const char* suffix : {"", "-journal", "-wal"}) {
                unlink((name_ + suffix).c_str());
            }
        }
    }
    FileAside(const FileAside&) = delete;
    FileAside& operator=(const FileAside&) = delete;

    bool made() const { return fd_ >= 0; }
    const std::string& name() const { return name_; }
    int fd() const { return fd_; }
    void keep() { kept_ = true; }

private:
    std::string name_;
    int fd_;
    bool kept_ = false;
};

struct CloseConnection {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};

// Writes the empty store, already in write-ahead-log mode, into the file aside: no journal and
// no syncs, since nobody sees the file before it is complete.
void writeEmptyStore(const FileAside& aside, const std::filesystem::path& path) {
    sqlite3* opened = nullptr;
    int rc = sqlite3_open_v2(aside.name().c_str(), &opened, SQLITE_OPEN_READWRITE, nullptr);
    std::unique_ptr<sqlite3, CloseConnection> db(opened);
    if (rc != SQLITE_OK) {
        throw storeError(path, "cannot create: " + describe(db.get(), rc));
    }
    const std::string sql =
        "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;" + createSchemaSql();
    rc = sqlite3_exec(db.get(), sql.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        throw storeError(path, "cannot create: " + describe(db.get(), rc));
    }
    if (queryText(db.get(), path, "PRAGMA journal_mode = WAL") != "wal") {
        throw storeError(path, "cannot create: cannot switch the journal to write-ahead logging");
    }
    // Closing the last connection folds the log into the file and removes it.
    if (sqlite3_close(db.release()) != SQLITE_OK) {
        throw storeError(path, "cannot create: the new file did not close");
    }
}

// A missing store is made whole beside its name and moved there, so a crash or a power cut
// leaves no file or a complete empty store, never a torn file that every later start would
// refuse. It costs one sync; made in place it took six (a journal for the switch to write-ahead
// logging, then the log's first header). The folder is not synced for the new name: the first
// write creates the log, and SQLite syncs the folder then; until then a power cut can only take
// back an empty store, which the next start makes again. Returns false where the file system
// cannot move a file without replacing another; the caller then makes it in place. A file that
// appears meanwhile under the name is left alone and opened as found.
bool createAside(const std::filesystem::path& path) {
    FileAside aside(path);
    if (!aside.made()) {
        return false;
    }
    writeEmptyStore(aside, path);
    if (fdatasync(aside.fd()) != 0) {
        throw storeError(path, std::string("cannot create: ") + std::strerror(errno));
    }
    if (renameat2(AT_FDCWD, aside.name().c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) != 0) {
        const int error = errno;
        if (error == EEXIST) {
            return true;
        }
        if (error == EINVAL || error == ENOSYS) {
            return false;
        }
        throw storeError(path, std::string("cannot create: ") + std::strerror(error));
    }
    aside.keep();
    return true;
}

sqlite3* openConnection(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::file_status status = std::filesystem::status(path, ec);
    bool exists = std::filesystem::exists(status);
    if (ec && status.type() != std::filesystem::file_type::not_found) {
        throw storeError(path, "cannot inspect: " + ec.message());
    }
    if (!exists && status.type() == std::filesystem::file_type::not_found) {
        exists = createAside(path);
        status = std::filesystem::status(path, ec);
    }
    if (exists && !std::filesystem::is_regular_file(status)) {
        throw storeError(path, "not a regular file");
    }
    // An existing file is opened without the create flag, so it can never be replaced.
    int flags = SQLITE_OPEN_READWRITE | (exists ? 0 : SQLITE_OPEN_CREATE);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        std::string reason = describe(db, rc);
        sqlite3_close(db);
        throw storeError(path, "cannot open: " + reason);
    }
    return db;
}

void requireWritable(sqlite3* db, const std::filesystem::path& path) {
    // SQLite falls back to read-only for a write-protected file; every write would then fail.
    if (sqlite3_db_readonly(db, "main") != 0) {
        throw storeError(path, "the file is read-only");
    }
}

void requireIntact(sqlite3* db, const std::filesystem::path& path) {
    // The first few problems are enough to tell what broke; the message stays one line.
    Statement check = prepare(db, path, "PRAGMA quick_check(3)");
    std::string problems;
    while (stepRow(db, path, check.get())) {
        std::string line = columnText(check.get(), 0);
        if (line != "ok") {
            problems += (problems.empty() ? "" : "; ") + line;
        }
    }
    if (!problems.empty()) {
        std::replace(problems.begin(), problems.end(), '\n', ' ');
        throw storeError(path, "the database is corrupt: " + problems);
    }
}

// Returns the file's format version; throws for versions and contents this build cannot use.
std::int64_t checkedVersion(sqlite3* db, const std::filesystem::path& path) {
    std::int64_t version = queryInt(db, path, "PRAGMA user_version");
    if (version > kSchemaVersion || version < 0) {
        throw storeError(path, "format version " + std::to_string(version) +
                                   " is not one this build knows (it knows up to " +
                                   std::to_string(kSchemaVersion) + ")");
    }
    if (version == 0 && queryInt(db, path, "SELECT count(*) FROM sqlite_schema") > 0) {
        throw storeError(path, "the database holds other data and is not a settings store");
    }
    return version;
}

// The row's value, or nothing when this build cannot read it (a text, a number beyond its kind).
std::optional<StoredValue> rowValue(sqlite3_stmt* row) {
    std::int64_t kind = sqlite3_column_int64(row, 1);
    int type = sqlite3_column_type(row, 2);
    if (kind == kKindInt && type == SQLITE_INTEGER) {
        std::int64_t value = sqlite3_column_int64(row, 2);
        if (value >= INT_MIN && value <= INT_MAX) {
            return static_cast<int>(value);
        }
    } else if (kind == kKindFloat && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
        double value = sqlite3_column_double(row, 2);
        if (std::isinf(value) || std::fabs(value) <= FLT_MAX) {
            return static_cast<float>(value);
        }
    }
    return std::nullopt;
}

// A file: URI for `path`, with the characters a URI gives a meaning escaped.
std::string fileUri(const std::filesystem::path& path, const char* query) {
    std::string uri = "file:";
    for (const char c : path.string()) {
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    return uri + query;
}

// The key is bound without a copy: the caller's view outlives the statement's use. An empty view
// may have no data pointer, which SQLite would take for NULL.
int bindUpsert(sqlite3_stmt* upsert, std::string_view key, const StoredValue& value) {
    const char* keyBytes = key.empty() ? "" : key.data();
    int rc = sqlite3_bind_text64(upsert, 1, keyBytes, key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (rc == SQLITE_OK) {
        rc = sqlite3_bind_int(upsert, 2, value.index() == 0 ? kKindInt : kKindFloat);
    }
    if (rc == SQLITE_OK) {
        rc = value.index() == 0 ? sqlite3_bind_int(upsert, 3, std::get<int>(value))
                                : sqlite3_bind_double(upsert, 3, std::get<float>(value));
    }
    return rc;
}

}  // namespace

void SqliteSettingsStore::CloseDatabase::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

void SqliteSettingsStore::FinalizeStatement::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SqliteSettingsStore::SqliteSettingsStore(std::filesystem::path path, Warn warn)
    : path_(std::move(path)), warn_(std::move(warn)) {
    // Everything up to prepareSchema only reads: a file that is not a settings store this build
    // can use is refused before anything in it changes.
    open();
    const std::int64_t version = checkedVersion(db_.get(), path_);
    if (version == kSchemaVersion) {
        requireSettingsTable();
        loadCache();
    }
    prepareSchema(version);
    upsert_.reset(prepare(db_.get(), path_, kUpsert).release());
}

SqliteSettingsStore::~SqliteSettingsStore() {
    try {
        keepUnsaved();
    } catch (...) {
        // Closing must not throw; the warning was the last thing it could do.
    }
}

std::size_t SqliteSettingsStore::keepUnsaved() {
    // A group still being written reaches the file whole, at its end.
    if (inTransaction_) {
        return unsaved_.size();
    }
    if (unsaved_.empty() || saveUnsaved()) {
        return 0;
    }
    if (unsaved_ != reportedLost_) {
        reportedLost_ = unsaved_;
        warn(std::to_string(unsaved_.size()) + " settings could not be kept: " + refusal_);
    }
    return unsaved_.size();
}

void SqliteSettingsStore::open() {
    db_.reset(openConnection(path_));
    sqlite3* db = db_.get();
    requireWritable(db, path_);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Exclusive locking keeps the in-memory cache the whole truth: nobody else can write the file.
    queryText(db, path_, "PRAGMA locking_mode = EXCLUSIVE");
    // This and the version check only read, so a file that fails them is left as it was.
    requireIntact(db, path_);
}

void SqliteSettingsStore::requireSettingsTable() {
    sqlite3* db = db_.get();
    Statement columns = prepare(db, path_, "SELECT name FROM pragma_table_info('settings')");
    std::vector<std::string> names;
    while (stepRow(db, path_, columns.get())) {
        names.push_back(columnText(columns.get(), 0));
    }
    if (names != std::vector<std::string>{"key", "kind", "value"}) {
        throw storeError(path_,
                         "the database has no settings table of this store's shape and is "
                         "not a settings store");
    }
}

void SqliteSettingsStore::prepareSchema(std::int64_t version) {
    sqlite3* db = db_.get();
    if (queryText(db, path_, "PRAGMA journal_mode = WAL") != "wal") {
        throw storeError(path_, "cannot switch the journal to write-ahead logging");
    }
    // A commit in WAL mode with synchronous=NORMAL is in the OS once the call returns, so a crash
    // or kill of the app loses nothing; only a power cut may lose the last commits, never
    // consistency. FULL would fsync every write (about five times slower) to cover power cuts,
    // which for settings that are rewritten on every coin change is not worth it.
    execute(db, path_, "PRAGMA synchronous = NORMAL");
    if (version == 0) {
        execute(db, path_, createSchemaSql().c_str());
    }
    // Take the exclusive lock now rather than at the first write.
    execute(db, path_, "BEGIN EXCLUSIVE; COMMIT;");
}

void SqliteSettingsStore::loadCache() {
    sqlite3* db = db_.get();
    Statement rows = prepare(db, path_, "SELECT key, kind, value FROM settings");
    // One unreadable row costs its own key, not the player's whole store: it reads as absent
    // and stays in the file until the key is written again.
    while (stepRow(db, path_, rows.get())) {
        if (sqlite3_column_type(rows.get(), 0) != SQLITE_TEXT) {
            unreadable_.push_back("a key that is not text");
            continue;
        }
        std::string key = columnText(rows.get(), 0);
        if (std::optional<StoredValue> value = rowValue(rows.get())) {
            cache_.put(key, *value);
        } else {
            unreadable_.push_back("key \"" + cutKey(key) +
                                  "\" holds a value that is not a stored int or float");
        }
    }
}

void SqliteSettingsStore::setInt(std::string_view key, int value) {
    write(key, value);
}

void SqliteSettingsStore::setFloat(std::string_view key, float value) {
    requireStorable(key, value);
    write(key, value);
}

std::vector<std::pair<std::string, StoredValue>> SqliteSettingsStore::entries() const {
    return cache_.entries();
}

void SqliteSettingsStore::transaction(const std::function<void()>& writes) {
    if (inTransaction_) {
        writes();
        return;
    }
    // Nothing reaches the file before the group ends, so undoing it is undoing the memory.
    const MemorySettingsStore before = cache_;
    const std::set<std::string, std::less<>> unsavedBefore = unsaved_;
    inTransaction_ = true;
    try {
        writes();
    } catch (...) {
        inTransaction_ = false;
        cache_ = before;
        unsaved_ = unsavedBefore;
        throw;
    }
    inTransaction_ = false;
    if (!unsaved_.empty()) {
        saveUnsaved();
    }
}

void SqliteSettingsStore::write(std::string_view key, const StoredValue& value) {
    const StoredValue* current = cache_.find(key);
    if (current != nullptr && sameStoredValue(*current, value)) {
        return;
    }
    cache_.put(key, value);
    if (!inTransaction_ && unsaved_.empty()) {
        // The common case: one statement, committed on its own.
        const std::string reason = upsert(key, value);
        if (reason.empty()) {
            return;
        }
        unsaved_.emplace(key);
        refused("cannot store key \"" + cutKey(key) + "\": " + reason);
        return;
    }
    unsaved_.emplace(key);
    if (!inTransaction_) {
        saveUnsaved();
    }
}

// Stores every unsaved key in one SQLite transaction; true when the file took them all.
bool SqliteSettingsStore::saveUnsaved() {
    const std::string reason = commitUnsaved();
    if (!reason.empty()) {
        refused("cannot store " + std::to_string(unsaved_.size()) + " settings: " + reason);
        return false;
    }
    unsaved_.clear();
    if (refusing_) {
        refusing_ = false;
        warn("the file holds every setting again");
    }
    return true;
}

// Returns why the file refused the unsaved keys, or "" when it took them all.
std::string SqliteSettingsStore::commitUnsaved() {
    sqlite3* db = db_.get();
    int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const std::string reason = describe(db, rc);
        rollbackOpenGroup();
        return reason;
    }
    for (const std::string& key : unsaved_) {
        const std::string reason = upsert(key, *cache_.find(key));
        if (!reason.empty()) {
            rollbackOpenGroup();
            return reason;
        }
    }
    rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const std::string reason = describe(db, rc);
        rollbackOpenGroup();
        return reason;
    }
    return {};
}

// Returns why the row could not be written, or "" when it was.
std::string SqliteSettingsStore::upsert(std::string_view key, const StoredValue& value) {
    sqlite3* db = db_.get();
    sqlite3_stmt* statement = upsert_.get();
    int rc = bindUpsert(statement, key, value);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
    }
    std::string reason = rc == SQLITE_DONE ? std::string() : describe(db, rc);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return reason;
}

// The first refusal is said once; later ones only keep the newest reason for the closing line.
void SqliteSettingsStore::refused(const std::string& reason) {
    refusal_ = reason;
    if (!refusing_) {
        refusing_ = true;
        warn(reason +
             "; the game keeps its settings in memory and stores them as soon as the "
             "file takes writes again");
    }
}

// SQLite may already have rolled a failed transaction back itself (a full disk, an I/O error).
void SqliteSettingsStore::rollbackOpenGroup() {
    sqlite3* db = db_.get();
    if (sqlite3_get_autocommit(db) == 0) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

void SqliteSettingsStore::warn(const std::string& what) const {
    const std::string line = "settings store \"" + path_.string() + "\": " + what;
    if (warn_) {
        warn_(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

std::filesystem::path SqliteSettingsStore::defaultPath() {
    std::filesystem::path base;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (dataHome != nullptr && std::filesystem::path(dataHome).is_absolute()) {
        base = dataHome;
    } else if (home != nullptr && *home != '\0') {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        throw StoreError("settings store: neither XDG_DATA_HOME nor HOME names a directory");
    }
    std::filesystem::path directory = base / "carcombat";
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    if (ec) {
        throw StoreError("settings store: cannot create directory \"" + directory.string() +
                         "\": " + ec.message());
    }
    return directory / "settings.db";
}

std::optional<MemorySettingsStore> readSettingsCopy(const std::filesystem::path& path) {
    // Writes still in the log beside the file (a store holds it open) are not in the file yet:
    // a copy of the file alone would show older progress as the player's.
    std::error_code ec;
    const std::uintmax_t logged = std::filesystem::file_size(path.string() + "-wal", ec);
    if (!ec && logged > 0) {
        return std::nullopt;
    }
    // Immutable: SQLite neither locks the file nor makes the files beside it that a read-only
    // folder would refuse.
    sqlite3* opened = nullptr;
    const int rc = sqlite3_open_v2(fileUri(path, "?immutable=1").c_str(), &opened,
                                   SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    std::unique_ptr<sqlite3, CloseConnection> db(opened);
    if (rc != SQLITE_OK) {
        return std::nullopt;
    }
    try {
        if (queryInt(db.get(), path, "PRAGMA user_version") != kSchemaVersion) {
            return std::nullopt;
        }
        MemorySettingsStore copy;
        Statement rows = prepare(db.get(), path, "SELECT key, kind, value FROM settings");
        while (stepRow(db.get(), path, rows.get())) {
            std::optional<StoredValue> value = rowValue(rows.get());
            if (sqlite3_column_type(rows.get(), 0) == SQLITE_TEXT && value) {
                copy.put(columnText(rows.get(), 0), *value);
            }
        }
        return copy;
    } catch (const StoreError&) {
        return std::nullopt;
    }
}

}  // namespace engine
