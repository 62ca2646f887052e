#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"

namespace engine {

// Surface look shared by renderers: tint colour, texture offsets, shader keywords and the glow
// that shows while the "_EMISSION" keyword is on.
class Material : public Asset {
public:
    static void describe(TypeBuilder<Material>& type) {
        type.name("Material")
            .field("color", &Material::color)
            .field("mainTextureOffset", &Material::mainTextureOffset)
            .field("emissionColor", &Material::emissionColor)
            .field("keywords", &Material::keywords);
    }

    void enableKeyword(std::string_view keyword);
    void disableKeyword(std::string_view keyword);
    bool isKeywordEnabled(std::string_view keyword) const;
    // The offset of a texture property; "_MainTex" is the main texture (mainTextureOffset).
    void setTextureOffset(std::string_view property, const glm::vec2& offset);
    glm::vec2 textureOffset(std::string_view property) const;
    // The glow drawn now: emissionColor while "_EMISSION" is on, else black.
    Color emissionNow() const;

    // A copy named "<name> (Instance)", for a renderer's own material.
    std::shared_ptr<Material> clone() const;

    Color color;
    glm::vec2 mainTextureOffset{0.0f};
    Color emissionColor{0.0f, 0.0f, 0.0f, 1.0f};
    // Enabled keywords, each at most once.
    std::vector<std::string> keywords;

private:
    std::map<std::string, glm::vec2, std::less<>> otherOffsets_;
};

}  // namespace engine
