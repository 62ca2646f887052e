/*
 * Implements a material's keyword switches, texture offsets and cloning. Keywords sit in a plain
 * vector that is searched linearly; the main texture's offset lives in its own field, and those of
 * other properties go into a map.
 */
#include "engine/render/Material.h"

#include <algorithm>

namespace engine {

void Material::enableKeyword(std::string_view keyword) {
    if (!isKeywordEnabled(keyword)) {
        keywords.emplace_back(keyword);
    }
}

void Material::disableKeyword(std::string_view keyword) {
    std::erase(keywords, keyword);
}

bool Material::isKeywordEnabled(std::string_view keyword) const {
    return std::find(keywords.begin(), keywords.end(), keyword) != keywords.end();
}

namespace {
constexpr std::string_view mainTexture = "_MainTex";
}  // namespace

void Material::setTextureOffset(std::string_view property, const glm::vec2& offset) {
    if (property == mainTexture) {
        mainTextureOffset = offset;
        return;
    }
    otherOffsets_.insert_or_assign(std::string(property), offset);
}

glm::vec2 Material::textureOffset(std::string_view property) const {
    if (property == mainTexture) {
        return mainTextureOffset;
    }
    // A property whose offset was never set reads as zero, and looking it up adds no entry.
    auto found = otherOffsets_.find(property);
    return found != otherOffsets_.end() ? found->second : glm::vec2(0.0f);
}

Color Material::emissionNow() const {
    return isKeywordEnabled("_EMISSION") ? emissionColor : Color{0.0f, 0.0f, 0.0f, 1.0f};
}

std::shared_ptr<Material> Material::clone() const {
    // Copies the keywords and the other offsets too, so later changes to the copy leave this
    // material alone.
    auto copy = std::make_shared<Material>(*this);
    copy->setName(name() + " (Instance)");
    return copy;
}

}  // namespace engine
