/*
 * Builds a walkable mesh from a scene's colliders and answers path queries on it. staticGeometry
 * turns each collider that counts into a box of triangles; NavMesh::build has Recast voxelize them
 * and trace polygons, then packs the result into a Detour mesh with a query object. nearestPoint
 * and findPath need that query and return false while there is none. The Recast data lives only
 * during a build, while the Detour mesh and query stay until the next build or destruction.
 */
#include "engine/nav/nav_mesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include "engine/core/engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"

namespace engine {
namespace {

// Detour cuts a longer path short at its far end, so findPath then sees a last polygon other than
// the goal's and reports the path as partial.
constexpr int maxPathPolygons = 512;
constexpr int maxCorners = 256;
constexpr int maxNodes = 4096;
// How far off the mesh a point may lie and still be taken to its nearest mesh point.
constexpr float searchExtents[3] = {4.0f, 6.0f, 4.0f};

// Owns what Recast allocates during one build.
struct BuildParts {
    // Null until its stage has run, so the destructor works after a failure at any stage; the
    // rcFree functions accept null.
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* compact = nullptr;
    rcContourSet* contours = nullptr;
    rcPolyMesh* polygons = nullptr;
    rcPolyMeshDetail* detail = nullptr;

    ~BuildParts() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(polygons);
        rcFreePolyMeshDetail(detail);
    }
};

// Gives the box, in the object's local space, that stands in for the collider's shape. An unknown
// collider type gets a zero size, which staticGeometry skips.
glm::vec3 boxSize(const Collider& collider, glm::vec3& center) {
    center = collider.center;
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        return box->size;
    }
    if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        return glm::vec3(sphere->radius * 2.0f);
    }
    if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        const float width = capsule->radius * 2.0f;
        // The height is never less than the width: radius 0.5 with height 0.6 gives a box of 1 by
        // 1 by 1.
        return {width, std::max(capsule->height, width), width};
    }
    if (const auto* mesh = dynamic_cast<const MeshCollider*>(&collider)) {
        if (mesh->points.empty()) {
            return mesh->size;
        }
        glm::vec3 low = mesh->points.front();
        glm::vec3 high = low;
        for (const glm::vec3& point : mesh->points) {
            low = glm::min(low, point);
            high = glm::max(high, point);
        }
        // The points need not be centred on the origin: with x from 1 to 3 the box is 2 wide and
        // its centre moves by 2.
        center += (low + high) * 0.5f;
        return high - low;
    }
    return glm::vec3(0.0f);
}

// Voxelizes the triangles and marks where an agent can stand. The geometry must not be empty,
// since front() is taken; build checks this first.
bool walkableSurfaceOf(const NavGeometry& geometry, const NavMeshSettings& settings,
                       BuildParts& parts, rcConfig& config, rcContext& context) {
    std::memset(&config, 0, sizeof(config));
    config.cs = settings.cellSize;
    config.ch = settings.cellHeight;
    config.walkableSlopeAngle = settings.agentMaxSlope;
    // Limits become whole cells, rounded to the strict side: height and radius up, climb down.
    // With cells 0.3 wide and 0.15 high, radius 0.5 becomes 2 cells (0.6) and climb 0.5 becomes 3
    // (0.45).
    config.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / config.ch));
    config.walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / config.ch));
    config.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / config.cs));
    config.maxEdgeLen = static_cast<int>(12.0f / config.cs);
    config.maxSimplificationError = 1.3f;
    // Region areas are counted in cells, so they scale with the cell size: at 0.5, 64 cells cover
    // 16 square units. Smaller isolated regions are dropped.
    config.minRegionArea = 8 * 8;
    config.mergeRegionArea = 20 * 20;
    config.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    config.detailSampleDist = config.cs * 6.0f;
    config.detailSampleMaxError = config.ch;
    // Recast reads the vertices as a flat float array, which works because a glm::vec3 is three
    // packed floats.
    const float* vertices = &geometry.vertices.front().x;
    const int vertexCount = static_cast<int>(geometry.vertices.size());
    const int triangleCount = static_cast<int>(geometry.triangles.size() / 3);
    rcCalcBounds(vertices, vertexCount, config.bmin, config.bmax);
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);

    parts.solid = rcAllocHeightfield();
    if (parts.solid == nullptr ||
        !rcCreateHeightfield(&context, *parts.solid, config.width, config.height, config.bmin,
                             config.bmax, config.cs, config.ch)) {
        return false;
    }
    // Triangles start as unwalkable, and only those facing up within the slope limit are marked.
    // The others are still rasterized, so walls and undersides block the space they fill.
    std::vector<unsigned char> areas(static_cast<size_t>(triangleCount), 0);
    rcMarkWalkableTriangles(&context, config.walkableSlopeAngle, vertices, vertexCount,
                            geometry.triangles.data(), triangleCount, areas.data());
    if (!rcRasterizeTriangles(&context, vertices, vertexCount, geometry.triangles.data(),
                              areas.data(), triangleCount, *parts.solid, config.walkableClimb)) {
        return false;
    }
    // The order matters: the first filter can make low steps walkable again, and the next two then
    // take away ledges and places without headroom, so they have the last word.
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *parts.solid);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *parts.solid);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *parts.solid);
    return true;
}

bool polygonsOf(BuildParts& parts, rcConfig& config, rcContext& context) {
    // Each stage reads the one before, and the chain stops at the first failure. Erosion comes
    // before the regions: it pulls the walkable area back from walls and edges by the agent's
    // radius, so that paths can treat the agent as a point.
    parts.compact = rcAllocCompactHeightfield();
    if (parts.compact == nullptr ||
        !rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb,
                                   *parts.solid, *parts.compact) ||
        !rcErodeWalkableArea(&context, config.walkableRadius, *parts.compact) ||
        !rcBuildDistanceField(&context, *parts.compact) ||
        !rcBuildRegions(&context, *parts.compact, 0, config.minRegionArea,
                        config.mergeRegionArea)) {
        return false;
    }
    parts.contours = rcAllocContourSet();
    if (parts.contours == nullptr ||
        !rcBuildContours(&context, *parts.compact, config.maxSimplificationError, config.maxEdgeLen,
                         *parts.contours)) {
        return false;
    }
    parts.polygons = rcAllocPolyMesh();
    if (parts.polygons == nullptr ||
        !rcBuildPolyMesh(&context, *parts.contours, config.maxVertsPerPoly, *parts.polygons)) {
        return false;
    }
    // The detail mesh adds height samples inside the polygons, so points on the mesh follow the
    // surface more closely than the flat polygons would.
    parts.detail = rcAllocPolyMeshDetail();
    return parts.detail != nullptr &&
           rcBuildPolyMeshDetail(&context, *parts.polygons, *parts.compact, config.detailSampleDist,
                                 config.detailSampleMaxError, *parts.detail);
}

}  // namespace

void NavGeometry::addBox(const glm::mat4& toWorld, const glm::vec3& center, const glm::vec3& size) {
    const int first = static_cast<int>(vertices.size());
    const glm::vec3 half = glm::abs(size) * 0.5f;
    // The bits of the corner number choose the side on x, y and z: corner 6 is binary 110, so low
    // x, high y, high z. The face table relies on this numbering.
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 local =
            center + glm::vec3((corner & 1) ? half.x : -half.x, (corner & 2) ? half.y : -half.y,
                               (corner & 4) ? half.z : -half.z);
        vertices.push_back(glm::vec3(toWorld * glm::vec4(local, 1.0f)));
    }
    // Counter-clockwise seen from outside, so that Recast finds the tops facing up.
    static constexpr int faces[12][3] = {{2, 6, 7}, {2, 7, 3}, {0, 1, 5}, {0, 5, 4},
                                         {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5},
                                         {0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}};
    for (const auto& face : faces) {
        for (int index : face) {
            // Offset by the vertices already there: the second box added uses indices 8 to 15.
            triangles.push_back(first + index);
        }
    }
}

NavGeometry staticGeometry(const Scene& scene) {
    NavGeometry geometry;
    for (const Collider* collider : scene.findObjectsOfType<Collider>()) {
        const GameObject& object = collider->gameObject();
        // Leaves out what does not stand as a fixed obstacle: triggers, inactive colliders,
        // anything attached to a rigidbody, and agents, whose own colliders would otherwise be
        // built into the mesh they walk on.
        if (collider->isTrigger || !collider->isActiveAndEnabled() ||
            collider->attachedRigidbody() != nullptr ||
            object.getComponent<NavMeshAgent>() != nullptr) {
            continue;
        }
        glm::vec3 center;
        const glm::vec3 size = boxSize(*collider, center);
        if (size.x > 0.0f && size.y > 0.0f && size.z > 0.0f) {
            geometry.addBox(object.transform().localToWorldMatrix(), center, size);
        }
    }
    return geometry;
}

NavMesh::NavMesh() = default;

NavMesh::~NavMesh() {
    release();
}

void NavMesh::release() {
    // The query refers to the mesh, so it goes first. Nulling both makes a second release harmless
    // and turns later queries into a plain false.
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
    query_ = nullptr;
    mesh_ = nullptr;
    polygons_ = 0;
}

bool NavMesh::build(const NavGeometry& geometry, const NavMeshSettings& settings) {
    // The old mesh goes before anything is checked, so a failed build leaves no mesh instead of an
    // outdated one.
    release();
    if (geometry.triangles.empty()) {
        return false;
    }
    rcContext context(false);
    rcConfig config;
    BuildParts parts;
    if (!walkableSurfaceOf(geometry, settings, parts, config, context) ||
        !polygonsOf(parts, config, context) || parts.polygons->npolys == 0) {
        return false;
    }
    // Detour's default filter passes over polygons whose flags are zero, so without this step no
    // query would find anything.
    for (int index = 0; index < parts.polygons->npolys; ++index) {
        if (parts.polygons->areas[index] == RC_WALKABLE_AREA) {
            parts.polygons->flags[index] = 1;
        }
    }
    dtNavMeshCreateParams params;
    std::memset(&params, 0, sizeof(params));
    params.verts = parts.polygons->verts;
    params.vertCount = parts.polygons->nverts;
    params.polys = parts.polygons->polys;
    params.polyAreas = parts.polygons->areas;
    params.polyFlags = parts.polygons->flags;
    params.polyCount = parts.polygons->npolys;
    params.nvp = parts.polygons->nvp;
    params.detailMeshes = parts.detail->meshes;
    params.detailVerts = parts.detail->verts;
    params.detailVertsCount = parts.detail->nverts;
    params.detailTris = parts.detail->tris;
    params.detailTriCount = parts.detail->ntris;
    // These three are in world units, unlike the cell counts in config.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentMaxClimb;
    rcVcopy(params.bmin, parts.polygons->bmin);
    rcVcopy(params.bmax, parts.polygons->bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        return false;
    }
    mesh_ = dtAllocNavMesh();
    if (mesh_ == nullptr || dtStatusFailed(mesh_->init(data, size, DT_TILE_FREE_DATA))) {
        // DT_TILE_FREE_DATA hands the data to the mesh; when no mesh could be allocated, it is
        // still owned here and has to be freed.
        if (mesh_ == nullptr) {
            dtFree(data);
        }
        release();
        return false;
    }
    query_ = dtAllocNavMeshQuery();
    if (query_ == nullptr || dtStatusFailed(query_->init(mesh_, maxNodes))) {
        release();
        return false;
    }
    polygons_ = parts.polygons->npolys;
    return true;
}

bool NavMesh::nearestPoint(const glm::vec3& point, glm::vec3& onMesh) const {
    if (query_ == nullptr) {
        return false;
    }
    dtQueryFilter filter;
    dtPolyRef polygon = 0;
    // The search also succeeds when nothing lies within reach and then leaves the polygon at 0, so
    // both are tested. onMesh counts only when the result is true.
    const dtStatus status =
        query_->findNearestPoly(&point.x, searchExtents, &filter, &polygon, &onMesh.x);
    return dtStatusSucceed(status) && polygon != 0;
}

bool NavMesh::findPath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners,
                       bool& partial) const {
    corners.clear();
    partial = false;
    if (query_ == nullptr) {
        return false;
    }
    dtQueryFilter filter;
    dtPolyRef start = 0;
    dtPolyRef end = 0;
    glm::vec3 startPoint;
    glm::vec3 endPoint;
    if (dtStatusFailed(
            query_->findNearestPoly(&from.x, searchExtents, &filter, &start, &startPoint.x)) ||
        dtStatusFailed(query_->findNearestPoly(&to.x, searchExtents, &filter, &end, &endPoint.x)) ||
        start == 0 || end == 0) {
        return false;
    }
    // Holds the polygons to cross from start to end, not yet the points to walk through.
    dtPolyRef path[maxPathPolygons];
    int pathCount = 0;
    const dtStatus found = query_->findPath(start, end, &startPoint.x, &endPoint.x, &filter, path,
                                            &pathCount, maxPathPolygons);
    if (dtStatusFailed(found) || pathCount == 0) {
        return false;
    }
    // Detour still succeeds when the goal cannot be reached, with a path to the polygon it found
    // closest to it. On an island cut off by a gap, the path thus ends on the near side.
    if (path[pathCount - 1] != end) {
        // The goal's polygon is not reachable: aim for the nearest point of the last one.
        partial = true;
        query_->closestPointOnPoly(path[pathCount - 1], &endPoint.x, &endPoint.x, nullptr);
    }
    float points[maxCorners * 3];
    int count = 0;
    // Pulls the path tight through the polygons, leaving the start, the turning points and the
    // end. The start comes first, which NavMeshAgent::plan relies on when it drops the first
    // corner.
    if (dtStatusFailed(query_->findStraightPath(&startPoint.x, &endPoint.x, path, pathCount, points,
                                                nullptr, nullptr, &count, maxCorners))) {
        return false;
    }
    for (int index = 0; index < count; ++index) {
        corners.emplace_back(points[index * 3], points[index * 3 + 1], points[index * 3 + 2]);
    }
    return !corners.empty();
}

}  // namespace engine
