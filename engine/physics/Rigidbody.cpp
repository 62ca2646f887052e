/*
 * Keeps one Bullet rigid body in step with a component's fields and transform. syncToBullet
 * belongs before a physics step: it applies edited fields and turns a transform moved by other
 * code into a teleport. syncFromBullet belongs after it and copies the simulated pose back. Both
 * rely on the last written pose to tell an outside move from the body's own motion, and on
 * `applied_` to tell which fields changed. Mass properties, material and sweep radius depend on
 * the shapes, so rebuildShape derives them again.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>
#include <string>

#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_world.h"

namespace engine {

using physics_detail::toBullet;
using physics_detail::toGlm;
namespace groups = physics_detail::groups;

namespace {

// Bullet's damping is the fraction lost per second; drag is a rate per second.
float dampingOf(float drag) {
    // Drag 1 leaves exp(-1), about 0.37, of the speed after a second, so the damping is 0.63. A
    // large drag approaches 1 without passing it, and zero or negative drag gives no damping.
    return drag > 0.0f ? 1.0f - std::exp(-drag) : 0.0f;
}

// Slower than this (m/s, rad/s) for two seconds, a body may sleep.
constexpr float sleepLinear = 0.1f;
constexpr float sleepAngular = 0.1f;

}  // namespace

void Rigidbody::describe(TypeBuilder<Rigidbody>& type) {
    type.name("Rigidbody")
        .field("mass", &Rigidbody::mass)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("useGravity", &Rigidbody::useGravity)
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag)
        .field("maxAngularVelocity", &Rigidbody::maxAngularVelocity)
        .field("continuousCollision", &Rigidbody::continuousCollision)
        .method("setKinematic", &Rigidbody::setKinematic)
        .method("wakeUp", &Rigidbody::wakeUp);
}

Rigidbody::Rigidbody() : compound_(std::make_unique<btCompoundShape>()) {
    // There is no motion state (null); poses are copied by the two sync methods instead. Mass 1
    // with inertia 0.1 is what applyMassProperties gives a body of mass 1 without shapes.
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, compound_.get(),
                                                  btVector3(0.1f, 0.1f, 0.1f));
    body_ = std::make_unique<btRigidBody>(info);
    proxy_ = {this, nullptr, false};
    body_->setUserPointer(&proxy_);
    body_->setSleepingThresholds(sleepLinear, sleepAngular);
}

Rigidbody::~Rigidbody() {
    // The body must leave the world here, while `body_` still exists; the members are freed after
    // this destructor's own code.
    if (world_ != nullptr) {
        world_->removeBody(*this);
    }
    // These colliders point back at this body, so the pointer is cleared before it dangles. Unlike
    // in onDestroy, they are not offered to the world again.
    for (Collider* waiting : waiting_) {
        waiting->mode_ = Collider::Mode::Off;
        waiting->body_ = nullptr;
    }
}

void Rigidbody::onEnable() {
    app().service<PhysicsWorld>().addBody(*this);
}

void Rigidbody::onDisable() {
    if (world_ != nullptr) {
        world_->removeBody(*this);
    }
}

void Rigidbody::onDestroy() {
    // Colliders that outlive their body become static or join a body further up.
    ending_ = true;
    // The list is swapped out first, so the loop walks a local copy that addCollider cannot
    // change. With `ending_` set, attachedRigidbody no longer returns this body for them.
    std::vector<Collider*> waiting;
    waiting.swap(waiting_);
    for (Collider* collider : waiting) {
        collider->mode_ = Collider::Mode::Off;
        collider->body_ = nullptr;
        if (collider->isActiveAndEnabled() && collider->world_ != nullptr) {
            collider->world_->addCollider(*collider);
        }
    }
}

glm::vec3 Rigidbody::velocity() const {
    return toGlm(body_->getLinearVelocity());
}

void Rigidbody::setVelocity(const glm::vec3& velocity) {
    body_->setLinearVelocity(toBullet(velocity));
    wakeUp();
}

glm::vec3 Rigidbody::angularVelocity() const {
    return toGlm(body_->getAngularVelocity());
}

void Rigidbody::setAngularVelocity(const glm::vec3& velocity) {
    body_->setAngularVelocity(toBullet(velocity));
    wakeUp();
}

void Rigidbody::setKinematic(bool kinematic) {
    isKinematic = kinematic;
    // Without a world only the field changes; the next applyFields call finds the difference from
    // `applied_`.
    if (world_ != nullptr) {
        applyFields();
    }
}

void Rigidbody::addForce(const glm::vec3& force, ForceMode mode) {
    if (isKinematic) {
        return;
    }
    const btVector3 amount = toBullet(force);
    switch (mode) {
        case ForceMode::Force:
            body_->applyCentralForce(amount);
            break;
        case ForceMode::Acceleration:
            // Bullet divides a force by the mass, so multiplying first cancels it: an acceleration
            // of 10 on mass 2 becomes a force of 20.
            body_->applyCentralForce(amount * validMass());
            break;
        case ForceMode::Impulse:
            body_->applyCentralImpulse(amount);
            break;
        case ForceMode::VelocityChange:
            // Changes the velocity directly, so the mass plays no part; Impulse above changes it
            // by amount / mass.
            body_->setLinearVelocity(body_->getLinearVelocity() + amount);
            break;
    }
    wakeUp();
}

void Rigidbody::addTorque(const glm::vec3& torque, ForceMode mode) {
    if (isKinematic) {
        return;
    }
    const btVector3 amount = toBullet(torque);
    auto scaledByInertia = [&] {
        // Local inertia times the acceleration, in world axes.
        const btMatrix3x3& basis = body_->getWorldTransform().getBasis();
        // Bullet stores the inverse of the inertia, along the body's own axes. The torque is
        // therefore turned into those axes (the transpose of a rotation is its inverse), divided,
        // and turned back. An inverse of 0.5 means inertia 2, so an acceleration of 3 needs a
        // torque of 6. An inverse of 0 means the axis cannot turn; it gets 0 instead of a division
        // by zero.
        const btVector3 inverse = body_->getInvInertiaDiagLocal();
        btVector3 local = basis.transpose() * amount;
        for (int axis = 0; axis < 3; ++axis) {
            local[axis] = inverse[axis] != 0.0f ? local[axis] / inverse[axis] : 0.0f;
        }
        return basis * local;
    };
    switch (mode) {
        case ForceMode::Force:
            body_->applyTorque(amount);
            break;
        case ForceMode::Acceleration:
            body_->applyTorque(scaledByInertia());
            break;
        case ForceMode::Impulse:
            body_->applyTorqueImpulse(amount);
            break;
        case ForceMode::VelocityChange:
            body_->setAngularVelocity(body_->getAngularVelocity() + amount);
            break;
    }
    wakeUp();
}

void Rigidbody::addForceAtPosition(const glm::vec3& force, const glm::vec3& position,
                                   ForceMode mode) {
    if (isKinematic) {
        return;
    }
    // Bullet expects the point relative to the centre of mass, in world axes. A force (0, 0, 1) at
    // arm (1, 0, 0) pushes the body and also adds the torque arm x force = (0, -1, 0).
    const btVector3 arm = toBullet(position) - body_->getCenterOfMassPosition();
    const btVector3 amount = toBullet(force);
    switch (mode) {
        case ForceMode::Force:
            body_->applyForce(amount, arm);
            break;
        case ForceMode::Acceleration:
            body_->applyForce(amount * validMass(), arm);
            break;
        case ForceMode::Impulse:
            body_->applyImpulse(amount, arm);
            break;
        case ForceMode::VelocityChange:
            // As an impulse scaled by mass this changes the linear velocity by exactly `force`,
            // while the arm still adds spin, which setting the velocity directly would not.
            body_->applyImpulse(amount * validMass(), arm);
            break;
    }
    wakeUp();
}

void Rigidbody::place(const glm::vec3& position, const glm::quat& rotation) {
    transform().setPositionAndRotation(position, rotation);
    // The pose is read back from the transform, so the remembered values equal what syncToBullet
    // will read and no second teleport follows. Velocities are dropped.
    teleport(transform().position(), transform().rotation(), false);
}

void Rigidbody::wakeUp() {
    if (!isKinematic) {
        body_->activate(true);
    }
}

bool Rigidbody::isSleeping() const {
    return body_->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::overrideFriction(float friction) {
    frictionOverride_ = friction;
    applyMaterial();
}

void Rigidbody::syncToBullet() {
    applyFields();
    const glm::vec3 position = transform().position();
    const glm::quat rotation = transform().rotation();
    // A difference means that something other than syncFromBullet or teleport moved the transform.
    // A dynamic body keeps its velocity through the jump; a kinematic one has it cleared.
    if (position != writtenPosition_ || rotation != writtenRotation_) {
        teleport(position, rotation, !isKinematic);
    }
    // Taken after the teleport, which may have cleared the velocity.
    stepVelocity_ = velocity();
}

void Rigidbody::syncFromBullet() {
    if (isKinematic) {
        return;
    }
    // A sleeping body does not move; write once more on falling asleep, then stop.
    const bool asleep = !body_->isActive();
    if (asleep && sleepWritten_) {
        return;
    }
    sleepWritten_ = asleep;
    // The limit is applied to Bullet's velocity after the step, so the next step starts from the
    // limited spin.
    limitAngularVelocity();
    const btTransform& pose = body_->getWorldTransform();
    transform().setPositionAndRotation(toGlm(pose.getOrigin()), toGlm(pose.getRotation()));
    // Reads the pose back from the transform instead of keeping Bullet's values: any rounding in
    // the transform would otherwise look like an outside move and cause a teleport.
    rememberTransform();
}

void Rigidbody::limitAngularVelocity() {
    const btVector3 spin = body_->getAngularVelocity();
    const float limit = std::max(maxAngularVelocity, 0.0f);
    // Well under the limit (the margin outweighs every rounding below) the root is not needed.
    constexpr float margin = 1.0f - 1e-5f;
    // With a limit of 0 this test never passes, so any spin goes on to be scaled to zero below. A
    // negative limit counts as 0.
    if (spin.length2() < limit * limit * margin) {
        return;
    }
    const float speed = spin.length();
    if (speed > limit && speed > 0.0f) {
        // Scaling keeps the axis: a spin of 14 with a limit of 7 is halved.
        body_->setAngularVelocity(spin * (limit / speed));
    }
}

void Rigidbody::applyFields() {
    if (isKinematic != applied_.kinematic) {
        // The broadphase group changes with the mode: out of the world and back in.
        btDiscreteDynamicsWorld* bullet = world_ != nullptr ? &world_->bulletWorld() : nullptr;
        if (bullet != nullptr) {
            // Bullet takes the group and mask when a body is added, so the body leaves before
            // configure and returns with the new ones. configure also covers the other fields,
            // hence the early return.
            bullet->removeRigidBody(body_.get());
        }
        configure();
        if (bullet != nullptr) {
            bullet->addRigidBody(body_.get(), filterGroup(), filterMask());
            applyActivation();
        }
        return;
    }
    if (mass != applied_.mass || drag != applied_.drag || angularDrag != applied_.angularDrag ||
        useGravity != applied_.gravity || continuousCollision != applied_.continuous) {
        configure();
    }
    // The first shape's material is looked at by the world's walk over the body's colliders,
    // which reads that collider anyway.
}

void Rigidbody::configure() {
    int flags = body_->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (isKinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    }
    body_->setCollisionFlags(flags);
    applyMassProperties();
    body_->setDamping(dampingOf(drag), dampingOf(angularDrag));
    const glm::vec3 gravity = world_ != nullptr ? world_->gravity() : glm::vec3(0.0f, -9.81f, 0.0f);
    const int bodyFlags = body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
    // Zero gravity on the body is not enough: a Bullet world gives its own gravity to a dynamic
    // body being added unless this flag is set.
    body_->setFlags(useGravity ? bodyFlags : bodyFlags | BT_DISABLE_WORLD_GRAVITY);
    body_->setGravity(useGravity ? toBullet(gravity) : btVector3(0.0f, 0.0f, 0.0f));
    applied_.kinematic = isKinematic;
    applied_.drag = drag;
    applied_.angularDrag = angularDrag;
    applied_.gravity = useGravity;
    applyMaterial();
    applyContinuousCollision();
    // A sleeping body would not respond to the new values, for example to gravity being switched
    // on.
    wakeUp();
}

// Bullet sweeps a sphere inside the shape for a body that moves more than the threshold in a
// step; both are taken from the shape's size.
void Rigidbody::applyContinuousCollision() {
    applied_.continuous = continuousCollision;
    btVector3 centre;
    btScalar radius = 0.0f;
    if (continuousCollision && !isKinematic && body_->getCollisionShape() != nullptr) {
        body_->getCollisionShape()->getBoundingSphere(centre, radius);
    }
    // A bounding radius of 1 gives a threshold and a sphere of 0.5 each. When the sweep is off or
    // the body is kinematic the radius stays 0, and a threshold of 0 turns Bullet's sweep off.
    body_->setCcdMotionThreshold(radius * 0.5f);
    body_->setCcdSweptSphereRadius(radius * 0.5f);
}

void Rigidbody::applyActivation() {
    if (isKinematic) {
        body_->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // Forced, because Bullet's plain setter ignores a change away from DISABLE_DEACTIVATION,
        // the state a formerly kinematic body is in. Resetting the timer gives it the full time
        // before it may sleep.
        body_->forceActivationState(ACTIVE_TAG);
        body_->setDeactivationTime(0.0f);
    }
    sleepWritten_ = false;
}

void Rigidbody::applyMassProperties() {
    if (isKinematic) {
        body_->setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
        // Mass 0 marks a body static; this one is kinematic, which Bullet treats apart.
        body_->setCollisionFlags(body_->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
    } else {
        const float bodyMass = validMass();
        btVector3 inertia(0.0f, 0.0f, 0.0f);
        // The inertia comes from the shape the body holds now, so a new shape must be set before
        // this runs. Without colliders there is no volume to measure, and a tenth of the mass is
        // used: mass 5 gives 0.5 per axis.
        if (!shapes_.empty()) {
            body_->getCollisionShape()->calculateLocalInertia(bodyMass, inertia);
        } else {
            inertia.setValue(bodyMass * 0.1f, bodyMass * 0.1f, bodyMass * 0.1f);
        }
        body_->setMassProps(bodyMass, inertia);
    }
    // Refreshes the world-axis inertia that torques use, from the new local values and the current
    // rotation.
    body_->updateInertiaTensor();
    // Keeps the raw field, not the corrected mass: with -1 stored, applyFields sees no change and
    // does not configure again on every call.
    applied_.mass = mass;
}

void Rigidbody::applyMaterial() {
    applyMaterial(shapes_.empty() ? nullptr : shapes_.front());
}

void Rigidbody::setMaterial(float friction, float bounciness) {
    if (friction != applied_.friction) {
        body_->setFriction(friction);
        applied_.friction = friction;
    }
    if (bounciness != applied_.bounciness) {
        body_->setRestitution(bounciness);
        applied_.bounciness = bounciness;
    }
}

void Rigidbody::teleport(const glm::vec3& position, const glm::quat& rotation, bool keepVelocity) {
    const btTransform pose = toBullet(position, rotation);
    body_->setCenterOfMassTransform(pose);
    // A jump, not a motion: kinematic bodies must not read it as a velocity.
    body_->setInterpolationWorldTransform(pose);
    if (!keepVelocity) {
        const btVector3 zero(0.0f, 0.0f, 0.0f);
        body_->setLinearVelocity(zero);
        body_->setAngularVelocity(zero);
        body_->setInterpolationLinearVelocity(zero);
        body_->setInterpolationAngularVelocity(zero);
        body_->clearForces();
    }
    writtenPosition_ = position;
    writtenRotation_ = rotation;
    if (world_ != nullptr) {
        // A body moved while asleep would stay hanging at its new place, so it is woken. Clearing
        // `sleepWritten_` lets syncFromBullet write its pose again.
        wakeUp();
        sleepWritten_ = false;
        world_->updateBounds(*body_);
    }
}

void Rigidbody::rebuildShape() {
    auto fresh = std::make_unique<btCompoundShape>(true, static_cast<int>(shapes_.size()));
    for (Collider* collider : shapes_) {
        collider->bodyMaterial_ = collider == shapes_.front();
        // Children are added in the order of `shapes_`, which lets shapeAt use Bullet's child
        // index directly. The compound only refers to the shapes; the colliders keep owning them.
        fresh->addChildShape(toBullet(collider->localPosition_, collider->localRotation_),
                             collider->shape_.get());
    }
    // One collider at the body's origin needs no compound around it (cheaper contacts).
    const bool single = shapes_.size() == 1 && shapes_.front()->localPosition_ == glm::vec3(0.0f) &&
                        shapes_.front()->localRotation_ == glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    // The body must point at the new shape before `compound_` is replaced below, since that frees
    // the old compound, which the body may still be using.
    body_->setCollisionShape(single ? shapes_.front()->shape_.get() : fresh.get());
    if (world_ != nullptr) {
        world_->shapeReplaced(*body_);
    }
    compound_ = std::move(fresh);
    // Inertia, material and sweep radius all depend on the shapes, so they are worked out after
    // the swap.
    applyMassProperties();
    applyMaterial();
    applyContinuousCollision();
    wakeUp();
}

void Rigidbody::rememberTransform() {
    writtenPosition_ = transform().position();
    writtenRotation_ = transform().rotation();
}

Collider* Rigidbody::shapeAt(int childIndex) const {
    if (childIndex >= 0 && childIndex < static_cast<int>(shapes_.size())) {
        return shapes_[static_cast<size_t>(childIndex)];
    }
    // A lone collider may be the body's shape without a compound, where the index names no child,
    // so it is returned for any index. With several, an index such as -1 is ambiguous and gives
    // null.
    return shapes_.size() == 1 ? shapes_.front() : nullptr;
}

int Rigidbody::filterGroup() const {
    return isKinematic ? groups::kinematicBody : groups::dynamicBody;
}

int Rigidbody::filterMask() const {
    return isKinematic ? groups::kinematicMask : groups::dynamicMask;
}

float Rigidbody::validMass() {
    if (mass > 0.0f && std::isfinite(mass)) {
        return mass;
    }
    // Logged once per component, as this runs for every mass update and for several force modes.
    if (!massReported_) {
        massReported_ = true;
        log().error("Rigidbody on '" + gameObject().path() + "': mass must be above 0, got " +
                    std::to_string(mass) + "; using 1");
    }
    return 1.0f;
}

}  // namespace engine
