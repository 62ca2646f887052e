/*
 * Checks the content files as plain JSON against the game's type registry, without starting the
 * app or loading a scene. readContent() parses the .json files below the content folder and hands
 * each to walk(), which recurses through the nodes and adds to one shared ContentUse. The first
 * test wants no unbound buttons in that result. The second compares the placed types with the
 * names from registeredComponents() and with the list of accepted exceptions.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "apps/play/game_types.h"
#include "engine/core/types.h"

namespace play_test {
namespace {

namespace fs = std::filesystem;

// Component types the game registers that no content file places yet, each with its reason.
// Shrink it as scenes place them; a type placed by a scene must leave the list (checked below).
const std::map<std::string, std::string> unusedOnPurpose = {
    {"Highlighter", "placed by its own module's scenes (presentation)"},
    {"assignRotation", "placed by its own module's scenes (presentation)"},
    {"collideParticles", "placed by its own module's scenes (presentation)"},
    {"createGizmo", "placed by its own module's scenes (presentation)"},
    {"makeChild", "placed by its own module's scenes (presentation)"},
    {"rotRollerTyres", "placed by its own module's scenes (presentation)"},
    {"finalPoint", "the route end of mission levels; no such level is in the build yet"},
    {"ballControlScript", "the rolling-ball mission player; no such level is in the build yet"},
    {"myBallScript", "the rolling-ball mission player; no such level is in the build yet"},
    {"swipeUpTutorial", "the rolling-ball mission player; no such level is in the build yet"},
    {"realeaseBall", "the ball thrower of the mission levels; none is in the build yet"},
};

// The types form a set, so a type placed many times counts once; the buttons are a list with one
// entry per unbound component.
struct ContentUse {
    std::set<std::string> types;
    // "file: object path" of every Button without a binding.
    std::vector<std::string> unboundButtons;
};

// A binding counts only if "onClick" holds a non-empty "bindings" array. Each key is tested before
// it is read, because indexing a const JSON object with a missing key is not allowed.
bool hasBinding(const nlohmann::json& component) {
    const nlohmann::json* fields = component.contains("fields") ? &component["fields"] : nullptr;
    if (fields == nullptr || !fields->contains("onClick")) {
        return false;
    }
    const nlohmann::json& click = (*fields)["onClick"];
    return click.contains("bindings") && click["bindings"].is_array() && !click["bindings"].empty();
}

// Every object of a file (scene, template, prefab, library): its components and children, and
// the objects of templates declared inline.
void walk(const nlohmann::json& node, const std::string& path, const std::string& file,
          ContentUse& use) {
    // An array adds nothing to the path: its elements are walked as if they stood directly under
    // the parent.
    if (node.is_array()) {
        for (const nlohmann::json& element : node) {
            walk(element, path, file, use);
        }
        return;
    }
    // Strings, numbers and other plain values end the recursion.
    if (!node.is_object()) {
        return;
    }
    // A node named "playBox" under the path "Canvas" becomes "Canvas/playBox"; at the top level
    // there is no leading slash, and a node without a name keeps its parent's path.
    const std::string here =
        node.contains("name") && node["name"].is_string()
            ? (path.empty() ? "" : path + "/") + node["name"].get<std::string>()
            : path;
    if (node.contains("components") && node["components"].is_array()) {
        for (const nlohmann::json& component : node["components"]) {
            // Entries without a type are passed over, but a type that is not a string makes the
            // conversion below throw.
            if (!component.is_object() || !component.contains("type")) {
                continue;
            }
            const std::string type = component["type"].get<std::string>();
            use.types.insert(type);
            if (type == "Button" && !hasBinding(component)) {
                use.unboundButtons.push_back(file + ": " + here);
            }
        }
    }
    for (const auto& [key, value] : node.items()) {
        // Component data is not searched for further objects. Below "children" and "objects" the
        // path includes this node's name; under other keys it does not, so an object "b" held
        // there by a top-level "Canvas" is reported as "b", not "Canvas/b".
        if (key != "components") {
            walk(value, key == "children" || key == "objects" ? here : path, file, use);
        }
    }
}

// Reads the folder afresh on each call. Malformed JSON makes the parse throw, which fails the
// calling test.
ContentUse readContent() {
    ContentUse use;
    for (const auto& entry : fs::recursive_directory_iterator(CARCOMBAT_CONTENT_DIR)) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        std::ifstream in(entry.path());
        const std::string file = fs::relative(entry.path(), CARCOMBAT_CONTENT_DIR).string();
        walk(nlohmann::json::parse(in), "", file, use);
    }
    return use;
}

// Registers the game's types in a registry of its own and keeps those that have a create function.
// The names are copied into the set, so they remain valid once the registry is gone.
std::set<std::string> registeredComponents() {
    engine::TypeRegistry types;
    play::registerAllTypes(types);
    std::set<std::string> names;
    for (const engine::TypeInfo* type : types.all()) {
        if (type->create) {
            names.insert(type->name);
        }
    }
    return names;
}

// A button the player can press but that does nothing is a fault no unit test sees.
TEST(ContentCheck, EveryButtonOfEveryContentFileIsBound) {
    EXPECT_THAT(readContent().unboundButtons, ::testing::IsEmpty());
}

// A component nobody places never runs in the game.
TEST(ContentCheck, EveryRegisteredComponentIsPlacedOrListedAsUnusedOnPurpose) {
    const ContentUse use = readContent();
    std::vector<std::string> unplaced;
    std::vector<std::string> listedButPlaced;
    for (const std::string& type : registeredComponents()) {
        // Exactly one of the two should hold. With neither, the type is unplaced; with both, its
        // exception is out of date, as when a scene starts to place "Highlighter".
        const bool placed = use.types.count(type) != 0;
        const bool listed = unusedOnPurpose.count(type) != 0;
        if (!placed && !listed) {
            unplaced.push_back(type);
        }
        if (placed && listed) {
            listedButPlaced.push_back(type);
        }
    }
    // Names are gathered first so that one failure shows all the offenders at once.
    EXPECT_THAT(unplaced, ::testing::IsEmpty()) << "place them in a scene or list them, with why";
    EXPECT_THAT(listedButPlaced, ::testing::IsEmpty()) << "placed now: take them off the list";
}

}  // namespace
}  // namespace play_test
