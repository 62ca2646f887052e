/*
 * Places its object at the ball's x and z on every update, with the height taken from the kick-off
 * point. The ball is read from the level controller once, in start(), so the controller must
 * already hold it by then.
 */
#include "game/football/followBall.h"

#include "game/level/level_tables.h"
#include "game/play/gameControler.h"

namespace game {

void followBall::describe(engine::TypeBuilder<followBall>& type) {
    type.name("followBall").field("ballPos", &followBall::ballPos);
}

void followBall::start() {
    ballPos = scene().find("ballPos");
    if (!ballPos) {
        throw engine::Error("followBall on \"" + gameObject().path() +
                            "\": no active object \"ballPos\"");
    }
    gameControler* level = gameControler::Instance();
    if (level == nullptr || !level->ball) {
        throw engine::Error("followBall on \"" + gameObject().path() +
                            "\": no level controller with a ball");
    }
    ball_ = level->ball;
}

void followBall::update() {
    const engine::GameObject* ball = ball_.get();
    const engine::GameObject* kickOff = ballPos.get();
    if (ball == nullptr || kickOff == nullptr) {
        return;
    }
    const glm::vec3 over = ball->transform().position();
    // A ball at (3, 5, 7) with the kick-off at height 1 gives (3, 1, 7).
    transform().setPosition({over.x, kickOff->transform().position().y, over.z});
}

}  // namespace game
