#pragma once

#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/Material.h"

namespace engine {

// Draws its object (mesh or skinned mesh) with a list of material slots. The component's
// enabled flag is its visibility. `materials` holds the slots as assigned (shared assets);
// `material()` gives this renderer its own copy of slot 0, so changing it leaves every other
// user of the shared material alone.
class Renderer : public Behaviour<Renderer> {
public:
    static void describe(TypeBuilder<Renderer>& type) {
        type.name("Renderer").field("materials", &Renderer::materials);
    }

    // Slot 0 as this renderer's own instance, copied on first use. An Error naming the object
    // when the renderer has no material slot.
    std::shared_ptr<Material> material();
    // Puts `material` in slot 0 as assigned (made when the list is empty).
    void setMaterial(std::shared_ptr<Material> material);
    // Slot 0 as assigned, or null.
    std::shared_ptr<Material> sharedMaterial() const;
    void setSharedMaterial(std::shared_ptr<Material> material) { setMaterial(std::move(material)); }
    bool visible() const { return isActiveAndEnabled(); }

    std::vector<std::shared_ptr<Material>> materials;

private:
    std::shared_ptr<Material> instance_;
};

}  // namespace engine
