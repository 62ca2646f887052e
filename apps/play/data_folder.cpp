/*
 * Opens the two database files of a data folder by steps that fall back when one fails, and puts
 * the result into the app. Settings try the file, then a fresh file once an unreadable one is set
 * aside, then a copy in memory, then an empty store in memory. The leaderboard has the first two
 * steps and otherwise leaves the platform's scores as they are. Each failed try leaves its text in
 * `failure`, which the next warning uses as its reason.
 */
#include "apps/play/data_folder.h"

#include <memory>
#include <optional>
#include <variant>

#include "engine/sdk/platform.h"
#include "engine/store/database_files.h"
#include "engine/store/memory_settings_store.h"
#include "engine/store/sqlite_settings_store.h"

namespace play {
namespace {

// Sets an unreadable file aside; the warning says where it went, or why it could not be moved.
bool setAside(const std::filesystem::path& file, const std::string& why,
              std::vector<std::string>& warnings) {
    try {
        const std::filesystem::path kept = engine::setAsideUnreadable(file);
        warnings.push_back(why + "; the file is kept as \"" + kept.string() +
                           "\" and a fresh one is started");
        return true;
    } catch (const std::filesystem::filesystem_error& error) {
        warnings.push_back(why + "; it could not be set aside: " + error.what());
        return false;
    }
}

// Gives nothing on a StoreError and leaves its text in `failure`; other exceptions pass through.
// Success does not clear `failure`, so the result and not the text tells whether it worked.
std::optional<std::unique_ptr<engine::SettingsStore>> trySettings(
    const std::filesystem::path& file, engine::Log& log, std::vector<std::string>& warnings,
    std::string& failure) {
    try {
        // The log outlives the store: the store is one of the app's services.
        auto store = std::make_unique<engine::SqliteSettingsStore>(
            file, [&log](const std::string& line) { log.warning(line); });
        for (const std::string& row : store->unreadableRows()) {
            warnings.push_back("settings store \"" + file.string() + "\": " + row +
                               ": it reads as not set");
        }
        return store;
    } catch (const engine::StoreError& error) {
        failure = error.what();
        return std::nullopt;
    }
}

void carryOver(const engine::MemorySettingsStore& readable, engine::SettingsStore& store,
               const std::filesystem::path& file, std::vector<std::string>& warnings) {
    const auto entries = readable.entries();
    // All the settings are written inside one transaction, not one for each key.
    store.transaction([&] {
        for (const auto& [key, value] : entries) {
            // An entry that is not an int is taken to be a float, and std::get throws if it is
            // neither, so a further value type would need its own branch here.
            if (const int* integer = std::get_if<int>(&value)) {
                store.setInt(key, *integer);
            } else {
                store.setFloat(key, std::get<float>(value));
            }
        }
    });
    warnings.push_back("settings store \"" + file.string() +
                       "\": " + std::to_string(entries.size()) +
                       " settings read from the damaged file are carried over");
}

// Every path that returns gives a store, so installSettings() needs no null check. The steps run
// from the one that keeps most of the player's data to the one that keeps least.
std::unique_ptr<engine::SettingsStore> openSettings(const std::filesystem::path& file,
                                                    engine::Log& log,
                                                    std::vector<std::string>& warnings) {
    std::string failure;
    if (auto store = trySettings(file, log, warnings, failure)) {
        return std::move(*store);
    }
    // Only a file found unreadable as a database is moved. One that failed for another reason,
    // such as a lock, stays in place and the steps in memory take over.
    if (engine::isUnreadableDatabase(file)) {
        // Damage the settings table never meets (a free page, say) leaves every setting readable:
        // those are carried into the fresh file, so the player keeps them.
        const std::optional<engine::MemorySettingsStore> readable = engine::readSettingsCopy(file);
        // The copy above has to be taken first, because this moves the file away and a fresh one
        // then takes its name. `failure` still holds the error of the first try, which the warning
        // gives as the reason.
        if (setAside(file, failure, warnings)) {
            if (auto store = trySettings(file, log, warnings, failure)) {
                if (readable) {
                    // The first star opens the optional, the second the unique_ptr. The carry-over
                    // is skipped when no copy could be read, and the fresh store then starts
                    // empty.
                    carryOver(*readable, **store, file, warnings);
                }
                return std::move(*store);
            }
        }
    }
    // The player's progress still shows; only this run's changes are not kept.
    if (std::optional<engine::MemorySettingsStore> copy = engine::readSettingsCopy(file)) {
        warnings.push_back(failure +
                           "; this run plays on a copy of it in memory and stores no progress");
        return std::make_unique<engine::MemorySettingsStore>(std::move(*copy));
    }
    warnings.push_back(failure + "; this run keeps its settings in memory and stores no progress");
    return std::make_unique<engine::MemorySettingsStore>();
}

// Turns the exception into false and a text, which lets openLeaderboard() chain its tries in one
// condition.
bool tryLeaderboard(engine::sdk::Platform& platform, const std::filesystem::path& file,
                    std::string& failure) {
    try {
        platform.useGamesServicesDatabase(file.string());
        return true;
    } catch (const std::runtime_error& error) {
        failure = error.what();
        return false;
    }
}

void openLeaderboard(engine::sdk::Platform& platform, const std::filesystem::path& file,
                     std::vector<std::string>& warnings) {
    std::string failure;
    // Each part runs only if the one before allows it: the file is moved only after a failed try
    // on an unreadable database, and tried again only if the move worked. A locked file stops at
    // the second part, so the warning below carries the error of the first try.
    if (tryLeaderboard(platform, file, failure) ||
        (engine::isUnreadableDatabase(file) && setAside(file, failure, warnings) &&
         tryLeaderboard(platform, file, failure))) {
        return;
    }
    warnings.push_back(failure + "; this run keeps its scores in memory");
}

}  // namespace

void installSettings(engine::App& app, const std::filesystem::path& folder,
                     std::vector<std::string>& warnings) {
    app.installService<engine::SettingsStore>(
        openSettings(folder / "settings.db", app.log(), warnings));
}

void installLeaderboard(engine::App& app, const std::filesystem::path& folder,
                        std::vector<std::string>& warnings) {
    openLeaderboard(app.require<engine::sdk::Platform>(), folder / "leaderboard.db", warnings);
}

}  // namespace play
