#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/temporary_folder.h"
#include "engine/store/sqlite_settings_store.h"
#include "tests/support/full_disk.h"
#include "tests/support/store_files.h"

namespace engine {
namespace {

using ::testing::HasSubstr;
using testing_support::fillStore;
using testing_support::FullDisk;
using testing_support::makeDamagedFreeList;
using testing_support::rawQuery;
using testing_support::readBytes;
using testing_support::writeBytes;
namespace fs = std::filesystem;

std::set<std::string> listDirectory(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// The error message of opening a store at path, or nullopt when it opens.
std::optional<std::string> openError(const fs::path& path) {
    try {
        SqliteSettingsStore store(path);
    } catch (const StoreError& error) {
        return error.what();
    }
    return std::nullopt;
}

void makeRandomBytes(const fs::path& path) {
    std::mt19937 random(7);
    std::string bytes(8192, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random());
    }
    writeBytes(path, bytes);
}

// In rollback-journal mode, so that any write made before the check would show in the bytes.
void makeTruncatedDatabase(const fs::path& path) {
    fillStore(path, 600);
    rawQuery(path, "PRAGMA journal_mode = DELETE");
    fs::resize_file(path, fs::file_size(path) / 2 + 100);
}

void makeNewerVersion(const fs::path& path) {
    fillStore(path, 1);
    rawQuery(path, "PRAGMA user_version = 2");
}

void makeForeignDatabase(const fs::path& path) {
    rawQuery(path, "CREATE TABLE scores(name TEXT, points INTEGER)");
}

// Its own format version, but not its table: switching it to write-ahead logging first would
// rewrite another program's file.
void makeForeignVersionOne(const fs::path& path) {
    rawQuery(path, "CREATE TABLE scores(name TEXT, points INTEGER)");
    rawQuery(path, "PRAGMA user_version = 1");
}

void makeOtherShapedSettings(const fs::path& path) {
    rawQuery(path, "CREATE TABLE settings(name TEXT PRIMARY KEY, setting BLOB)");
    rawQuery(path, "PRAGMA user_version = 1");
}

void makeTextValue(const fs::path& path) {
    fillStore(path, 1);
    rawQuery(path, "PRAGMA journal_mode = DELETE");
    rawQuery(path, "INSERT INTO settings VALUES('coinsCounter', 0, 'lots')");
}

// A huge key in a bad row: the message shows its start only.
void makeLongKeyTextValue(const fs::path& path) {
    fillStore(path, 1);
    rawQuery(path, "PRAGMA journal_mode = DELETE");
    rawQuery(path, "INSERT INTO settings VALUES(printf('%.*c', 1000000, 'k'), 0, 'lots')");
}

struct BadFileCase {
    const char* name;
    void (*make)(const fs::path&);
    const char* reason;
};

const BadFileCase kBadFiles[] = {
    {"random bytes", makeRandomBytes, "not a database"},
    {"truncated database", makeTruncatedDatabase, "corrupt"},
    {"damaged free list", makeDamagedFreeList, "corrupt"},
    {"newer format", makeNewerVersion, "format version 2"},
    {"another program's database", makeForeignDatabase, "not a settings store"},
    {"another program's database with version 1", makeForeignVersionOne, "not a settings store"},
    {"a settings table of another shape", makeOtherShapedSettings, "not a settings store"},
};

TEST(SqliteSettingsStoreOpen, RefusesBadFilesNamingThemAndLeavesThemAlone) {
    for (const BadFileCase& c : kBadFiles) {
        SCOPED_TRACE(c.name);
        engine::TemporaryFolder dir;
        fs::path path = dir.path() / "settings.db";
        c.make(path);
        std::string bytes = readBytes(path);
        std::set<std::string> files = listDirectory(dir.path());

        std::optional<std::string> error = openError(path);
        ASSERT_TRUE(error.has_value());
        EXPECT_THAT(*error, HasSubstr(path.string()));
        EXPECT_THAT(*error, HasSubstr(c.reason));
        EXPECT_EQ(readBytes(path), bytes);
        EXPECT_EQ(listDirectory(dir.path()), files);
        EXPECT_LT(error->size(), 400u);
    }
}

// A row this build cannot read costs only its own key: the rest of the player's store opens, the
// key reads as absent and is named (a huge key by its start), and its next write replaces the
// row. Before, one such row refused the whole store, so the game could not start at all.
TEST(SqliteSettingsStoreOpen, AnUnreadableRowReadsAsAbsentAndTheRestOpens) {
    struct Case {
        const char* name;
        void (*make)(const fs::path&);
        std::string key;
        const char* named;
    };
    const Case cases[] = {
        {"a text value", makeTextValue, "coinsCounter", "\"coinsCounter\" holds a value"},
        {"a long key", makeLongKeyTextValue, std::string(1000000, 'k'), "kkk...\" holds a value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::TemporaryFolder dir;
        fs::path path = dir.path() / "settings.db";
        c.make(path);
        {
            SqliteSettingsStore store(path);
            ASSERT_EQ(store.unreadableRows().size(), 1u);
            EXPECT_THAT(store.unreadableRows()[0], HasSubstr(c.named));
            EXPECT_LT(store.unreadableRows()[0].size(), 200u);
            EXPECT_FALSE(store.hasKey(c.key));
            EXPECT_TRUE(store.hasKey("key number 0"));
            store.setInt(c.key, 7);
        }
        SqliteSettingsStore reopened(path);
        EXPECT_TRUE(reopened.unreadableRows().empty());
        EXPECT_EQ(reopened.getInt(c.key), 7);
    }
}

// A missing file is made whole aside and moved in: nothing is left beside it, it is already in
// write-ahead-log mode (so the first open writes no journal), and it keeps what is written. A
// folder that is missing fails naming the file.
TEST(SqliteSettingsStoreOpen, CreatesAMissingFileWholeAndLeavesNothingBesideIt) {
    engine::TemporaryFolder dir;
    fs::path path = dir.path() / "settings.db";
    {
        SqliteSettingsStore store(path);
        EXPECT_EQ(listDirectory(dir.path()),
                  (std::set<std::string>{"settings.db", "settings.db-wal"}));
        store.setInt("coinsCounter", 250);
    }
    EXPECT_EQ(listDirectory(dir.path()), std::set<std::string>{"settings.db"});
    EXPECT_EQ(rawQuery(path, "PRAGMA journal_mode"), "wal");
    EXPECT_EQ(rawQuery(path, "PRAGMA user_version"), "1");
    EXPECT_EQ(SqliteSettingsStore(path).getInt("coinsCounter"), 250);

    const fs::path nowhere = dir.path() / "missing" / "settings.db";
    std::optional<std::string> error = openError(nowhere);
    ASSERT_TRUE(error.has_value());
    EXPECT_THAT(*error, HasSubstr(nowhere.string()));
    EXPECT_FALSE(fs::exists(nowhere.parent_path()));
}

// A file the store cannot open (here: held by another store) can still be read as a copy, as
// its file holds it, without a change to it; a file of another format or no database gives none.
TEST(SqliteSettingsStoreOpen, ACopyReadsWhatTheFileHoldsAndWritesNothing) {
    engine::TemporaryFolder dir;
    fs::path path = dir.path() / "settings.db";
    makeTextValue(path);
    {
        SqliteSettingsStore held(path);
        std::optional<engine::MemorySettingsStore> copy = engine::readSettingsCopy(path);
        ASSERT_TRUE(copy.has_value());
        EXPECT_TRUE(copy->hasKey("key number 0"));
        EXPECT_FALSE(copy->hasKey("coinsCounter")) << "an unreadable row is left out";
        held.setInt("key number 0", 5);
        EXPECT_FALSE(engine::readSettingsCopy(path).has_value())
            << "the write is not in the file itself yet";
    }
    const std::string bytes = readBytes(path);
    EXPECT_EQ(engine::readSettingsCopy(path)->getInt("key number 0"), 5);
    EXPECT_EQ(readBytes(path), bytes);
    // A path is not a URI: characters that mean something in one are read as they are.
    fs::create_directories(dir.path() / "a?b%25#c");
    fs::path odd = dir.path() / "a?b%25#c" / "settings.db";
    fillStore(odd, 2);
    ASSERT_TRUE(engine::readSettingsCopy(odd).has_value());
    EXPECT_EQ(engine::readSettingsCopy(odd)->getInt("key number 1"), 1);

    // Damage the table never meets leaves every setting readable.
    fs::path damaged = dir.path() / "damaged.db";
    makeDamagedFreeList(damaged);
    std::optional<engine::MemorySettingsStore> readable = engine::readSettingsCopy(damaged);
    ASSERT_TRUE(readable.has_value());
    EXPECT_EQ(readable->getInt("key number 2"), 2);
    EXPECT_EQ(readable->getInt("key number 199"), 199);
    for (const BadFileCase& c : {kBadFiles[0], kBadFiles[3], kBadFiles[4]}) {
        SCOPED_TRACE(c.name);
        fs::path bad = dir.path() / (std::string(c.name) + ".db");
        c.make(bad);
        EXPECT_FALSE(engine::readSettingsCopy(bad).has_value());
    }
}

TEST(SqliteSettingsStoreOpen, RefusesASecondStoreOnTheSameFile) {
    engine::TemporaryFolder dir;
    fs::path path = dir.path() / "settings.db";
    SqliteSettingsStore first(path);
    first.setInt("coinsCounter", 100);

    std::optional<std::string> error = openError(path);
    ASSERT_TRUE(error.has_value());
    EXPECT_THAT(*error, HasSubstr(path.string()));
    EXPECT_THAT(*error, HasSubstr("in use"));

    first.setInt("coinsCounter", 350);
    EXPECT_EQ(first.getInt("coinsCounter"), 350);
}

bool readAck(int fd, int& value) {
    char* out = reinterpret_cast<char*>(&value);
    std::size_t got = 0;
    while (got < sizeof value) {
        ssize_t n = read(fd, out + got, sizeof value - got);
        if (n <= 0) {
            return false;
        }
        got += static_cast<std::size_t>(n);
    }
    return true;
}

// Child side: counts "k" up from its stored value and acknowledges each value once setInt has
// returned. Never returns; the parent kills it.
[[noreturn]] void countUpForever(const fs::path& path, int ackFd) {
    try {
        SqliteSettingsStore store(path);
        for (int i = store.getInt("k") + 1;; ++i) {
            store.setInt("k", i);
            if (write(ackFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) {
                _exit(1);
            }
        }
    } catch (...) {
        _exit(2);
    }
}

// Lets a child write until it has acknowledged `acks` values, kills it mid-stream and returns
// the last value it acknowledged.
int killWriterAfter(const fs::path& path, int acks) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        ADD_FAILURE() << "pipe failed";
        return -1;
    }
    pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        countUpForever(path, pipeFds[1]);
    }
    close(pipeFds[1]);
    int lastAck = -1;
    int ack = 0;
    for (int seen = 0; seen < acks && readAck(pipeFds[0], ack); ++seen) {
        lastAck = ack;
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    while (readAck(pipeFds[0], ack)) {
        lastAck = ack;
    }
    close(pipeFds[0]);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended early";
    return lastAck;
}

TEST(SqliteSettingsStoreCrash, KeepsEveryAcknowledgedWriteWhenTheAppIsKilled) {
    engine::TemporaryFolder dir;
    fs::path path = dir.path() / "settings.db";
    int previous = 0;
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        int lastAck = killWriterAfter(path, 300);
        ASSERT_GT(lastAck, previous);
        EXPECT_EQ(rawQuery(path, "PRAGMA integrity_check"), "ok");
        SqliteSettingsStore reopened(path);
        // The write in flight when the kill came may have committed without its acknowledgement.
        EXPECT_GE(reopened.getInt("k"), lastAck);
        EXPECT_LE(reopened.getInt("k"), lastAck + 1);
        previous = lastAck;
    }
}

// Death-test helpers: a death test may run in a fresh process, so every check is made in the
// body, which names the first one that failed on stderr and exits 1.
void require(bool held, const char* what) {
    if (!held) {
        std::fprintf(stderr, "failed: %s\n", what);
        std::exit(1);
    }
}

[[noreturn]] void passWith(const std::vector<std::string>& warnings) {
    for (const std::string& line : warnings) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    std::exit(0);
}

// Death-test body: writes until the full disk refuses one, then ten more; each value reads back
// and only one warning is given. Once the disk has room, the next write takes the file up to
// date, which says so, and a reopen reads the last value.
[[noreturn]] void writeThroughAFullDisk(const fs::path& path) {
    std::vector<std::string> warnings;
    int last = 0;
    {
        SqliteSettingsStore store(path, [&](const std::string& line) { warnings.push_back(line); });
        const FullDisk disk;
        int refusedAt = 0;
        for (int i = 6; i < 100000 && (refusedAt == 0 || i < refusedAt + 10); ++i) {
            store.setInt("coins", i);
            last = i;
            refusedAt = refusedAt == 0 && store.unsavedCount() > 0 ? i : refusedAt;
        }
        require(refusedAt > 0, "the disk never filled");
        require(store.getInt("coins") == last, "a refused value reads back");
        require(warnings.size() == 1, "one warning for all the refused writes");
        require(warnings[0].find(path.string()) != std::string::npos, "the warning names the file");
        disk.lift();
        store.setFloat("Volume", 0.5f);
        require(store.unsavedCount() == 0, "the next write takes the file up to date");
        require(warnings.size() == 2 &&
                    warnings[1].find("holds every setting again") != std::string::npos,
                "a line says the file caught up");
    }
    require(rawQuery(path, "PRAGMA integrity_check") == "ok", "the file is intact");
    SqliteSettingsStore reopened(path);
    require(reopened.getInt("coins") == last, "the file holds the last value");
    require(reopened.getFloat("Volume") == 0.5f, "the file holds the write that caught up");
    passWith(warnings);
}

// Death-test body: groups of three keys with growing values until the full disk refuses one.
// The refused group stays in memory; a group that throws meanwhile leaves nothing behind. The
// file then gets the refused group whole (the disk has room before the next write) or not at all
// (the store closes on the full disk, and says how many settings it could not keep).
[[noreturn]] void writeGroupsThroughAFullDisk(const fs::path& path, bool roomBeforeClosing) {
    const std::string keys[] = {"Level", "levelPassed", "coinsCounter"};
    std::vector<std::string> warnings;
    int refused = 0;
    {
        const FullDisk disk;
        std::optional<SqliteSettingsStore> store;
        store.emplace(path, [&](const std::string& line) { warnings.push_back(line); });
        const std::string padding(200, 'p');
        for (int i = 1; i < 100000 && refused == 0; ++i) {
            store->transaction([&] {
                for (const std::string& key : keys) {
                    store->setInt(key + padding + std::to_string(i % 50), i);
                    store->setInt(key, i);
                }
            });
            refused = store->unsavedCount() > 0 ? i : 0;
        }
        require(refused > 0, "the disk never filled");
        for (const std::string& key : keys) {
            require(store->getInt(key) == refused, "the refused group reads back whole");
        }
        const std::size_t unsaved = store->unsavedCount();
        try {
            store->transaction([&] {
                store->setInt("Level", -1);
                store->setInt("thrown", 1);
                throw std::runtime_error("not a store failure");
            });
        } catch (const std::runtime_error&) {
        }
        require(store->getInt("Level") == refused && !store->hasKey("thrown") &&
                    store->unsavedCount() == unsaved,
                "a group that throws is undone, its unsaved marks too");
        if (roomBeforeClosing) {
            disk.lift();
            store->setInt("Volume", 1);
        }
        store.reset();
        const char* closing =
            roomBeforeClosing ? "holds every setting again" : "settings could not be kept";
        require(warnings.size() == 2 && warnings[1].find(closing) != std::string::npos,
                "the second line says how it ended");
    }
    SqliteSettingsStore reopened(path);
    const int inFile = roomBeforeClosing ? refused : refused - 1;
    for (const std::string& key : keys) {
        require(reopened.getInt(key) == inFile, "the file holds a whole group");
    }
    require(!reopened.hasKey("thrown"), "the thrown group never reached the file");
    passWith(warnings);
}

TEST(SqliteSettingsStoreDeathTest, AGroupTheFullDiskRefusesReachesTheFileWholeOrNotAtAll) {
    for (const bool roomBeforeClosing : {true, false}) {
        SCOPED_TRACE(roomBeforeClosing ? "room before closing" : "closing on the full disk");
        engine::TemporaryFolder dir;
        EXPECT_EXIT(writeGroupsThroughAFullDisk(dir.path() / "settings.db", roomBeforeClosing),
                    ::testing::ExitedWithCode(0), "cannot store 6 settings");
    }
}

TEST(SqliteSettingsStoreDeathTest, AWriteTheFullDiskRefusesIsKeptUntilTheFileTakesIt) {
    engine::TemporaryFolder dir;
    fs::path path = dir.path() / "settings.db";
    SqliteSettingsStore(path).setInt("coins", 5);

    EXPECT_EXIT(writeThroughAFullDisk(path), ::testing::ExitedWithCode(0),
                "cannot store key \"coins\"");
}

class DefaultPath : public ::testing::Test {
protected:
    void SetUp() override {
        saveVariable("XDG_DATA_HOME");
        saveVariable("HOME");
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }
    void saveVariable(const std::string& name) {
        const char* value = std::getenv(name.c_str());
        saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }

    engine::TemporaryFolder dir;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(DefaultPath, UsesXdgDataHomeAndFallsBackToHome) {
    fs::path home = dir.path() / "home";
    fs::path dataHome = dir.path() / "data";
    setenv("HOME", home.c_str(), 1);

    setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    EXPECT_EQ(SqliteSettingsStore::defaultPath(), dataHome / "carcombat" / "settings.db");
    EXPECT_TRUE(fs::is_directory(dataHome / "carcombat"));

    fs::path fallback = home / ".local" / "share" / "carcombat" / "settings.db";
    setenv("XDG_DATA_HOME", "relative/dir", 1);
    EXPECT_EQ(SqliteSettingsStore::defaultPath(), fallback);
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(SqliteSettingsStore::defaultPath(), fallback);
    EXPECT_TRUE(fs::is_directory(fallback.parent_path()));
}

}  // namespace
}  // namespace engine
