#include "apps/desktop/chase_camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace desktop {
namespace {

constexpr float followDistance = 9.0f;
constexpr float followHeight = 4.0f;
constexpr float lookHeight = 1.2f;
constexpr float easeRate = 6.0f;  // per second
constexpr float teleportDistance = 25.0f;

}  // namespace

glm::mat4 View::viewProjection(float aspect) const {
    const glm::mat4 projection =
        glm::perspective(glm::radians(fieldOfView), aspect, nearPlane, farPlane);
    // The game's world is left-handed (a transform's right() is +x beside forward +z and up +y)
    // and glm's lookAt right-handed: mirrored back, what lies on the camera's right shows on the
    // right, so a car steered right turns right on the screen.
    const glm::mat4 mirror = glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f));
    return projection * mirror * glm::lookAt(eye, target, up);
}

View ChaseCamera::follow(const engine::Transform& car, float realDeltaTime) {
    const glm::vec3 position = car.position();
    glm::vec3 forward = car.forward();
    forward.y = 0.0f;
    if (glm::length(forward) > 1e-3f) {
        heading_ = glm::normalize(forward);
    }
    const glm::vec3 wantedEye =
        position - heading_ * followDistance + glm::vec3(0.0f, followHeight, 0.0f);
    const glm::vec3 wantedTarget = position + glm::vec3(0.0f, lookHeight, 0.0f);
    if (!placed_ || glm::length(wantedTarget - target_) > teleportDistance) {
        eye_ = wantedEye;
        target_ = wantedTarget;
        placed_ = true;
    } else {
        const float blend = 1.0f - std::exp(-easeRate * realDeltaTime);
        eye_ += (wantedEye - eye_) * blend;
        target_ += (wantedTarget - target_) * blend;
    }
    View view;
    view.eye = eye_;
    view.target = target_;
    return view;
}

View cameraView(const engine::Camera& camera) {
    const engine::Transform& transform = camera.transform();
    View view;
    view.eye = transform.position();
    view.target = view.eye + transform.forward();
    view.up = transform.up();
    view.fieldOfView = camera.fieldOfView;
    view.nearPlane = camera.nearClipPlane;
    view.farPlane = camera.farClipPlane;
    return view;
}

View overview() {
    return {};
}

}  // namespace desktop
