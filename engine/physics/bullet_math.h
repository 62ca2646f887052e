#pragma once

// Conversions between the engine's glm types and Bullet's, for the physics sources only.

#include <btBulletDynamicsCommon.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::physics_detail {

inline btVector3 toBullet(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 toGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBullet(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat toGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}
inline btTransform toBullet(const glm::vec3& position, const glm::quat& rotation) {
    return btTransform(toBullet(rotation), toBullet(position));
}

}  // namespace engine::physics_detail

namespace engine::physics_detail {

// Broadphase groups. Static colliders never meet each other or kinematic bodies; triggers meet
// whatever has a body, and body triggers meet static colliders too.
namespace groups {
constexpr int dynamicBody = 1;
constexpr int kinematicBody = 2;
constexpr int staticCollider = 4;
constexpr int staticTrigger = 8;
constexpr int bodyTrigger = 16;
constexpr int all = dynamicBody | kinematicBody | staticCollider | staticTrigger | bodyTrigger;

constexpr int dynamicMask = all;
constexpr int kinematicMask = dynamicBody | staticTrigger | bodyTrigger;
constexpr int staticMask = dynamicBody | bodyTrigger;
constexpr int staticTriggerMask = dynamicBody | kinematicBody | bodyTrigger;
constexpr int bodyTriggerMask = all;
}  // namespace groups

}  // namespace engine::physics_detail
