/*
 * Takes a chance from the player on contact with water, then either puts the car back or ends the
 * level. onTriggerEnter decides whether a fall counts, and fall runs the sequence and schedules
 * GameOver and makeOnceFalse by name. The count of used chances is shared through GameManager,
 * while once blocks repeats for this volume only.
 */
#include "game/missions/waterGameOver.h"

#include <string>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/changeCam.h"
#include "game/level/level_tables.h"
#include "game/play/gameControler.h"
#include "game/state/GameManager.h"

namespace game {

void waterGameOver::describe(engine::TypeBuilder<waterGameOver>& type) {
    type.name("waterGameOver")
        .field("GameControler", &waterGameOver::GameControler)
        .field("once", &waterGameOver::once)
        .method("GameOver", &waterGameOver::GameOver)
        .method("makeOnceFalse", &waterGameOver::makeOnceFalse);
}

void waterGameOver::awake() {
    GameControler = gameControler::Instance();
    once = false;
}

void waterGameOver::onTriggerEnter(engine::Collider& other) {
    gameControler* level = GameControler.get();
    if (!tagged(other, "Player") || level == nullptr || level->gameOver || level->gameWin || once) {
        return;
    }
    startCoroutine(fall());
}

engine::Task waterGameOver::fall() {
    gameControler& level = *GameControler;
    GameManager& state = GameManager::Instance();
    // Raised before the waits, so further contacts during the sequence cost nothing.
    once = true;
    // The count before the increment picks the icon: the first fall, at 0, hides healthBars[0].
    if (hasEntry(level.healthBars, state.gameChances) && level.healthBars[state.gameChances]) {
        level.healthBars[state.gameChances]->setActive(false);
    } else {
        // A stale count from a level that set no chances back, or too few icons.
        log_.error(*this, "gameControler.healthBars has no chance icon " +
                              std::to_string(state.gameChances));
    }
    ++state.gameChances;
    // Counts 1 and 2 respawn the car; count 3 falls through to the loss.
    if (state.gameChances < chances) {
        respawnPlayer(level);
        backToPlayerCamera(level);
        co_await engine::wait(1.0f);
        invoke("makeOnceFalse", 2.0f);
    } else {
        // Set at once although the result comes 1 s later, so no other volume counts a fall
        // meanwhile.
        level.gameOver = true;
        level.hideControls();
        invoke("GameOver", 1.0f);
        invoke("makeOnceFalse", 2.0f);
    }
}

void waterGameOver::respawnPlayer(gameControler& level) {
    const GameManager& state = GameManager::Instance();
    engine::GameObject* car = level.playerCar();
    if (car == nullptr) {
        log_.error(*this, "the player's current car is missing");
        return;
    }
    glm::vec3 position = state.monsterTruckRespawnPos;
    if (state.checkPointHit) {
        // A checkpoint position at height 12 puts the car at 4.
        position.y -= checkpointHeight;
    }
    const glm::quat rotation = engine::quatFromEuler(state.monsterTruckRespawnRot);
    if (auto* body = car->getComponent<engine::Rigidbody>()) {
        // Spin from the fall would otherwise carry over to the new pose.
        body->setAngularVelocity(glm::vec3(0.0f));
        body->place(position, rotation);
    } else {
        car->transform().setPositionAndRotation(position, rotation);
    }
}

void waterGameOver::backToPlayerCamera(gameControler& level) {
    if (level.playerCam) {
        level.playerCam->setActive(true);
    }
    if (changeCam* switcher = scene().findObjectOfType<changeCam>()) {
        if (switcher->cam) {
            switcher->cam->setActive(false);
        }
    }
}

void waterGameOver::GameOver() {
    if (GameControler) {
        GameControler->gameOverFunc();
    }
}

void waterGameOver::makeOnceFalse() {
    if (GameControler) {
        // The camera is set back once more before re-arming, in case it was switched during the
        // wait.
        backToPlayerCamera(*GameControler);
    }
    once = false;
}

}  // namespace game
