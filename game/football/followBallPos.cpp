/*
 * Moves its object to the ball and copies the ball's yaw on every update, after start() has
 * insisted on a set Ball.
 */
#include "game/football/followBallPos.h"

namespace game {

void followBallPos::describe(engine::TypeBuilder<followBallPos>& type) {
    type.name("followBallPos").field("Ball", &followBallPos::Ball);
}

void followBallPos::start() {
    if (!Ball) {
        throw engine::Error("followBallPos on \"" + gameObject().path() +
                            "\": field Ball is not set");
    }
}

void followBallPos::update() {
    const engine::GameObject* ball = Ball.get();
    if (ball == nullptr) {
        return;
    }
    const glm::vec3 own = transform().eulerAngles();
    transform().setPosition(ball->transform().position());
    // Own angles (10, 20, 0) and a ball yaw of 90 give (10, 90, 0).
    transform().setEulerAngles({own.x, ball->transform().eulerAngles().y, own.z});
}

}  // namespace game
