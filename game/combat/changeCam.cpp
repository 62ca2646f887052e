/*
 * Swaps the active camera when an object tagged "Player" enters the volume carrying the expected
 * name.
 */
#include "game/combat/changeCam.h"

#include "engine/physics/Collider.h"
#include "game/combat/combat_shared.h"
#include "game/play/gameControler.h"

namespace game {

void changeCam::describe(engine::TypeBuilder<changeCam>& type) {
    type.name("changeCam").field("cam", &changeCam::cam);
}

void changeCam::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag("Player") || gameObject().name() != volumeName) {
        return;
    }
    // A missing level controller only skips switching the player camera off. The volume's own
    // camera is still turned on below, since the two references are tested separately.
    gameControler* level = levelInPlay(log(), "changeCam");
    if (engine::GameObject* playerCam = level != nullptr ? level->playerCam.get() : nullptr) {
        playerCam->setActive(false);
    }
    if (engine::GameObject* camera = cam.get()) {
        camera->setActive(true);
    }
}

}  // namespace game
