#pragma once

#include <memory>

#include "engine/core/engine.h"
#include "engine/nav/nav_mesh.h"

namespace engine {

// The navigation mesh of a scene: built from the scene's static colliders (see staticGeometry)
// when the scene starts, or earlier when an agent asks for it first. One per scene; agents find
// it by type. `rebuild` takes the colliders as they are now.
class NavMeshSurface : public Behaviour<NavMeshSurface> {
public:
    static void describe(TypeBuilder<NavMeshSurface>& type);

    void start() override;

    // The mesh, built on first use. Null when the scene has nothing walkable (logged once).
    const NavMesh* mesh();
    void rebuild();

    float cellSize = 0.3f;
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.6f;
    float agentMaxSlope = 45.0f;

private:
    std::unique_ptr<NavMesh> mesh_;
    bool built_ = false;
};

}  // namespace engine
