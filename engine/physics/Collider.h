#pragma once

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

class PhysicsWorld;
class Rigidbody;

// One side's view of a contact with another body or static collider. `collider` is the other
// side's collider that touched, `rigidbody` its body (null for a static collider), `gameObject`
// the object that owns the other body (the other collider's own object when it is static).
// `relativeVelocity` is the other side's velocity minus the receiver's, taken before the step
// in which the contact started (or ended).
struct Collision {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    GameObject* gameObject = nullptr;
    glm::vec3 contactPoint{0.0f};
    glm::vec3 relativeVelocity{0.0f};
};

// What a Bullet collision object stands for; Bullet's user pointer points at one of these.
struct PhysicsProxy {
    Rigidbody* body = nullptr;     // the owning body, or null for static colliders
    Collider* collider = nullptr;  // null for a body's compound object
    bool trigger = false;
    // Whether an object that gets this side's contacts carries a listener, as of the step
    // numbered hearingStep: worked out once a step, by the first contact that asks.
    mutable bool mayHear = false;
    mutable int64_t hearingStep = -1;
};

// Base of every collider. A collider belongs to the nearest Rigidbody at or above its object
// (attachedRigidbody); without one it is static. Solid colliders of a body form that body's
// shape; triggers are volumes of their own that report overlaps instead of colliding, and follow
// their body. The component's enabled flag (and its object's activation) takes it in and out of
// the simulation. Fields may change at any time: the shape is rebuilt before the next physics
// step or ray cast; a static collider (one without a body) is looked at only when its transform
// moved, so after changing a static collider's fields in code call fieldsChanged(). A collider's
// placement relative to its body is taken when it joins the body
// (when enabled); re-enable it after moving it within the body.
class Collider : public Component, private TransformListener {
public:
    Collider();
    ~Collider() override;

    bool isTrigger = false;
    glm::vec3 center{0.0f};  // in the object's local space
    // Contact material. Bodies use the values of their first solid collider.
    float friction = 0.6f;
    float bounciness = 0.0f;

    // The nearest Rigidbody at or above this object (enabled or not), or null.
    Rigidbody* attachedRigidbody() const;
    // True while the collider takes part in the simulation.
    bool simulated() const { return mode_ != Mode::Off && mode_ != Mode::Waiting; }

    // Fields of a static collider were changed in code: the next step rebuilds what changed.
    void fieldsChanged();

    void onEnable() override;
    void onDisable() override;
    void prefetchParts() const override;

protected:
    template <class T>
    static void describeCommon(TypeBuilder<T>& type) {
        type.template base<Collider>()
            .field("isTrigger", static_cast<bool T::*>(&Collider::isTrigger))
            .field("center", static_cast<glm::vec3 T::*>(&Collider::center))
            .field("friction", static_cast<float T::*>(&Collider::friction))
            .field("bounciness", static_cast<float T::*>(&Collider::bounciness));
    }

    // A Bullet shape for the current fields at the given absolute scale; remembers the fields it
    // was made from so that shapeChanged can tell when they move.
    virtual std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) = 0;
    virtual bool shapeChanged() const = 0;

private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    enum class Mode { Off, Waiting, Static, StaticTrigger, BodyShape, BodyTrigger };
    static constexpr size_t unlisted = static_cast<size_t>(-1);

    void transformMoved() override;

    // Shape or trigger flag differs from what was built; `scale` is the object's lossy scale.
    bool outdated(const glm::vec3& scale) const {
        return isTrigger != builtTrigger_ || center != builtCenter_ ||
               glm::abs(scale) != builtScale_ || shapeChanged();
    }
    glm::vec3 worldCenter(const glm::vec3& scale) const;
    void buildShape();
    void makeObject(int flags);
    // Static colliders: world pose from the transform; body triggers: from the body's pose.
    void syncPose(PhysicsWorld& world, const glm::vec3& scale);
    void takeLocalPose(const Rigidbody& body);

    // What a body's part reads every step comes first, beside the public fields it is compared
    // with, so that the check touches as few cache lines as it can.
    glm::vec3 builtScale_{1.0f};
    glm::vec3 builtCenter_{0.0f};
    bool builtTrigger_ = false;
    Mode mode_ = Mode::Off;
    // The first shape of its body, whose friction and bounciness the body takes.
    bool bodyMaterial_ = false;
    Rigidbody* body_ = nullptr;
    size_t listSlot_ = unlisted;   // in the world's list of body colliders
    size_t movedSlot_ = unlisted;  // in the world's queue of moved static colliders
    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;
    PhysicsProxy proxy_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 placedPosition_{0.0f};
    glm::quat placedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

// Base of the concrete colliders: ties each to its type description.
template <class T>
class ColliderOf : public Collider {
public:
    const TypeInfo& type() const override { return typeOf<T>(); }
};

}  // namespace engine
