#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"

namespace engine {

// Surface look shared by renderers: tint colour, main texture offset and shader keywords.
class Material : public Asset {
public:
    static void describe(TypeBuilder<Material>& type) {
        type.name("Material")
            .field("color", &Material::color)
            .field("mainTextureOffset", &Material::mainTextureOffset)
            .field("keywords", &Material::keywords);
    }

    void enableKeyword(std::string_view keyword);
    void disableKeyword(std::string_view keyword);
    bool isKeywordEnabled(std::string_view keyword) const;

    // A copy named "<name> (Instance)", for a renderer's own material.
    std::shared_ptr<Material> clone() const;

    Color color;
    glm::vec2 mainTextureOffset{0.0f};
    // Enabled keywords, each at most once.
    std::vector<std::string> keywords;
};

}  // namespace engine
