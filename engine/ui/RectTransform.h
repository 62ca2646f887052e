#pragma once

#include <glm/glm.hpp>

#include "engine/core/engine.h"

namespace engine {

// An axis-aligned rectangle in canvas units, from the bottom left.
struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};

    glm::vec2 max() const { return min + size; }
    glm::vec2 center() const { return min + size * 0.5f; }
    bool contains(const glm::vec2& point) const;
    bool operator==(const UiRect&) const = default;
};

// Where a UI object sits in its parent's rectangle: anchors as fractions of the parent (equal
// anchors pin a point, spread ones stretch), the pivot as a fraction of the object's own size,
// the offset of the pivot from the anchors and the size added to the anchored span.
class RectTransform : public Behaviour<RectTransform> {
public:
    static void describe(TypeBuilder<RectTransform>& type) {
        type.name("RectTransform")
            .field("anchorMin", &RectTransform::anchorMin)
            .field("anchorMax", &RectTransform::anchorMax)
            .field("pivot", &RectTransform::pivot)
            .field("anchoredPosition", &RectTransform::anchoredPosition)
            .field("sizeDelta", &RectTransform::sizeDelta);
    }

    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};

    // This rectangle placed in `parent`.
    UiRect rectIn(const UiRect& parent) const;
    // The rectangle of `object` on its canvas: the canvas's reference area, narrowed by every
    // RectTransform from the canvas down to the object (objects without one take their
    // parent's rectangle). The whole reference area when the object is not on a canvas.
    static UiRect canvasRect(const GameObject& object);
};

}  // namespace engine
