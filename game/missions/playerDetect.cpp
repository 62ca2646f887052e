/*
 * Plays a cry when the player's board hits something harmful and puts the player back on its feet
 * on request. awake caches the controller and the player's body, whose speed reacts uses to judge
 * a contact. The once flag links the two halves: onTriggerEnter sets it and resetCharacter clears
 * it.
 */
#include "game/missions/playerDetect.h"

#include "engine/physics/Collider.h"
#include "game/football/myBallScript.h"
#include "game/play/gameControler.h"
#include "game/state/GameManager.h"

namespace game {

void playerDetect::describe(engine::TypeBuilder<playerDetect>& type) {
    type.name("playerDetect")
        .field("GameControler", &playerDetect::GameControler)
        .field("hoverBoardRig", &playerDetect::hoverBoardRig)
        .field("once", &playerDetect::once)
        .method("resetCharacter", &playerDetect::resetCharacter)
        .method("gameOver", &playerDetect::gameOver);
}

void playerDetect::awake() {
    GameControler = gameControler::Instance();
    once = false;
    if (GameControler && GameControler->gamePlayer) {
        hoverBoardRig = GameControler->gamePlayer->getComponent<engine::Rigidbody>();
    }
}

// Water and running cars count at any speed. Other tags need a speed above 6, and "Ground" is left
// out even then: at 7 a wall reacts and the ground does not, while at exactly 6 neither does.
// Without a body the speed is taken as 0, so only water and cars are left.
bool playerDetect::reacts(const std::string& tag) const {
    const bool alwaysHurts = tag == "runningCar" || tag == "water";
    const float speed = hoverBoardRig ? glm::length(hoverBoardRig->velocity()) : 0.0f;
    if (speed > hardKnockSpeed && !alwaysHurts) {
        return tag != "Ground";
    }
    return alwaysHurts;
}

void playerDetect::onTriggerEnter(engine::Collider& other) {
    gameControler* level = GameControler.get();
    if (level == nullptr || !reacts(bodyObjectOf(other).tag()) || levelEnded(*level) || once) {
        return;
    }
    once = true;
    playNamedSound(*this, "ouch", faults_);
}

void playerDetect::resetCharacter() {
    // Cleared before the player is looked up, so the sound is armed again even when the reset
    // stops for want of a player.
    once = false;
    engine::GameObject* player = GameControler ? GameControler->gamePlayer.get() : nullptr;
    if (player == nullptr) {
        faults_.error(*this, "the level has no player object to reset");
        return;
    }
    // Read before the player is moved, because only the heading is kept; pitch and roll go to zero
    // in upright.
    const float yaw = player->transform().eulerAngles().y;
    const glm::vec3 position = GameManager::Instance().hoverBoardRespawnPos + glm::vec3(0, 1, 0);
    const glm::quat upright = engine::quatFromEuler({0.0f, yaw, 0.0f});
    if (auto* body = player->getComponent<engine::Rigidbody>()) {
        body->place(position, upright);
    } else {
        player->transform().setPositionAndRotation(position, upright);
    }
    if (auto* ball = player->getComponent<myBallScript>()) {
        ball->playerYValue = yaw;
    }
}

void playerDetect::gameOver() {
    if (GameControler) {
        GameControler->gameOverFunc();
    }
}

}  // namespace game
