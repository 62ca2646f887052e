/*
 * Connects a collider component to its Bullet shape and collision object. Enabling and disabling
 * hand it to the physics world, which sets its mode; the mode then decides where the pose comes
 * from. Static colliders take it from their transform and are queued when that moves, while a
 * body's triggers combine the body's pose with the local pose stored by takeLocalPose. buildShape
 * has to run before makeObject, which points Bullet at the finished shape.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/prefetch.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_world.h"

namespace engine {

using physics_detail::toBullet;

Collider::Collider() = default;

Collider::~Collider() {
    if (world_ != nullptr && mode_ != Mode::Off) {
        world_->removeCollider(*this);
    }
}

Rigidbody* Collider::attachedRigidbody() const {
    for (const GameObject* object = &gameObject(); object != nullptr; object = object->parent()) {
        for (const auto& component : object->components()) {
            auto* body = dynamic_cast<Rigidbody*>(component.get());
            // A disabled body still counts, but one being destroyed is passed over, so the search
            // goes on to a body further up.
            if (body != nullptr && !body->ending_) {
                return body;
            }
        }
    }
    return nullptr;
}

void Collider::onEnable() {
    app().service<PhysicsWorld>().addCollider(*this);
}

void Collider::onDisable() {
    if (world_ != nullptr) {
        world_->removeCollider(*this);
    }
}

void Collider::prefetchParts() const {
    // Leaving Bullet reads the collision object here and there; freeing it and the shape reads
    // the line before each, where Bullet's aligned allocation keeps the block's start.
    prefetchBlock(object_.get(), sizeof(btCollisionObject), true);
    prefetchBlock(shape_.get(), cacheLine, true);
}

void Collider::fieldsChanged() {
    transformMoved();
}

void Collider::transformMoved() {
    if (world_ != nullptr && (mode_ == Mode::Static || mode_ == Mode::StaticTrigger)) {
        world_->queueMoved(*this);
    }
}

glm::vec3 Collider::worldCenter(const glm::vec3& scale) const {
    const glm::vec3 origin = transform().position();
    // With the origin at (5, 0, 0), no rotation, center (0, 1, 0) and scale 2, the result is (5,
    // 2, 0).
    return center == glm::vec3(0.0f) ? origin : origin + transform().rotation() * (center * scale);
}

void Collider::buildShape() {
    // Absolute, because a mirrored scale of -2 needs the same size as 2; outdated() compares in
    // the same way.
    builtScale_ = glm::abs(transform().lossyScale());
    builtCenter_ = center;
    builtTrigger_ = isTrigger;
    shape_ = makeShape(builtScale_);
}

void Collider::makeObject(int flags) {
    object_ = std::make_unique<btCollisionObject>();
    object_->setCollisionShape(shape_.get());
    object_->setCollisionFlags(flags);
    object_->setUserPointer(&proxy_);
    object_->setFriction(friction);
    object_->setRestitution(bounciness);
}

void Collider::syncPose(PhysicsWorld& world, const glm::vec3& scale) {
    if (mode_ == Mode::BodyTrigger) {
        // Takes the pose Bullet holds, not the transform: a body at (3, 0, 0) without rotation and
        // a local offset of (0, 1, 0) give (3, 1, 0).
        object_->setWorldTransform(body_->body_->getWorldTransform() *
                                   toBullet(localPosition_, localRotation_));
        return;
    }
    if (mode_ != Mode::Static && mode_ != Mode::StaticTrigger) {
        return;
    }
    const glm::vec3 position = worldCenter(scale);
    const glm::quat rotation = transform().rotation();
    if (position != placedPosition_ || rotation != placedRotation_) {
        placedPosition_ = position;
        placedRotation_ = rotation;
        object_->setWorldTransform(toBullet(position, rotation));
        world.updateBounds(*object_);
    }
    if (object_->getFriction() != friction || object_->getRestitution() != bounciness) {
        object_->setFriction(friction);
        object_->setRestitution(bounciness);
    }
}

void Collider::takeLocalPose(const Rigidbody& body) {
    const glm::quat bodyRotation = body.transform().rotation();
    const glm::quat inverse = glm::inverse(bodyRotation);
    localRotation_ = glm::normalize(inverse * transform().rotation());
    // The signed scale keeps a mirrored object's centre on its mirrored side: center x 1 at scale
    // -2 lies at -2.
    localPosition_ =
        inverse * (worldCenter(transform().lossyScale()) - body.transform().position());
}

}  // namespace engine
