/*
 * Computes UI rectangles from anchors, pivots and offsets, starting at the canvas and narrowing
 * parent by parent.
 */
#include "engine/ui/RectTransform.h"

#include <vector>

#include "engine/ui/Canvas.h"

namespace engine {

bool UiRect::contains(const glm::vec2& point) const {
    const glm::vec2 top = max();
    return point.x >= min.x && point.y >= min.y && point.x <= top.x && point.y <= top.y;
}

UiRect RectTransform::rectIn(const UiRect& parent) const {
    const glm::vec2 low = parent.min + parent.size * anchorMin;
    const glm::vec2 high = parent.min + parent.size * anchorMax;
    UiRect rect;
    rect.size = high - low + sizeDelta;
    // In a 1280 x 720 parent at the origin, the default values put the pivot at (640, 360) and
    // `min` at (590, 310).
    const glm::vec2 pivotAt = low + (high - low) * pivot + anchoredPosition;
    rect.min = pivotAt - rect.size * pivot;
    return rect;
}

UiRect RectTransform::canvasRect(const GameObject& object) {
    std::vector<const GameObject*> chain;
    const Canvas* canvas = nullptr;
    for (const GameObject* at = &object; at != nullptr; at = at->parent()) {
        if ((canvas = at->getComponent<Canvas>()) != nullptr) {
            // Stops before the canvas's own object joins the chain, so a RectTransform on it is
            // not applied.
            break;
        }
        chain.push_back(at);
    }
    UiRect rect{glm::vec2(0.0f),
                canvas != nullptr ? canvas->referenceResolution : Canvas::defaultResolution};
    // The chain was gathered from the object upwards, so it is walked backwards to place each
    // parent before its child.
    for (auto at = chain.rbegin(); at != chain.rend(); ++at) {
        if (const auto* own = (*at)->getComponent<RectTransform>()) {
            rect = own->rectIn(rect);
        }
    }
    return rect;
}

}  // namespace engine
