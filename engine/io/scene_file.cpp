/*
 * Wraps an immutable, shared plan and offers the ways to use it. Loading only plans; assets and
 * objects come into being in build and makeTemplate, which call makeAssets anew each time, so two
 * builds share the plan but no assets. The free functions below combine these steps for one-off,
 * deferred and template loading.
 */
#include "engine/io/scene_file.h"

#include "engine/io/scene_planner.h"

namespace engine::io {

std::shared_ptr<const SceneFile> SceneFile::load(const std::filesystem::path& path,
                                                 const TypeRegistry& types,
                                                 const LoadOptions& options) {
    return std::make_shared<const SceneFile>(planSceneFile(path, types, options));
}

std::shared_ptr<const SceneFile> SceneFile::parse(std::string_view text, std::string_view source,
                                                  const TypeRegistry& types,
                                                  const LoadOptions& options,
                                                  const std::filesystem::path& folder) {
    return std::make_shared<const SceneFile>(planSceneText(text, source, folder, types, options));
}

// `plan` must not be null, as the methods follow it unchecked.
SceneFile::SceneFile(std::shared_ptr<const ScenePlan> plan) : plan_(std::move(plan)) {}

void SceneFile::build(Scene& scene) const {
    const std::vector<std::shared_ptr<Asset>> assets = makeAssets(plan_);
    scene.buildInBatch([&] { buildUnit(plan_->scene, scene, nullptr, assets); });
}

std::shared_ptr<ObjectTemplate> SceneFile::makeTemplate(std::string_view name) const {
    for (size_t index = 0; index < plan_->assets.size(); ++index) {
        const AssetPlan& asset = plan_->assets[index];
        if (asset.templateUnit >= 0 && asset.name == name) {
            // Makes the whole asset table and keeps one entry; the template itself holds on to the
            // assets it depends on. The index is valid in both lists because makeAssets keeps plan
            // order.
            return std::static_pointer_cast<ObjectTemplate>(makeAssets(plan_)[index]);
        }
    }
    return nullptr;
}

const std::string& SceneFile::source() const {
    return plan_->source;
}

// Counts the scene's own nodes, not those inside templates.
size_t SceneFile::objectCount() const {
    return plan_->scene.nodes.size();
}

void loadSceneFile(const std::filesystem::path& path, Scene& scene, const LoadOptions& options) {
    SceneFile::load(path, scene.app().types(), options)->build(scene);
}

SceneFileOnFirstLoad sceneFileOnFirstLoad(const std::filesystem::path& path,
                                          const TypeRegistry& types, const LoadOptions& options) {
    // A shared cell holding the file: both lambdas and their copies see one result. If load
    // throws, the cell stays null, so the next call tries again.
    auto file = std::make_shared<std::shared_ptr<const SceneFile>>();
    auto prepare = [file, path, &types, options] {
        if (!*file) {
            *file = SceneFile::load(path, types, options);
        }
    };
    auto build = [file, prepare](Scene& scene) {
        prepare();
        (*file)->build(scene);
    };
    return {prepare, build};
}

std::shared_ptr<ObjectTemplate> loadTemplateFile(const std::filesystem::path& path,
                                                 const TypeRegistry& types,
                                                 const LoadOptions& options) {
    std::string name;
    // `file` may go away on return, since the template's state shares ownership of the plan.
    const SceneFile file(planTemplateFile(path, types, options, name));
    return file.makeTemplate(name);
}

}  // namespace engine::io
