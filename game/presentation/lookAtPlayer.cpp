/*
 * Turns the object toward the level's ball in each update() until the level is won or lost. The
 * controller is looked up every time, so one that appears later is picked up.
 */
#include "game/presentation/lookAtPlayer.h"

#include "game/play/gameControler.h"

namespace game {

void lookAtPlayer::describe(engine::TypeBuilder<lookAtPlayer>& type) {
    type.name("lookAtPlayer");
}

void lookAtPlayer::update() {
    const gameControler* level = gameControler::Instance();
    if (level != nullptr && (level->gameWin || level->gameOver)) {
        return;
    }
    // A missing controller and a missing ball share one warning.
    const engine::GameObject* ball = level != nullptr ? level->ball.get() : nullptr;
    if (ball == nullptr) {
        noBall_.warn(*this, "no level controller ball to face");
        return;
    }
    transform().lookAt(ball->transform().position());
}

}  // namespace game
