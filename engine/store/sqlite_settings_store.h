#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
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
// before it returns (it survives a crash of the app; see the .cpp for why not a power cut).
// Writing a value identical in kind and bits to the stored one is skipped.
//
// A write the file refuses (a full disk, an I/O error) does not fail the game: the value stays
// in memory, its key is marked unsaved, and every later write first stores all unsaved keys
// together with its own in one SQLite transaction, so the file catches up as soon as it takes
// writes again; closing the store tries once more. One warning names the file and the reason
// when writes start failing, one line says when the file holds everything again, and closing
// says how many settings could not be kept. A group's keys only ever reach the file together.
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
    // Receives the store's warnings (writes the file refuses, the file catching up); when empty
    // they go to stderr.
    using Warn = std::function<void(const std::string&)>;

    explicit SqliteSettingsStore(std::filesystem::path path, Warn warn = {});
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
    // How many keys hold a value in memory that the file has not taken yet.
    std::size_t unsavedCount() const { return unsaved_.size(); }
    // What closing does, for a front end that wants its line while its own output is still open:
    // tries once more to store the unsaved keys and, when the file still refuses, says how many
    // settings could not be kept. Returns that number. Closing says it again only when later
    // writes changed what is unsaved.
    std::size_t keepUnsaved();

    int getInt(std::string_view key) const override { return cache_.getInt(key); }
    float getFloat(std::string_view key) const override { return cache_.getFloat(key); }
    bool hasKey(std::string_view key) const override { return cache_.hasKey(key); }
    void setInt(std::string_view key, int value) override;
    void setFloat(std::string_view key, float value) override;
    std::vector<std::pair<std::string, StoredValue>> entries() const override;
    // The group's writes are kept in memory and committed together, in one SQLite transaction,
    // at its end.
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
    std::string upsert(std::string_view key, const StoredValue& value);
    std::string commitUnsaved();
    bool saveUnsaved();
    void refused(const std::string& reason);
    void rollbackOpenGroup();
    void warn(const std::string& what) const;

    std::filesystem::path path_;
    MemorySettingsStore cache_;
    std::unique_ptr<sqlite3, CloseDatabase> db_;
    std::unique_ptr<sqlite3_stmt, FinalizeStatement> upsert_;
    bool inTransaction_ = false;
    // Keys whose value in memory the file has not taken (or, inside a group, not yet).
    std::set<std::string, std::less<>> unsaved_;
    // The file refused the last attempt to store the unsaved keys; said once until it catches up.
    bool refusing_ = false;
    std::string refusal_;
    // The unsaved keys keepUnsaved last said could not be kept.
    std::set<std::string, std::less<>> reportedLost_;
    Warn warn_;
    std::vector<std::string> unreadable_;
};

// What the settings file at `path` holds, read without writing anything or taking a lock, for a
// file the store cannot open (read-only, in a read-only folder, held by another run): the last
// progress written into the file itself. Nothing when it is not a readable settings store of this
// build's format, or when writes of an open store are still in the log beside it. Rows that
// cannot be read are left out.
std::optional<MemorySettingsStore> readSettingsCopy(const std::filesystem::path& path);

}  // namespace engine
