#pragma once

#include <glm/glm.hpp>

#include "engine/core/engine.h"
#include "engine/render/Camera.h"

namespace desktop {

// Where the scene is seen from.
struct View {
    glm::vec3 eye{0.0f, 30.0f, -60.0f};
    glm::vec3 target{0.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearPlane = 0.3f;
    float farPlane = 1000.0f;

    glm::mat4 viewProjection(float aspect) const;
};

// A camera that trails the player's car: behind it and above, looking just over its roof. It
// eases toward that place over real time, so bumps and spins do not shake the picture, and jumps
// there at once the first time or after the car teleports.
class ChaseCamera {
public:
    View follow(const engine::Transform& car, float realDeltaTime);
    void reset() { placed_ = false; }

private:
    bool placed_ = false;
    glm::vec3 eye_{0.0f};
    glm::vec3 target_{0.0f};
    glm::vec3 heading_{0.0f, 0.0f, 1.0f};
};

// The view through a scene camera.
View cameraView(const engine::Camera& camera);

// An overview of the origin, for scenes without a car or camera.
View overview();

}  // namespace desktop
