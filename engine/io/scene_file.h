#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/io/json_file.h"

namespace engine::io {

struct LoadOptions {
    JsonLimits limits;
    // Objects that must exist, active, once the scene is built (names, or paths from a root);
    // added to the file's own "requires" list.
    std::vector<std::string> requiredObjects;
};

struct ScenePlan;

// A scene file read and checked against the type registry: every object, component, field
// value, reference, asset and template in it (and in the files it includes) is known to be
// valid, so building it cannot fail on content. Immutable; build it as often as wanted: each
// build makes fresh objects and fresh assets.
//
// File format (JSON):
//   {
//     "include":   ["library.json"],            assets and templates of other files
//     "requires":  ["playerPos", "bgSound"],     objects that must exist and be active
//     "assets":    {"ice": {"type": "Material", "fields": {"color": [0.8, 0.9, 1, 1]}}},
//     "templates": {"wreck": {object without "name"}, "car": {"file": "templates/car.json"}},
//     "objects":   [object, {"include": "prefab.json", ...overrides}]
//   }
// An object: {"name", "tag", "active", "transform": {"position": [x,y,z], "rotation": euler
// degrees [x,y,z] or quaternion [x,y,z,w], "scale": [x,y,z]}, "components": [{"type",
// "enabled", "fields": {...}}], "children": [objects]}. Field values by kind: bool, integer,
// number, string, [x,y], [x,y,z], quaternion like a rotation, colour [r,g,b] or [r,g,b,a], enum
// as its number, {"object": PATH}, {"object": PATH, "component": "Type"} (the type defaults to
// the field's), an asset or template name, a record as an object of its fields, a list as an
// array; null leaves a reference empty. PATH starts with a root name of the file's scene (or
// with the template's name inside a template) or is relative to the component's own object
// ("." itself, "./child", "../sibling"). Every step must name exactly one child.
// A prefab include inserts the prefab's objects; overrides (name, tag, active, transform) need
// a single-object prefab. Relative file names resolve from the including file's folder.
class SceneFile {
public:
    // Reads and checks the file; an engine::Error names the file, the object path, the field
    // and what was expected.
    static std::shared_ptr<const SceneFile> load(const std::filesystem::path& path,
                                                 const TypeRegistry& types,
                                                 const LoadOptions& options = {});
    // The same for text held in memory, named `source` in messages; includes resolve from
    // `folder`.
    static std::shared_ptr<const SceneFile> parse(std::string_view text, std::string_view source,
                                                  const TypeRegistry& types,
                                                  const LoadOptions& options = {},
                                                  const std::filesystem::path& folder = ".");

    explicit SceneFile(std::shared_ptr<const ScenePlan> plan);

    // Makes the file's objects in `scene` (their components wake together afterwards).
    void build(Scene& scene) const;
    // The named template, made fresh (its assets too); null when the file has none of that name.
    std::shared_ptr<ObjectTemplate> makeTemplate(std::string_view name) const;

    const std::string& source() const;
    size_t objectCount() const;

private:
    std::shared_ptr<const ScenePlan> plan_;
};

// Loads the file and builds it into `scene`, with the scene's App type registry.
void loadSceneFile(const std::filesystem::path& path, Scene& scene,
                   const LoadOptions& options = {});

// A SceneManager scene for the file, read and checked when it is first loaded (a start-up pays
// only for the scenes it opens) and kept for the loads after: `prepare` reads and checks it, so
// a broken file throws its Error before the live scene is cleared, and again at the next try.
// `types` must outlive both.
struct SceneFileOnFirstLoad {
    SceneManager::Preparer prepare;
    SceneManager::Builder build;
};
SceneFileOnFirstLoad sceneFileOnFirstLoad(const std::filesystem::path& path,
                                          const TypeRegistry& types,
                                          const LoadOptions& options = {});

// A template file (one object in "objects"), made into a template named after its object.
std::shared_ptr<ObjectTemplate> loadTemplateFile(const std::filesystem::path& path,
                                                 const TypeRegistry& types,
                                                 const LoadOptions& options = {});

}  // namespace engine::io
