/*
 * Holds the scene's navigation mesh and builds it on demand. start and agents both go through
 * mesh(), and whichever comes first triggers rebuild, which gathers the static colliders and hands
 * them over with clamped settings.
 */
#include "engine/nav/NavMeshSurface.h"

#include <algorithm>
#include <string>

namespace engine {

void NavMeshSurface::describe(TypeBuilder<NavMeshSurface>& type) {
    type.name("NavMeshSurface")
        .field("cellSize", &NavMeshSurface::cellSize)
        .field("agentRadius", &NavMeshSurface::agentRadius)
        .field("agentHeight", &NavMeshSurface::agentHeight)
        .field("agentMaxClimb", &NavMeshSurface::agentMaxClimb)
        .field("agentMaxSlope", &NavMeshSurface::agentMaxSlope)
        .method("rebuild", &NavMeshSurface::rebuild);
}

void NavMeshSurface::start() {
    mesh();
}

// built_ is set even when a build fails, so an empty scene is not rebuilt on each call; only an
// explicit rebuild tries again.
const NavMesh* NavMeshSurface::mesh() {
    if (!built_) {
        rebuild();
    }
    return mesh_ != nullptr && !mesh_->empty() ? mesh_.get() : nullptr;
}

void NavMeshSurface::rebuild() {
    built_ = true;
    NavMeshSettings settings;
    // Out-of-range numbers from content would make Recast allocate without bound.
    settings.cellSize = std::clamp(cellSize, 0.05f, 5.0f);
    settings.cellHeight = settings.cellSize * 0.5f;
    settings.agentRadius = std::clamp(agentRadius, 0.0f, 10.0f);
    settings.agentHeight = std::clamp(agentHeight, 0.1f, 20.0f);
    settings.agentMaxClimb = std::clamp(agentMaxClimb, 0.0f, 10.0f);
    settings.agentMaxSlope = std::clamp(agentMaxSlope, 0.0f, 89.0f);
    if (mesh_ == nullptr) {
        // An existing NavMesh is refilled in place, so pointers handed out by mesh() outlive a
        // rebuild.
        mesh_ = std::make_unique<NavMesh>();
    }
    if (!mesh_->build(staticGeometry(scene()), settings)) {
        log().error("NavMeshSurface " + gameObject().path() +
                    ": the scene's static colliders hold no walkable surface");
    }
}

}  // namespace engine
