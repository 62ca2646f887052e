/*
 * Places this object behind and above a target once per frame, in lateUpdate(), and then turns it
 * to face that target. start() may first replace the target with bikeObject. Yaw and height are
 * smoothed from the object's own current transform, so each frame continues from where the
 * previous one ended.
 */
#include "game/presentation/CameraFollowScript.h"

#include "game/presentation/presentation_shared.h"

namespace game {

void CameraFollowScript::describe(engine::TypeBuilder<CameraFollowScript>& type) {
    type.name("CameraFollowScript")
        .field("target", &CameraFollowScript::target)
        .field("distance", &CameraFollowScript::distance)
        .field("height", &CameraFollowScript::height)
        .field("rotationDamping", &CameraFollowScript::rotationDamping)
        .field("heightDamping", &CameraFollowScript::heightDamping)
        .field("changeAngle", &CameraFollowScript::changeAngle)
        .field("findBikeTarget", &CameraFollowScript::findBikeTarget)
        .field("bikeObject", &CameraFollowScript::bikeObject);
}

void CameraFollowScript::start() {
    if (findBikeTarget) {
        target = bikeObject;
    }
}

void CameraFollowScript::lateUpdate() {
    engine::GameObject* followed = target.get();
    if (followed == nullptr) {
        return;
    }
    const engine::Transform& aim = followed->transform();
    const float dt = time().deltaTime;
    const glm::vec3 aimPosition = aim.position();
    // The short way round is taken: from 350 to 10 degrees at fraction 0.5 the result is 360, not
    // 180.
    const float yaw =
        lerpAngle(transform().eulerAngles().y, aim.eulerAngles().y, rotationDamping * dt);
    const float cameraHeight =
        lerpClamped(transform().position().y, aimPosition.y + height, heightDamping * dt);
    const glm::vec3 behind = engine::quatFromEuler({0.0f, yaw, 0.0f}) * glm::vec3(0, 0, 1);
    glm::vec3 placed = aimPosition - behind * distance;
    // The offset behind is horizontal, so the smoothed height replaces y entirely.
    placed.y = cameraHeight;
    // The position is set before lookAt, which aims from where the camera stands.
    transform().setPosition(placed);
    transform().lookAt(aimPosition + glm::vec3(0.0f, changeAngle, 0.0f));
}

}  // namespace game
