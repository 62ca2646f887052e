#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/app.h"

namespace play {

// The data folder's settings store (settings.db) and leaderboard (leaderboard.db), opened so that
// the game always starts, as a phone game must. Each adds one warning, for the log, per thing
// that was not as expected:
// - a row of the store that cannot be read reads as not set; the rest of the store is kept;
// - a file that is not a database, or a damaged one, is set aside as NAME.unreadable (kept, not
//   rewritten) and a fresh one takes its name, with every setting that could still be read;
// - a file that cannot be used otherwise (read-only, held by another run, a newer format, an
//   unwritable folder) is left alone and the run keeps its settings or scores in memory,
//   starting from what the settings file holds when it can be read.
// The settings store warns through the app's log when the file refuses a write during play (the
// game goes on with the value in memory) and when the file has caught up.
void installSettings(engine::App& app, const std::filesystem::path& folder,
                     std::vector<std::string>& warnings);
// Needs the device's services (the platform SDKs) installed.
void installLeaderboard(engine::App& app, const std::filesystem::path& folder,
                        std::vector<std::string>& warnings);

}  // namespace play
