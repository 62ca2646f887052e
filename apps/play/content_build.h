#pragma once

#include <cstddef>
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

// Registers every scene of the build with the App's scene manager. Each scene file is read and
// checked when it is first loaded (a broken one fails there, naming itself), so a start pays
// only for the scenes it opens.
void registerBuild(engine::App& app, const std::filesystem::path& contentDir);

// Reads and checks every scene file of the build now, with the runner's requirements, and gives
// how many there are: an Error names the first broken file. What CI runs on the content.
size_t checkBuild(const engine::TypeRegistry& types, const std::filesystem::path& contentDir);

}  // namespace play
