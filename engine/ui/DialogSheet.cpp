#include "engine/ui/DialogSheet.h"

#include "engine/ui/Canvas.h"

namespace engine {
namespace {

// A UI object shows when the nearest canvas at or above it does.
bool onShownCanvas(const GameObject& object) {
    for (const GameObject* at = &object; at != nullptr; at = at->parent()) {
        if (const auto* canvas = at->getComponent<Canvas>()) {
            return canvas->shown();
        }
    }
    return false;
}

}  // namespace

bool DialogSheet::anyShown(const Scene& scene, const GameObject* own) {
    for (const DialogSheet* sheet : scene.findObjectsOfType<DialogSheet>()) {
        const GameObject& object = sheet->gameObject();
        const bool ours = own != nullptr && (&object == own || object.isDescendantOf(*own));
        if (!ours && onShownCanvas(object)) {
            return true;
        }
    }
    return false;
}

}  // namespace engine
