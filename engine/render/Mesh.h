#pragma once

#include "engine/core/engine.h"

namespace engine {

// An axis-aligned box: centre and full size.
struct Bounds {
    static void describe(TypeBuilder<Bounds>& type) {
        type.name("Bounds").field("center", &Bounds::center).field("size", &Bounds::size);
    }

    glm::vec3 center{0.0f};
    glm::vec3 size{0.0f};
};

// Shape data that mesh filters refer to; headless only its name and local bounds.
class Mesh : public Asset {
public:
    static void describe(TypeBuilder<Mesh>& type) {
        type.name("Mesh").field("bounds", &Mesh::bounds);
    }

    Bounds bounds;
};

}  // namespace engine
