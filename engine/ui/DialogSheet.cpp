#include "engine/ui/DialogSheet.h"

#include "engine/ui/Canvas.h"

namespace engine {

bool DialogSheet::anyShown(const Scene& scene, const GameObject* own) {
    for (const DialogSheet* sheet : scene.findObjectsOfType<DialogSheet>()) {
        const GameObject& object = sheet->gameObject();
        const bool ours = own != nullptr && (&object == own || object.isDescendantOf(*own));
        // A UI object shows when the nearest canvas at or above it does.
        const Canvas* canvas = object.getComponentInParent<Canvas>();
        if (!ours && canvas != nullptr && canvas->shown()) {
            return true;
        }
    }
    return false;
}

}  // namespace engine
