#pragma once

#include "engine/core/engine.h"

namespace engine {

// A UI layer. The component's enabled flag shows or hides everything drawn on it; headless it
// only holds that state.
class Canvas : public Behaviour<Canvas> {
public:
    static void describe(TypeBuilder<Canvas>& type) {
        type.name("Canvas").field("sortingOrder", &Canvas::sortingOrder);
    }

    bool shown() const { return isActiveAndEnabled(); }

    int sortingOrder = 0;
};

}  // namespace engine
