#pragma once

// Reads scene files and checks them into a ScenePlan. Internal to engine/io.

#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/io/scene_file.h"
#include "engine/io/scene_plan.h"
#include "engine/io/values.h"

namespace engine::io {

std::shared_ptr<ScenePlan> planSceneFile(const std::filesystem::path& path,
                                         const TypeRegistry& types, const LoadOptions& options);
std::shared_ptr<ScenePlan> planSceneText(std::string_view text, std::string_view source,
                                         const std::filesystem::path& folder,
                                         const TypeRegistry& types, const LoadOptions& options);
// A plan with no scene objects and one template made from the file's single object; the
// template is named after that object. `name` receives it.
std::shared_ptr<ScenePlan> planTemplateFile(const std::filesystem::path& path,
                                            const TypeRegistry& types, const LoadOptions& options,
                                            std::string& name);

}  // namespace engine::io
