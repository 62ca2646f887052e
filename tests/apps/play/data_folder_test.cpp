#include <sqlite3.h>

#include <fstream>

#include <gmock/gmock.h>

#include "apps/play/runner.h"
#include "engine/store/sqlite_settings_store.h"
#include "tests/apps/play/play_fixture.h"
#include "tests/support/full_disk.h"
#include "tests/support/store_files.h"

namespace play_test {
namespace {

using ::testing::HasSubstr;
using testing_support::readBytes;
using testing_support::writeBytes;
namespace fs = std::filesystem;

void execute(const fs::path& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// A returning player's data folder as an earlier run (or a damaged disk) left it: the game
// starts and wins level 1, the transcript says what it met, nothing the player had is lost, and
// what can be stored is. Before, each of these folders stopped the game before its first frame.
TEST_F(PlayTest, AnOddDataFolderStillStartsAndKeepsWhatThePlayerHad) {
    const std::string garbage = "these bytes are not a database, whatever their name says";
    struct Case {
        const char* name;
        void (*make)(const fs::path& data, const std::string& garbage);
        const char* warning;
        int coinsAfter;  // -1: the run stores nothing
    };
    const Case cases[] = {
        {"settings that are not a database",
         [](const fs::path& data, const std::string& bytes) {
             writeBytes(data / "settings.db", bytes);
         },
         "settings.db.unreadable\" and a fresh one is started", 250},
        {"settings set aside before",
         [](const fs::path& data, const std::string& bytes) {
             writeBytes(data / "settings.db", bytes);
             writeBytes(data / "settings.db.unreadable", "older");
         },
         "settings.db.unreadable-2\" and a fresh one is started", 250},
        {"a leaderboard that is not a database",
         [](const fs::path& data, const std::string& bytes) {
             writeBytes(data / "leaderboard.db", bytes);
         },
         "leaderboard.db.unreadable\" and a fresh one is started", 250},
        {"a leaderboard of another program's shape",
         [](const fs::path& data, const std::string&) {
             execute(data / "leaderboard.db", "CREATE TABLE leaderboard_scores(x)");
         },
         "is not a scores table of this build's shape; this run keeps its scores in memory", 250},
        {"one unreadable row among the progress",
         [](const fs::path& data, const std::string&) {
             {
                 engine::SqliteSettingsStore store(data / "settings.db");
                 store.setInt("coinsCounter", 1000);
                 store.setInt("Level", 3);
             }
             // A number beyond the int range, as no build of the game writes.
             execute(data / "settings.db",
                     "UPDATE settings SET value = 99999999999 WHERE key = 'Level'");
         },
         "\"Level\" holds a value that is not a stored int or float: it reads as not set", 1250},
        {"a damaged settings file whose settings can still be read",
         [](const fs::path& data, const std::string&) {
             engine::SqliteSettingsStore(data / "settings.db").setInt("coinsCounter", 1000);
             testing_support::makeDamagedFreeList(data / "settings.db");
         },
         "settings read from the damaged file are carried over", 1250},
        {"settings that cannot be opened at all",
         [](const fs::path& data, const std::string&) {
             fs::create_directory(data / "settings.db");
         },
         "not a regular file; this run keeps its settings in memory and stores no progress", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path data = folder / c.name;
        fs::create_directories(data);
        c.make(data, garbage);
        const std::string settingsBefore =
            fs::is_regular_file(data / "settings.db") ? readBytes(data / "settings.db") : "";
        const std::string leaderboardBefore = readBytes(data / "leaderboard.db");
        transcript.str("");
        play::RunOptions options;
        options.dataDir = data;
        std::ostringstream err;
        EXPECT_EQ(play::runPlay(options, transcript, err).result, "win") << err.str();
        EXPECT_THAT(transcript.str(), HasSubstr("warning: "));
        EXPECT_THAT(transcript.str(), HasSubstr(c.warning));
        if (fs::exists(data / "settings.db.unreadable") &&
            !fs::exists(data / "settings.db.unreadable-2")) {
            EXPECT_EQ(readBytes(data / "settings.db.unreadable"), settingsBefore);
        }
        if (fs::exists(data / "leaderboard.db.unreadable")) {
            EXPECT_EQ(readBytes(data / "leaderboard.db.unreadable"), leaderboardBefore);
        }
        if (c.coinsAfter >= 0) {
            EXPECT_EQ(engine::SqliteSettingsStore(data / "settings.db").getInt("coinsCounter"),
                      c.coinsAfter);
        } else {
            EXPECT_TRUE(fs::is_directory(data / "settings.db"));
        }
    }
}

// A settings file this run cannot open (here held by another run; a read-only file or folder
// goes the same way) is played from a copy: the player's level 3 may be started and the coins
// count on from the file's, and the file is left as it was. Before, the run stopped; a run on an
// empty store would have shown a fresh install.
TEST_F(PlayTest, ASettingsFileThatCannotBeOpenedIsPlayedFromACopy) {
    const fs::path data = folder / "data";
    fs::create_directories(data);
    {
        engine::SqliteSettingsStore earlier(data / "settings.db");
        earlier.setInt("coinsCounter", 1000);
        earlier.setInt("Level", 3);
    }
    engine::SqliteSettingsStore held(data / "settings.db");
    play::RunOptions options;
    options.dataDir = data;
    options.level = 3;
    options.dumpState = folder / "state.json";
    std::ostringstream err;
    EXPECT_EQ(play::runPlay(options, transcript, err).result, "win") << err.str();
    EXPECT_THAT(transcript.str(),
                HasSubstr("in use by another open store; this run plays on a copy of it in memory "
                          "and stores no progress"));
    std::ifstream dump(*options.dumpState);
    EXPECT_EQ(nlohmann::json::parse(dump)["store"]["coinsCounter"], 1250);
    EXPECT_EQ(held.getInt("coinsCounter"), 1000);

    // Writes of the other run not yet in the file itself: no copy, which would show older
    // progress as the player's.
    held.setInt("coinsCounter", 2000);
    transcript.str("");
    options.level = 1;
    EXPECT_EQ(play::runPlay(options, transcript, err).result, "win") << err.str();
    EXPECT_THAT(transcript.str(), HasSubstr("this run keeps its settings in memory"));
}

// A disk that fills during play: the bot's win is still a win and the run ends as usual, the
// transcript warns once naming the file, the coins are paid, and the file gets them when the disk
// has room again (here: before the store closes). Before, the win's store write ended the run.
TEST_F(PlayTest, ALevelWonOnAFullDiskEndsNormallyAndKeepsTheCoins) {
    play::Session& played = open();
    const play::RunOptions options;
    play::openLevel(played, options);
    const fs::path file = folder / "data" / "settings.db";
    play::RunOutcome outcome;
    {
        // No room past what the write-ahead log holds now.
        const testing_support::FullDisk disk(fs::file_size(file.string() + "-wal"));
        outcome = play::botPlaysToTheResult(played, options);
    }
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.result, "win") << transcript.str();
    const std::string text = transcript.str();
    EXPECT_THAT(text, HasSubstr("warning: settings store \"" + file.string() + "\": cannot store"));
    EXPECT_THAT(text, HasSubstr("the game keeps its settings in memory"));
    EXPECT_EQ(text.find("the game keeps its settings in memory"),
              text.rfind("the game keeps its settings in memory"))
        << "one warning, not one per write";
    EXPECT_THAT(text, HasSubstr("coins: +250 (balance 250)"));
    EXPECT_EQ(played.app().require<engine::SettingsStore>().getInt("coinsCounter"), 250);
    session.reset();
    EXPECT_EQ(engine::SqliteSettingsStore(file).getInt("coinsCounter"), 250);
}

// A disk still full when the run ends: the transcript's last lines say how many settings the
// file never took (the store said it only when it closed, after the transcript, so it showed
// nowhere), once, before the summary.
TEST_F(PlayTest, SettingsAFullDiskNeverTookAreCountedInTheTranscript) {
    play::Session& played = open();
    const play::RunOptions options;
    play::openLevel(played, options);
    const fs::path file = folder / "data" / "settings.db";
    const testing_support::FullDisk disk(fs::file_size(file.string() + "-wal"));
    EXPECT_EQ(play::botPlaysToTheResult(played, options).result, "win") << transcript.str();
    session.reset();
    const std::string text = transcript.str();
    const std::string lost = "settings could not be kept";
    ASSERT_THAT(text, HasSubstr(lost));
    EXPECT_EQ(text.find(lost), text.rfind(lost)) << "said once";
    EXPECT_LT(text.find(lost), text.find("summary: win"));
}

}  // namespace
}  // namespace play_test
