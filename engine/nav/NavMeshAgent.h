#pragma once

#include <vector>

#include "engine/core/engine.h"

namespace engine {

class NavMeshSurface;

// Walks its object over the scene's navigation mesh (NavMeshSurface) to a destination, along
// the shortest path round the static colliders, at the scaled game clock. A new destination is
// planned at the agent's next update (`pathPending` until then). With `autoBraking` it slows
// down so as to stop on the destination; without it, it runs at full speed to the end. While
// `isStopped` it stands still and keeps its path. The object faces the way it walks.
class NavMeshAgent : public Behaviour<NavMeshAgent> {
public:
    static void describe(TypeBuilder<NavMeshAgent>& type);

    void update() override;

    // Asks for a path to `target`; false when the scene has no navigation mesh.
    bool setDestination(const glm::vec3& target);
    void resetPath();
    // Puts the agent at `position` (moved onto the mesh), dropping its path.
    bool warp(const glm::vec3& position);

    const glm::vec3& destination() const { return destination_; }
    bool pathPending() const { return pending_; }
    bool hasPath() const { return !corners_.empty(); }
    // True when the last path ends short of the destination (it is unreachable).
    bool pathPartial() const { return partial_; }
    // Along the path from where the agent stands to its end: 0 with no destination, infinite
    // when no path could be found, and 0 once arrived.
    float remainingDistance() const;
    const glm::vec3& velocity() const { return velocity_; }
    const std::vector<glm::vec3>& corners() const { return corners_; }

    float speed = 3.5f;
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;
    bool autoBraking = true;
    bool isStopped = false;
    // Height of the object's origin above the mesh.
    float baseOffset = 0.0f;

private:
    NavMeshSurface* surface();
    void plan();
    void walk(float deltaTime);
    void arrive();
    float pathLength() const;
    void face(const glm::vec3& direction);

    Ref<NavMeshSurface> surface_;
    glm::vec3 destination_{0.0f};
    std::vector<glm::vec3> corners_;  // corners still ahead; the first is the next one
    glm::vec3 velocity_{0.0f};
    float currentSpeed_ = 0.0f;
    float stoppedShort_ = 0.0f;  // what was left when it stopped within stoppingDistance
    bool hasDestination_ = false;
    bool pending_ = false;
    bool partial_ = false;
    bool noPath_ = false;
    bool warnedNoMesh_ = false;
};

}  // namespace engine
