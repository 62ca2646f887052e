/*
 * Reads the build list in the content folder and hands its scenes to the engine, either to be
 * loaded on demand or all at once. registerBuild() and checkBuild() both go through
 * readBuildList() and loadOptionsFor(), so a scene checked ahead of time meets the same
 * requirements as one loaded in play. The whole list is read before the first scene is registered
 * or loaded, so a broken list stops either call with nothing half done.
 */
#include "apps/play/content_build.h"

#include <set>
#include <utility>

#include "engine/io/json_file.h"
#include "engine/io/scene_file.h"

namespace play {
namespace {

constexpr int gameplayScene = 6;
constexpr int maxBuildIndex = 999;

// Turns both a missing key and a JSON type mismatch into an engine::Error that names the file and
// the key, so callers need not know the JSON library's exceptions.
template <class T>
T required(const nlohmann::json& entry, const char* key, const std::string& where) {
    auto found = entry.find(key);
    if (found == entry.end()) {
        throw engine::Error(where + ": a scene entry needs \"" + key + "\"");
    }
    try {
        return found->get<T>();
    } catch (const nlohmann::json::exception&) {
        throw engine::Error(where + ": \"" + key + "\" has the wrong type");
    }
}

// A build index: a whole number in 0..maxBuildIndex (a wrapped or fractional one would load
// another scene than the one listed).
int buildIndex(const nlohmann::json& entry, const std::string& where) {
    const auto found = entry.find("index");
    if (found == entry.end()) {
        throw engine::Error(where + ": a scene entry needs \"index\"");
    }
    // A fraction is a float to the JSON library, so even 3.0 is refused, and -1 fails the sign
    // test. The range test below reads the value as unsigned only when this holds, so a negative
    // number cannot wrap into range.
    const bool whole =
        found->is_number_unsigned() || (found->is_number_integer() && found->get<int64_t>() >= 0);
    if (!whole || found->get<uint64_t>() > static_cast<uint64_t>(maxBuildIndex)) {
        std::string value = found->dump();
        // The refused value may be any JSON, even a long array, so the message quotes at most 40
        // bytes of it.
        if (value.size() > 40) {
            value = value.substr(0, 40) + "...";
        }
        throw engine::Error(where + ": build index " + value + " is not a whole number in 0.." +
                            std::to_string(maxBuildIndex));
    }
    return found->get<int>();
}

}  // namespace

std::vector<BuildEntry> readBuildList(const std::filesystem::path& contentDir) {
    const std::filesystem::path path = contentDir / "build.json";
    const nlohmann::json list = engine::io::readJsonFile(path);
    const std::string where = path.string();
    // On a value that is not an object, find() gives end() and does not throw, so it may run ahead
    // of the is_object() test.
    auto scenes = list.find("scenes");
    if (!list.is_object() || scenes == list.end() || !scenes->is_array()) {
        throw engine::Error(where + ": expected {\"scenes\": [...]}");
    }
    std::vector<BuildEntry> entries;
    std::set<int> seen;
    for (const nlohmann::json& entry : *scenes) {
        BuildEntry made;
        if (!entry.is_object()) {
            throw engine::Error(where + ": a scene entry must be an object");
        }
        made.index = buildIndex(entry, where);
        made.name = required<std::string>(entry, "name", where);
        made.file = contentDir / required<std::string>(entry, "file", where);
        // insert() reports false when the index is already there. Scenes are registered under this
        // number, so two entries cannot share one.
        if (!seen.insert(made.index).second) {
            throw engine::Error(where + ": build index " + std::to_string(made.index) +
                                " is listed twice");
        }
        entries.push_back(std::move(made));
    }
    return entries;
}

std::map<int, std::vector<std::string>> runnerRequirements() {
    return {{gameplayScene, {"playerPos", "bgSound", "ballPos"}}};
}

namespace {

engine::io::LoadOptions loadOptionsFor(const BuildEntry& entry) {
    const auto requirements = runnerRequirements();
    engine::io::LoadOptions options;
    auto extra = requirements.find(entry.index);
    // A scene without an entry in runnerRequirements() keeps the default options.
    if (extra != requirements.end()) {
        options.requiredObjects = extra->second;
    }
    return options;
}

}  // namespace

void registerBuild(engine::App& app, const std::filesystem::path& contentDir) {
    for (const BuildEntry& entry : readBuildList(contentDir)) {
        engine::io::SceneFileOnFirstLoad file =
            engine::io::sceneFileOnFirstLoad(entry.file, app.types(), loadOptionsFor(entry));
        app.scenes().add(entry.index, entry.name, std::move(file.build), std::move(file.prepare));
    }
}

size_t checkBuild(const engine::TypeRegistry& types, const std::filesystem::path& contentDir) {
    const std::vector<BuildEntry> build = readBuildList(contentDir);
    for (const BuildEntry& entry : build) {
        // The loaded scene is dropped: the call is made for the Error it throws. The first one
        // ends the loop, so a count is returned only when every file has loaded.
        engine::io::SceneFile::load(entry.file, types, loadOptionsFor(entry));
    }
    return build.size();
}

}  // namespace play
