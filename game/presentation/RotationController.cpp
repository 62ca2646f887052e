/*
 * Turns the object a little in each update(). Scaling by deltaTime ties the turn to elapsed time:
 * speedY 40 over 0.5 s gives 20 degrees.
 */
#include "game/presentation/RotationController.h"

namespace game {

void RotationController::describe(engine::TypeBuilder<RotationController>& type) {
    type.name("RotationController")
        .field("speedX", &RotationController::speedX)
        .field("speedY", &RotationController::speedY)
        .field("speedZ", &RotationController::speedZ);
}

void RotationController::update() {
    transform().rotate(glm::vec3(speedX, speedY, speedZ) * time().deltaTime, engine::Space::Self);
}

}  // namespace game
