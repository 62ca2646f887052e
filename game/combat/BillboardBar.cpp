/*
 * Turns its object with the main camera every frame; without a main camera the last rotation
 * stays.
 */
#include "game/combat/BillboardBar.h"

#include "engine/render/Camera.h"
#include "game/state/GameManager.h"

namespace game {

void BillboardBar::describe(engine::TypeBuilder<BillboardBar>& type) {
    type.name("BillboardBar");
}

void BillboardBar::update() {
    if (GameManager::Instance().rocketLeagueMode) {
        return;
    }
    const engine::Camera* camera = engine::Camera::main(app());
    if (camera == nullptr) {
        return;
    }
    // The target is offset from the object's own position, so objects across the screen all turn
    // alike.
    transform().lookAt(transform().position() + camera->forward(), camera->up());
}

}  // namespace game
