#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/physics/Collider.h"

class btCompoundShape;
class btRigidBody;

namespace engine {

enum class ForceMode {
    Force,           // newtons, over the next step
    Acceleration,    // metres per second squared, over the next step, whatever the mass
    Impulse,         // newton seconds, at once
    VelocityChange,  // metres per second, at once, whatever the mass
};

// A simulated body. Its shape is made of the solid colliders at or below its object that have no
// nearer Rigidbody; its centre of mass is the object's origin. Dynamic bodies move under gravity,
// forces and contacts and write their pose to the transform after every step; kinematic bodies
// follow their transform and push dynamic bodies without being pushed. Setting the transform of
// a dynamic body moves it there (keeping its velocity) at the next step. Fields may change at any
// time; they are applied before the next step. Velocities and forces can be set while the body
// is out of the simulation (inactive object): they apply once it is back.
class Rigidbody : public Behaviour<Rigidbody> {
public:
    static void describe(TypeBuilder<Rigidbody>& type);

    Rigidbody();
    ~Rigidbody() override;

    float mass = 1.0f;
    bool isKinematic = false;
    bool useGravity = true;
    float drag = 0.0f;                // linear slow-down, per second
    float angularDrag = 0.05f;        // angular slow-down, per second
    float maxAngularVelocity = 7.0f;  // radians per second
    // Swept between steps, so that a fast body (a ball) cannot pass through a thin wall in one
    // step.
    bool continuousCollision = false;

    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& velocity);
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(const glm::vec3& velocity);
    void setKinematic(bool kinematic);
    bool kinematic() const { return isKinematic; }

    void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void addTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const glm::vec3& force, const glm::vec3& position,
                            ForceMode mode = ForceMode::Force);
    // Teleports the body and its transform, with zero velocity.
    void place(const glm::vec3& position, const glm::quat& rotation);
    void wakeUp();
    bool isSleeping() const;

    // True while the body is part of the simulation.
    bool simulated() const { return world_ != nullptr; }
    // Touched, during the last step, something that pushes it up (a contact whose normal is
    // within about 50 degrees of world up).
    bool groundContact() const { return groundContact_; }
    // Replaces the contact friction of the colliders; used by drive models that do their own
    // grip. A negative value restores the colliders' friction.
    void overrideFriction(float friction);

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class Collider;
    friend class PhysicsWorld;

    struct Applied {
        float mass = -1.0f;
        float drag = -1.0f;
        float angularDrag = -1.0f;
        bool kinematic = false;
        bool gravity = true;
        bool continuous = false;
        float friction = -1.0f;
        float bounciness = -1.0f;
    };

    // Before each step: changed fields, a pose set through the transform, the velocity record.
    void syncToBullet();
    // After each step: pose to the transform and the angular speed limit.
    void syncFromBullet();
    void applyFields();
    // Flags, mass, damping, gravity and material from the fields; not the world membership.
    void configure();
    void applyActivation();
    void applyMassProperties();
    void applyMaterial();
    // `first` is the first of the shapes (or null without shapes). Looked at every step, so the
    // comparison is inline and Bullet is told only of a change.
    void applyMaterial(const Collider* first) {
        const float friction = frictionOverride_ >= 0.0f
                                   ? frictionOverride_
                                   : (first != nullptr ? first->friction : 0.6f);
        const float bounciness = first != nullptr ? first->bounciness : 0.0f;
        if (friction != applied_.friction || bounciness != applied_.bounciness) {
            setMaterial(friction, bounciness);
        }
    }
    void setMaterial(float friction, float bounciness);
    void applyContinuousCollision();
    void limitAngularVelocity();
    void teleport(const glm::vec3& position, const glm::quat& rotation, bool keepVelocity);
    void rebuildShape();
    void rememberTransform();
    Collider* shapeAt(int childIndex) const;
    int filterGroup() const;
    int filterMask() const;
    float validMass();

    // What every step reads comes first, beside the public fields it is compared with, so that
    // a body's step touches as few cache lines as it can.
    Applied applied_;
    float frictionOverride_ = -1.0f;
    glm::vec3 writtenPosition_{0.0f};
    glm::quat writtenRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 stepVelocity_{0.0f};
    bool groundContact_ = false;
    bool sleepWritten_ = false;
    // Before the body, which holds it as its shape, so that it is destroyed after it.
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btRigidBody> body_;
    std::vector<Collider*> shapes_;  // compound children, in child order
    PhysicsWorld* world_ = nullptr;
    size_t worldSlot_ = 0;  // in the world's list of bodies
    PhysicsProxy proxy_;
    std::vector<Collider*> triggers_;  // trigger volumes that follow this body
    std::vector<Collider*> waiting_;   // enabled colliders waiting for this body to be enabled
    bool ending_ = false;
    bool massReported_ = false;
};

}  // namespace engine
