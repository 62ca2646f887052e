/*
 * Runs an endless ball release cycle and pushes a player who touches this object. start() checks
 * the setup and launches throwCycle(), which waits, places the ball picked by counter, shows it,
 * waits again, hides it and moves counter on. Collisions are handled apart from that cycle and
 * share no state with it.
 */
#include "game/football/realeaseBall.h"

#include <string>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/car_parking.h"
#include "game/level/level_tables.h"

namespace game {

void realeaseBall::describe(engine::TypeBuilder<realeaseBall>& type) {
    type.name("realeaseBall")
        .field("Balls", &realeaseBall::Balls)
        .field("startPos", &realeaseBall::startPos)
        .field("counter", &realeaseBall::counter);
}

void realeaseBall::start() {
    if (Balls.empty()) {
        throw engine::Error("realeaseBall on \"" + gameObject().path() + "\": Balls is empty");
    }
    required(startPos, "realeaseBall.startPos");
    counter = 0;
    startCoroutine(throwCycle());
}

engine::GameObject& realeaseBall::currentBall() {
    return required(tableEntry(Balls, counter, "realeaseBall.Balls"),
                    "a ball of realeaseBall.Balls");
}

engine::Task realeaseBall::throwCycle() {
    while (true) {
        co_await engine::wait(pauseBetweenBalls);
        engine::GameObject& ball = currentBall();
        const engine::Transform& release = required(startPos, "realeaseBall.startPos").transform();
        // The ball is moved before it is switched on, so it appears at the release point. Only the
        // position comes from startPos; the ball keeps its own rotation.
        placeObject(ball, release.position(), ball.transform().rotation());
        ball.setActive(true);
        co_await engine::wait(ballOutTime);
        currentBall().setActive(false);
        // Wraps to the first ball after the last: with 3 balls counter runs 0, 1, 2, 0.
        counter = counter + 1 < static_cast<int>(Balls.size()) ? counter + 1 : 0;
    }
}

void realeaseBall::onCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject;
    if (other == nullptr) {
        return;
    }
    engine::GameObject* root = other;
    // The touching object may be a nested part, so the tag and the body are looked up on its
    // topmost ancestor.
    while (root->parent() != nullptr) {
        root = root->parent();
    }
    if (!root->compareTag("Player")) {
        return;
    }
    if (auto* body = root->getComponent<engine::Rigidbody>()) {
        body->addForce(transform().forward() * pushForce, engine::ForceMode::Force);
    }
}

}  // namespace game
