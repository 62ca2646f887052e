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

std::shared_ptr<Material> Material::clone() const {
    auto copy = std::make_shared<Material>(*this);
    copy->setName(name() + " (Instance)");
    return copy;
}

}  // namespace engine
