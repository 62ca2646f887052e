#pragma once

#include "engine/core/engine.h"

namespace engine {

// A UI layer. The component's enabled flag shows or hides everything drawn on it; headless it
// only holds that state. Rectangles below it are laid out in `referenceResolution` units (a
// landscape phone screen by default) and scaled to the window by whoever draws them.
class Canvas : public Behaviour<Canvas> {
public:
    static void describe(TypeBuilder<Canvas>& type) {
        type.name("Canvas")
            .field("sortingOrder", &Canvas::sortingOrder)
            .field("referenceResolution", &Canvas::referenceResolution);
    }

    bool shown() const { return isActiveAndEnabled(); }

    static constexpr glm::vec2 defaultResolution{1280.0f, 720.0f};

    int sortingOrder = 0;
    glm::vec2 referenceResolution = defaultResolution;
};

}  // namespace engine
