/*
 * Turns a bystander towards the player every frame until the level ends, using the player object
 * held by the level controller.
 */
#include "game/missions/publicDetect.h"

#include "game/missions/mission_shared.h"
#include "game/play/gameControler.h"

namespace game {

void publicDetect::describe(engine::TypeBuilder<publicDetect>& type) {
    type.name("publicDetect")
        .field("chAnim", &publicDetect::chAnim)
        .field("GameControler", &publicDetect::GameControler);
}

void publicDetect::awake() {
    chAnim = gameObject().getComponent<engine::Animator>();
    GameControler = gameControler::Instance();
}

void publicDetect::update() {
    const gameControler* level = GameControler.get();
    const engine::GameObject* player = level != nullptr ? level->gamePlayer.get() : nullptr;
    // player is null whenever level is, so levelEnded is reached only with a level to look at.
    if (player == nullptr || levelEnded(*level)) {
        return;
    }
    const glm::vec3 target = player->transform().position();
    const glm::vec3 own = transform().position();
    // With the player straight above or below there is no horizontal direction to face, so the
    // present heading is kept. Giving the target this object's own height keeps the bystander from
    // tilting.
    if (glm::length(glm::vec2(target.x - own.x, target.z - own.z)) > 1e-4f) {
        transform().lookAt({target.x, own.y, target.z});
    }
}

}  // namespace game
