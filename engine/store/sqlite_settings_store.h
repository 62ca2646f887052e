#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/store/memory_settings_store.h"
#include "engine/store/settings_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The settings store kept in an SQLite file.
//
// Opening loads every key into memory, so reads never touch the disk. Each write is committed
// before it returns (it survives a crash of the app; see the .cpp for why not a power cut), and
// a write that could not be committed throws StoreError naming the key and the file and leaves
// the value in memory as it was. Writing a value identical in kind and bits to the stored one
// is skipped.
//
// A row whose value cannot be read does not fail the opening: its key reads as absent and is
// listed in unreadableRows(). Opening fails with StoreError naming the file and the reason when
// the file is not a database,
// is corrupt, is read-only, belongs to something else, has a newer format than this build knows,
// or is held by another open store. A failing file is never rewritten; a missing file is made
// whole beside its name and moved there (its directory must exist), so no crash leaves half a
// store behind. The file is locked while the store is open: a second store on it,
// in this process or another, could not see this one's writes.
class SqliteSettingsStore final : public SettingsStore {
public:
    explicit SqliteSettingsStore(std::filesystem::path path);
    ~SqliteSettingsStore() override;

    SqliteSettingsStore(const SqliteSettingsStore&) = delete;
    SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

    // $XDG_DATA_HOME/carcombat/settings.db, or $HOME/.local/share/carcombat/settings.db when
    // XDG_DATA_HOME is unset, empty or relative. Creates the directory; throws StoreError when
    // neither variable is usable or the directory cannot be made.
    static std::filesystem::path defaultPath();

    const std::filesystem::path& path() const { return path_; }
    // The rows found at opening whose value this build cannot read (a text, a number beyond the
    // range of its kind), one line each naming the key. Those keys read as absent.
    const std::vector<std::string>& unreadableRows() const { return unreadable_; }

    int getInt(std::string_view key) const override { return cache_.getInt(key); }
    float getFloat(std::string_view key) const override { return cache_.getFloat(key); }
    bool hasKey(std::string_view key) const override { return cache_.hasKey(key); }
    void setInt(std::string_view key, int value) override;
    void setFloat(std::string_view key, float value) override;
    std::vector<std::pair<std::string, StoredValue>> entries() const override;
    // One SQLite transaction: the group's writes are committed together at its end.
    void transaction(const std::function<void()>& writes) override;

private:
    struct CloseDatabase {
        void operator()(sqlite3* db) const;
    };
    struct FinalizeStatement {
        void operator()(sqlite3_stmt* statement) const;
    };

    void open();
    void requireSettingsTable();
    void prepareSchema(std::int64_t version);
    void loadCache();
    void write(std::string_view key, const StoredValue& value);
    void commitUpsert(std::string_view key, const StoredValue& value);

    std::filesystem::path path_;
    MemorySettingsStore cache_;
    std::unique_ptr<sqlite3, CloseDatabase> db_;
    std::unique_ptr<sqlite3_stmt, FinalizeStatement> upsert_;
    bool inTransaction_ = false;
    // A write of the open group failed (and rolled it back): later writes of the group must not
    // be committed on their own.
    bool groupFailed_ = false;
    std::vector<std::string> unreadable_;
};

// What the settings file at `path` holds, read without writing anything or taking a lock, for a
// file the store cannot open (read-only, in a read-only folder, held by another run): the last
// progress written into the file itself. Nothing when it is not a readable settings store of this
// build's format, or when writes of an open store are still in the log beside it. Rows that
// cannot be read are left out.
std::optional<MemorySettingsStore> readSettingsCopy(const std::filesystem::path& path);

}  // namespace engine
