/*
 * Hands out slot 0 either as assigned or as a private clone, which instance_ remembers and which
 * takes the place of the shared material in the slot.
 */
#include "engine/render/Renderer.h"

namespace engine {

std::shared_ptr<Material> Renderer::material() {
    if (materials.empty() || materials[0] == nullptr) {
        throw Error("Renderer on " + gameObject().path() + ": no material in slot 0");
    }
    // A material assigned after an earlier clone differs from instance_ and is cloned in turn; a
    // repeated call finds them equal and copies nothing.
    if (materials[0] != instance_) {
        instance_ = materials[0]->clone();
        materials[0] = instance_;
    }
    return instance_;
}

void Renderer::setMaterial(std::shared_ptr<Material> material) {
    if (materials.empty()) {
        materials.resize(1);
    }
    materials[0] = std::move(material);
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return materials.empty() ? nullptr : materials[0];
}

}  // namespace engine
