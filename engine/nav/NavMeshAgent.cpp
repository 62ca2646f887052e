/*
 * Moves an object along a path over the navigation mesh, one frame at a time. setDestination only
 * records a request; the next update runs plan, which fills corners_, and then walk, which uses
 * them up from the front until arrive clears the rest. Path points lie on the mesh, so positions
 * are lowered by baseOffset before they are compared with corners and raised again when written
 * back.
 */
#include "engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/nav/NavMeshSurface.h"

namespace engine {
namespace {

// Closer than this to the end of its path an agent has arrived.
constexpr float arrivedWithin = 1e-3f;

}  // namespace

void NavMeshAgent::describe(TypeBuilder<NavMeshAgent>& type) {
    type.name("NavMeshAgent")
        .field("speed", &NavMeshAgent::speed)
        .field("acceleration", &NavMeshAgent::acceleration)
        .field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .field("autoBraking", &NavMeshAgent::autoBraking)
        .field("isStopped", &NavMeshAgent::isStopped)
        .field("baseOffset", &NavMeshAgent::baseOffset)
        .method("resetPath", &NavMeshAgent::resetPath);
}

// Searches again on each call while no surface is held, so one added later is picked up; the error
// is logged once per agent.
NavMeshSurface* NavMeshAgent::surface() {
    if (!surface_) {
        surface_ = scene().findObjectOfType<NavMeshSurface>();
    }
    if (!surface_ && !warnedNoMesh_) {
        warnedNoMesh_ = true;
        log().error("NavMeshAgent " + gameObject().path() + ": the scene has no NavMeshSurface");
    }
    return surface_.get();
}

// Success means that a surface exists; whether a path does is known only after plan, and the old
// corners stay until then.
bool NavMeshAgent::setDestination(const glm::vec3& target) {
    if (surface() == nullptr) {
        return false;
    }
    destination_ = target;
    hasDestination_ = true;
    pending_ = true;
    return true;
}

void NavMeshAgent::resetPath() {
    corners_.clear();
    pending_ = false;
    partial_ = false;
    noPath_ = false;
    hasDestination_ = false;
    currentSpeed_ = 0.0f;
    stoppedShort_ = 0.0f;
    velocity_ = glm::vec3(0.0f);
}

bool NavMeshAgent::warp(const glm::vec3& position) {
    NavMeshSurface* owner = surface();
    const NavMesh* mesh = owner != nullptr ? owner->mesh() : nullptr;
    glm::vec3 onMesh;
    if (mesh == nullptr || !mesh->nearestPoint(position, onMesh)) {
        return false;
    }
    // Reset only once a mesh point is found, so a failed warp leaves path and position as they
    // were.
    resetPath();
    transform().setPosition(onMesh + glm::vec3(0.0f, baseOffset, 0.0f));
    return true;
}

void NavMeshAgent::update() {
    if (pending_) {
        plan();
    }
    walk(time().deltaTime);
}

void NavMeshAgent::plan() {
    // Cleared first, so a failed plan is not tried again every frame.
    pending_ = false;
    corners_.clear();
    stoppedShort_ = 0.0f;
    NavMeshSurface* owner = surface();
    const NavMesh* mesh = owner != nullptr ? owner->mesh() : nullptr;
    const glm::vec3 feet = transform().position() - glm::vec3(0.0f, baseOffset, 0.0f);
    std::vector<glm::vec3> corners;
    noPath_ = mesh == nullptr || !mesh->findPath(feet, destination_, corners, partial_);
    if (noPath_) {
        velocity_ = glm::vec3(0.0f);
        return;
    }
    // The first corner is where the agent stands, moved onto the mesh.
    transform().setPosition(corners.front() + glm::vec3(0.0f, baseOffset, 0.0f));
    // findPath succeeds only with at least one corner, so skipping the first is valid; a lone
    // corner leaves nothing to walk.
    corners_.assign(corners.begin() + 1, corners.end());
}

float NavMeshAgent::pathLength() const {
    glm::vec3 from = transform().position() - glm::vec3(0.0f, baseOffset, 0.0f);
    float length = 0.0f;
    for (const glm::vec3& corner : corners_) {
        length += glm::distance(from, corner);
        from = corner;
    }
    return length;
}

float NavMeshAgent::remainingDistance() const {
    if (noPath_) {
        return std::numeric_limits<float>::infinity();
    }
    return corners_.empty() ? stoppedShort_ : pathLength();
}

void NavMeshAgent::walk(float deltaTime) {
    velocity_ = glm::vec3(0.0f);
    if (isStopped || corners_.empty() || deltaTime <= 0.0f) {
        return;
    }
    const float remaining = pathLength();
    const float toStop = remaining - std::max(stoppingDistance, 0.0f);
    if (toStop <= arrivedWithin) {
        arrive();
        return;
    }
    float wanted = std::max(speed, 0.0f);
    if (autoBraking) {
        // Braking at a from speed v covers v * v / (2a), so this is the highest speed that still
        // stops in time: with acceleration 8 and 0.25 left it is 2.
        wanted = std::min(wanted, std::sqrt(2.0f * std::max(acceleration, 0.1f) * toStop));
    }
    currentSpeed_ = std::min(currentSpeed_ + std::max(acceleration, 0.1f) * deltaTime, wanted);
    float step = std::min(currentSpeed_ * deltaTime, toStop);
    glm::vec3 at = transform().position() - glm::vec3(0.0f, baseOffset, 0.0f);
    const glm::vec3 start = at;
    // One step may pass several corners: with 0.5 to go and a corner 0.2 away, 0.3 is spent on the
    // next leg. A zero leg takes the first branch, so the division never meets zero.
    while (step > 0.0f && !corners_.empty()) {
        const glm::vec3 corner = corners_.front();
        const float leg = glm::distance(at, corner);
        if (leg <= step) {
            at = corner;
            step -= leg;
            corners_.erase(corners_.begin());
        } else {
            at += (corner - at) * (step / leg);
            step = 0.0f;
        }
    }
    transform().setPosition(at + glm::vec3(0.0f, baseOffset, 0.0f));
    velocity_ = (at - start) / deltaTime;
    face(at - start);
    // The straight distance is at most the distance walked, so a bend can delay arrival to a later
    // frame but not bring it early. arrive needs a corner left for back().
    if (!corners_.empty() && toStop - glm::distance(start, at) <= arrivedWithin) {
        arrive();
    }
}

void NavMeshAgent::arrive() {
    if (stoppingDistance <= 0.0f) {
        // Braking approaches the end without ever quite reaching it: the last hair is stepped.
        transform().setPosition(corners_.back() + glm::vec3(0.0f, baseOffset, 0.0f));
        stoppedShort_ = 0.0f;
    } else {
        // Measured before the corners are cleared; remainingDistance reports it afterwards.
        stoppedShort_ = pathLength();
    }
    corners_.clear();
    currentSpeed_ = 0.0f;
}

void NavMeshAgent::face(const glm::vec3& direction) {
    const glm::vec3 flat(direction.x, 0.0f, direction.z);
    // Without a horizontal part the heading is kept, as a zero vector cannot be normalized.
    if (glm::dot(flat, flat) > 1e-10f) {
        transform().lookAt(transform().position() + glm::normalize(flat));
    }
}

}  // namespace engine
