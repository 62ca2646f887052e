/*
 * Turns a runaway's crossing of the line into a lost level. onTriggerEnter marks the loss at once,
 * and the delayed gameOver then has the controller carry it out.
 */
#include "game/missions/prisonEscapeChecker.h"

#include "engine/physics/Collider.h"
#include "game/play/gameControler.h"

namespace game {

void prisonEscapeChecker::describe(engine::TypeBuilder<prisonEscapeChecker>& type) {
    type.name("prisonEscapeChecker")
        .field("GameControler", &prisonEscapeChecker::GameControler)
        .method("gameOver", &prisonEscapeChecker::gameOver);
}

void prisonEscapeChecker::awake() {
    GameControler = gameControler::Instance();
}

void prisonEscapeChecker::onTriggerEnter(engine::Collider& other) {
    gameControler* level = GameControler.get();
    if (level == nullptr || !(tagged(other, "run") || tagged(other, "companion")) ||
        level->gameOver || level->gameWin) {
        return;
    }
    if (engine::GameObject* alarm = gameObject().child(0)) {
        alarm->setActive(true);
    }
    // Set now and not after the delay: the test above reads it, so a second runaway crossing
    // within the 6 s does not queue another loss.
    level->gameOver = true;
    level->hideControls();
    invoke("gameOver", lossDelay);
}

void prisonEscapeChecker::gameOver() {
    if (GameControler) {
        GameControler->gameOverFunc();
    }
}

}  // namespace game
