/*
 * Keeps each object's placement relative to its parent and derives the world placement on demand.
 * Setters write local values and invalidate the subtree, which also tells the listeners; reads go
 * through settled(), which recomputes up the parent chain as far as it is stale. World-space
 * setters first convert into the parent's space, so they settle the ancestors but not the
 * transform itself. The matrix has its own stale flag, because many reads need only position,
 * rotation or scale.
 */
#include "engine/core/transform.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"

namespace engine {
namespace {

// Brings an angle into [0, 360): 725 becomes 5, and -90 becomes 270.
float wrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) {
        wrapped += 360.0f;
    }
    // fmod of a tiny negative value can round up to exactly 360.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

}  // namespace

glm::quat quatFromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    // The rightmost factor acts first. eulerFromQuat() reads its angles out of the matrix of this
    // same product, so the two must change together.
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 eulerFromQuat(const glm::quat& rotation) {
    // Rotation matrix of Ry * Rx * Rz; glm is column-major, so m[column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // Rounding can push the element slightly past 1, where asin would give NaN.
    const float sinX = glm::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y = 0.0f;
    float z = 0.0f;
    // Both atan2 pairs are scaled by the cosine of x, which vanishes near 90 degrees. There x =
    // 90, y = 30, z = 10 comes back as x = 90, y = 20, z = 0, the same orientation.
    if (std::abs(sinX) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: only y + z or y - z is defined; put it all in y.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)),
            wrapDegrees(glm::degrees(z))};
}

Transform* Transform::parent() const {
    GameObject* parentObject = owner_->parent();
    return parentObject != nullptr ? &parentObject->transform() : nullptr;
}

void Transform::recompute() const {
    const Transform* up = parent();
    if (up == nullptr) {
        world_ = {localPosition_, localRotation_, localScale_};
    } else {
        const World& above = up->settled();
        // The position goes through the parent's full matrix, scale included: under a parent at x
        // = 10 with scale 2, a local x of 3 lands at 16. Rotation and scale are combined
        // separately below.
        world_.position_ = glm::vec3(up->localToWorldMatrix() * glm::vec4(localPosition_, 1.0f));
        world_.rotation_ = above.rotation_ * localRotation_;
        world_.scale_ = above.scale_ * localScale_;
    }
    stale_ = false;
    matrixStale_ = true;
}

// The recursion ends at a root or at the first settled ancestor, whose cached scale already covers
// everything above it.
glm::vec3 Transform::scaleUpTheChain() const {
    const Transform* up = parent();
    return up != nullptr ? up->lossyScaleUnsettled() * localScale_ : localScale_;
}

const glm::mat4& Transform::localToWorldMatrix() const {
    // Must come before the test: invalidate() sets only stale_, and it is the recompute in here
    // that marks the matrix stale after a move.
    settled();
    if (matrixStale_) {
        const glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                                glm::mat4_cast(localRotation_) *
                                glm::scale(glm::mat4(1.0f), localScale_);
        const Transform* up = parent();
        matrix_ = up != nullptr ? up->localToWorldMatrix() * local : local;
        matrixStale_ = false;
    }
    return matrix_;
}

void Transform::invalidate() {
    if (stale_) {
        return;
    }
    // Set before the listeners are told, so one that reads this placement from transformMoved()
    // gets the new one.
    stale_ = true;
    notifyListeners();
    for (GameObject* child : owner_->children()) {
        child->transform().invalidate();
    }
}

void Transform::settleMovedRoot() {
    // Taken before the flag is cleared below, since it decides whether anyone still has to be
    // told. Call this only on a transform without a parent.
    const bool wasSettled = !stale_;
    world_ = {localPosition_, localRotation_, localScale_};
    stale_ = false;
    matrixStale_ = true;
    // Told as invalidate() would tell them: a stale one was told already and has only stale
    // descendants.
    if (!wasSettled) {
        return;
    }
    notifyListeners();
    for (GameObject* child : owner_->children()) {
        child->transform().invalidate();
    }
}

void Transform::notifyListeners() const {
    if (firstListener_ != nullptr) {
        firstListener_->transformMoved();
    }
    // A listener must not add or remove listeners of this transform from transformMoved(), as that
    // would change the list being walked.
    for (TransformListener* listener : moreListeners_) {
        listener->transformMoved();
    }
}

void Transform::addListener(TransformListener& listener) {
    if (firstListener_ == nullptr) {
        firstListener_ = &listener;
    } else {
        moreListeners_.push_back(&listener);
    }
}

void Transform::removeListener(TransformListener& listener) {
    // The tail is cleared first, so a listener that was added twice cannot be promoted into the
    // first slot below. Promoting the front keeps the order of the rest.
    std::erase(moreListeners_, &listener);
    if (firstListener_ != &listener) {
        return;
    }
    firstListener_ = nullptr;
    if (!moreListeners_.empty()) {
        firstListener_ = moreListeners_.front();
        moreListeners_.erase(moreListeners_.begin());
    }
}

void Transform::setPosition(const glm::vec3& position) {
    const Transform* up = parent();
    localPosition_ = up != nullptr ? up->inverseTransformPoint(position) : position;
    invalidate();
}

void Transform::setRotation(const glm::quat& rotation) {
    const Transform* up = parent();
    // World rotation is parent times local, so the parent's inverse on the left leaves the local
    // part.
    localRotation_ =
        glm::normalize(up != nullptr ? glm::inverse(up->rotation()) * rotation : rotation);
    invalidate();
}

void Transform::setPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    if (parent() == nullptr) {
        // A root (as most bodies are, written back every step): both set, and settled at once,
        // since its world placement is its local one; the next read is a load.
        localPosition_ = position;
        localRotation_ = glm::normalize(rotation);
        settleMovedRoot();
        return;
    }
    setPosition(position);
    setRotation(rotation);
}

glm::vec3 Transform::transformPoint(const glm::vec3& point) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& point) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(point, 1.0f));
}

void Transform::translate(const glm::vec3& offset, Space space) {
    // The offset is turned but not scaled, so it is a world distance even in Space::Self.
    setPosition(position() + (space == Space::Self ? rotation() * offset : offset));
}

void Transform::rotate(const glm::vec3& axis, float degrees, Space space) {
    // The axis need not be of unit length, but it must not be zero.
    const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // A turn multiplied on the right is about the object's own axes, one on the left about the
    // world's.
    if (space == Space::Self) {
        setLocalRotation(localRotation_ * turn);
    } else {
        setRotation(turn * rotation());
    }
}

void Transform::rotate(const glm::vec3& eulerDegrees, Space space) {
    const glm::quat turn = quatFromEuler(eulerDegrees);
    if (space == Space::Self) {
        setLocalRotation(localRotation_ * turn);
    } else {
        setRotation(turn * rotation());
    }
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    const glm::vec3 direction = target - position();
    // A target at the object's own position gives no direction, so the rotation stays as it is.
    if (glm::length(direction) < 1e-6f) {
        return;
    }
    const glm::vec3 forwardAxis = glm::normalize(direction);
    // With up (0, 1, 0) and forward (0, 0, 1) this gives right (1, 0, 0).
    glm::vec3 rightAxis = glm::cross(worldUp, forwardAxis);
    if (glm::length(rightAxis) < 1e-6f) {
        // Looking along worldUp: any right axis perpendicular to forward will do.
        rightAxis = glm::cross(glm::vec3(0, 0, 1), forwardAxis);
        // Forward lies along z as well, so x is perpendicular to it.
        if (glm::length(rightAxis) < 1e-6f) {
            rightAxis = glm::vec3(1, 0, 0);
        }
    }
    rightAxis = glm::normalize(rightAxis);
    const glm::vec3 upAxis = glm::cross(forwardAxis, rightAxis);
    // The columns are where x, y and z end up, hence the order right, up, forward.
    setRotation(glm::quat_cast(glm::mat3(rightAxis, upAxis, forwardAxis)));
}

}  // namespace engine
