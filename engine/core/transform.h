#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;

enum class Space { Self, World };

// Euler angles in degrees, applied z, then x, then y; results in [0, 360).
glm::quat quatFromEuler(const glm::vec3& degrees);
glm::vec3 eulerFromQuat(const glm::quat& rotation);

// Told when the world placement of a transform may have changed: it, an ancestor or its parent
// link moved. Called once per change from a settled placement (reading the placement settles it
// again), so a listener sees every move after its last read.
class TransformListener {
public:
    virtual void transformMoved() = 0;

protected:
    ~TransformListener() = default;
};

// Placement of an object relative to its parent. y up, z forward, x right. The world placement
// is cached: a change marks the transform and its subtree stale, and the next read recomputes
// only the stale part of the chain, so reading an unmoved transform is a load.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const;

    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalPosition(const glm::vec3& position) {
        localPosition_ = position;
        invalidate();
    }
    void setLocalRotation(const glm::quat& rotation) {
        localRotation_ = glm::normalize(rotation);
        invalidate();
    }
    void setLocalScale(const glm::vec3& scale) {
        localScale_ = scale;
        invalidate();
    }
    glm::vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
    void setLocalEulerAngles(const glm::vec3& degrees) {
        localRotation_ = quatFromEuler(degrees);
        invalidate();
    }

    glm::vec3 position() const { return settled().position_; }
    glm::quat rotation() const { return settled().rotation_; }
    glm::vec3 lossyScale() const { return settled().scale_; }
    // The same value, without settling a stale placement: only the scales up the chain are
    // multiplied (as a settling would, in the same order). For readers that want just the scale
    // of a transform whose ancestor moved, such as a body's part each step. Unlike the reads
    // above it does not re-arm the listeners.
    glm::vec3 lossyScaleUnsettled() const { return stale_ ? scaleUpTheChain() : world_.scale_; }
    void setPosition(const glm::vec3& position);
    void setRotation(const glm::quat& rotation);
    void setPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);
    glm::vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    void setEulerAngles(const glm::vec3& degrees) { setRotation(quatFromEuler(degrees)); }

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }

    void translate(const glm::vec3& offset, Space space = Space::Self);
    void rotate(const glm::vec3& axis, float degrees, Space space = Space::Self);
    void rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
    // Turns forward toward the target, keeping up as close to worldUp as possible.
    void lookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    const glm::mat4& localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    glm::vec3 transformPoint(const glm::vec3& point) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& point) const;
    glm::vec3 transformDirection(const glm::vec3& direction) const {
        return rotation() * direction;
    }
    glm::vec3 inverseTransformDirection(const glm::vec3& direction) const {
        return glm::inverse(rotation()) * direction;
    }

    void addListener(TransformListener& listener);
    void removeListener(TransformListener& listener);
    // The world placement goes stale here and below (the parent link changed).
    void invalidate();

private:
    struct World {
        glm::vec3 position_{0.0f};
        glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale_{1.0f};
    };

    const World& settled() const {
        if (stale_) {
            recompute();
        }
        return world_;
    }
    void recompute() const;
    glm::vec3 scaleUpTheChain() const;
    // A root's local placement changed: its world placement is the same, known at once.
    void settleMovedRoot();

    void notifyListeners() const;

    // First: the only field that freeing the transform reads. The first listener is kept
    // inline (most transforms have none or one, a static collider's), the rest in order after
    // it, so that a teardown of many static colliders frees no block for their lists.
    std::vector<TransformListener*> moreListeners_;
    TransformListener* firstListener_ = nullptr;
    GameObject* owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    // A stale transform has only stale descendants, so marking stops at the first stale one.
    mutable bool stale_ = true;
    // The matrix is made only when asked for (a child's placement or a point transform).
    mutable bool matrixStale_ = true;
    mutable World world_;
    mutable glm::mat4 matrix_{1.0f};
};

}  // namespace engine
