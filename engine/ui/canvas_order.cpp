/*
 * Picks the scene's shown canvases and puts them in drawing order; the pointers are borrowed from
 * the scene's objects.
 */
#include "engine/ui/canvas_order.h"

#include <algorithm>

namespace engine {

std::vector<const Canvas*> shownCanvasesInDrawOrder(const Scene& scene) {
    std::vector<const Canvas*> canvases;
    for (const auto& object : scene.objects()) {
        const auto* canvas = object->getComponent<Canvas>();
        if (canvas != nullptr && canvas->shown()) {
            canvases.push_back(canvas);
        }
    }
    // Stable, so ties keep scene order: sortingOrder 1, 0, 1 gives the second canvas, then the
    // first, then the third.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return canvases;
}

}  // namespace engine
