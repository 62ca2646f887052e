#pragma once

#include <memory>

#include "engine/core/engine.h"
#include "engine/render/Mesh.h"

namespace engine {

// Names the mesh that the renderer on the same object draws.
class MeshFilter : public Behaviour<MeshFilter> {
public:
    static void describe(TypeBuilder<MeshFilter>& type) {
        type.name("MeshFilter").field("mesh", &MeshFilter::mesh);
    }

    std::shared_ptr<Mesh> mesh;
};

}  // namespace engine
