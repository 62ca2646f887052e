#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

class dtNavMesh;
class dtNavMeshQuery;

namespace engine {

class Scene;

// How the walkable surface is carved out of the scene's geometry.
struct NavMeshSettings {
    float cellSize = 0.3f;
    float cellHeight = 0.2f;
    float agentHeight = 2.0f;
    float agentRadius = 0.5f;
    float agentMaxClimb = 0.6f;
    float agentMaxSlope = 45.0f;
};

// Triangles in world space, three indices per triangle.
struct NavGeometry {
    std::vector<glm::vec3> vertices;
    std::vector<int> triangles;

    void addBox(const glm::mat4& toWorld, const glm::vec3& center, const glm::vec3& size);
};

// The solid, enabled, active colliders of the scene that belong to no body (walls, floors,
// ramps), as boxes. Colliders on objects that carry a navigation agent are left out.
NavGeometry staticGeometry(const Scene& scene);

// A navigation mesh (Recast) with its path query (Detour). Paths run over the walkable tops of
// the geometry it was built from, kept an agent radius away from walls.
class NavMesh {
public:
    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // False (and an empty mesh) when the geometry has no walkable surface.
    bool build(const NavGeometry& geometry, const NavMeshSettings& settings);
    bool empty() const { return query_ == nullptr; }
    int polygonCount() const { return polygons_; }

    // The point of the mesh nearest to `point` within a few units, or false.
    bool nearestPoint(const glm::vec3& point, glm::vec3& onMesh) const;
    // The corners of the shortest path from `from` to `to` (both moved onto the mesh), the
    // start included. A partial path ends at the reachable point nearest to `to`. False when
    // either end is off the mesh.
    bool findPath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners,
                  bool& partial) const;

private:
    void release();

    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    int polygons_ = 0;
};

}  // namespace engine
