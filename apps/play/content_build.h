#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/app.h"

namespace play {

// One screen of the build: its index, name and scene file.
struct BuildEntry {
    int index = -1;
    std::string name;
    std::filesystem::path file;
};

// The scenes listed in `content/build.json`:
//   {"scenes": [{"index": 0, "name": "mainMenu", "file": "scenes/main_menu.json"}, ...]}
// An Error names the file for a broken list (a missing field, a repeated index).
std::vector<BuildEntry> readBuildList(const std::filesystem::path& contentDir);

// Objects the runner needs in a scene beyond what its file requires, by build index: the
// gameplay scene must place the player, play the music and hold the kick-off point.
std::map<int, std::vector<std::string>> runnerRequirements();

// Reads and checks every scene of the build now (a broken file fails here, naming itself) and
// registers them with the App's scene manager.
void registerBuild(engine::App& app, const std::filesystem::path& contentDir);

}  // namespace play
