#include "game/football/ballHandler.h"

#include <string>

#include "engine/core/instance_slot.h"
#include "engine/core/math_util.h"
#include "engine/physics/Collider.h"
#include "engine/vehicle/VehicleController.h"
#include "game/level/level_tables.h"
#include "game/play/gameControler.h"

namespace game {

namespace {

bool isCarTag(const engine::GameObject& object) {
    return object.compareTag("Enemy") || object.compareTag("Player");
}

// The tagged car side of a contact: the touching collider's own object (a part volume carries its
// car's tag), else the object that owns the touching body.
const engine::GameObject* hittingCar(const engine::Collision& collision) {
    if (collision.collider != nullptr && isCarTag(collision.collider->gameObject())) {
        return &collision.collider->gameObject();
    }
    if (collision.gameObject != nullptr && isCarTag(*collision.gameObject)) {
        return collision.gameObject;
    }
    return nullptr;
}

}  // namespace

void ballHandler::describe(engine::TypeBuilder<ballHandler>& type) {
    type.name("ballHandler")
        .field("playerpoolChildObject", &ballHandler::playerpoolChildObject)
        .field("enemyPoolChildObject", &ballHandler::enemyPoolChildObject)
        .field("ballRig", &ballHandler::ballRig)
        .field("multiplicationFactor", &ballHandler::multiplicationFactor)
        .field("followDirection", &ballHandler::followDirection)
        .field("followPlayerDirection", &ballHandler::followPlayerDirection)
        .field("timer", &ballHandler::timer)
        .field("maxTime", &ballHandler::maxTime)
        .field("playerTimer", &ballHandler::playerTimer)
        .field("playermaxTime", &ballHandler::playermaxTime)
        .method("resetPowers", &ballHandler::resetPowers);
}

ballHandler* ballHandler::Instance() {
    return engine::currentInstance<ballHandler>();
}

void ballHandler::start() {
    engine::setCurrentInstance(this);
    playerpoolChildObject = aimPointOf("playerPool");
    enemyPoolChildObject = aimPointOf("enemyPool");
    kickOff_ = scene().find("ballPos");
    ballRig = getComponent<engine::Rigidbody>();
    if (!ballRig) {
        throw engine::Error("ballHandler on \"" + gameObject().path() +
                            "\": the ball has no Rigidbody");
    }
}

engine::GameObject& ballHandler::aimPointOf(const char* goalTag) const {
    engine::GameObject* goal = scene().findWithTag(goalTag);
    engine::GameObject* aim = goal != nullptr ? goal->child(0) : nullptr;
    if (aim == nullptr) {
        throw engine::Error("ballHandler on \"" + gameObject().path() +
                            "\": no active object tagged \"" + goalTag +
                            "\" with an aim point as its first child");
    }
    return *aim;
}

engine::Rigidbody& ballHandler::body() const {
    return required(ballRig, "ballHandler.ballRig");
}

void ballHandler::onCollisionEnter(const engine::Collision& collision) {
    const engine::GameObject* other = hittingCar(collision);
    // Only cars move the ball; the speed is the car's, found at or above the touching object.
    const auto* car =
        other != nullptr ? other->getComponentInParent<engine::VehicleController>() : nullptr;
    if (car == nullptr) {
        return;
    }
    if (other->compareTag("Enemy")) {
        hitByEnemy(car->speed);
    } else {
        hitByPlayer(*other, car->speed);
    }
}

void ballHandler::hitByEnemy(float speed) {
    if (speed > shotSpeed) {
        followDirection = true;
        return;
    }
    kick(speed);
}

void ballHandler::hitByPlayer(const engine::GameObject& car, float speed) {
    if (facesAttackDirection(car) && speed > shotSpeed) {
        followPlayerDirection = true;
        return;
    }
    kick(speed);
}

bool ballHandler::facesAttackDirection(const engine::GameObject& car) const {
    // Without a level controller (a state during play) there is no attack direction: no shot.
    gameControler* controller = gameControler::Instance();
    const engine::GameObject* direction =
        controller != nullptr ? controller->AIDirection.get() : nullptr;
    if (direction == nullptr) {
        return false;
    }
    const glm::vec3 attack = direction->transform().forward();
    const int angle =
        engine::roundHalfEven(engine::angleBetween(car.transform().forward(), attack));
    return angle < shotAngleLimit;
}

// Along the ball's own backward axis, which wanders as it rolls: a kick pushes, the assist's pull
// toward the goal afterwards does the aiming. Kept as the game plays.
void ballHandler::kick(float speed) {
    const float magnitude = multiplicationFactor * (speed * 0.5f);
    body().addForce(-transform().forward() * magnitude, engine::ForceMode::Impulse);
}

void ballHandler::update() {
    putBackIfOut();
    const float step = time().deltaTime;
    // The assist pulls once per rendered frame, not per physics step, as the game has always
    // pulled: its strength was tuned that way.
    if (followDirection) {
        pullToward(playerpoolChildObject, multiplicationFactor * 0.5f);
        timer += step;
        if (timer > maxTime) {
            followDirection = false;
            timer = 0.0f;
        }
    }
    if (followPlayerDirection) {
        pullToward(enemyPoolChildObject, multiplicationFactor);
        playerTimer += step;
        if (playerTimer > playermaxTime) {
            followPlayerDirection = false;
            playerTimer = 0.0f;
        }
    }
}

// The pitch holds the ball, but a ball that still gets out would leave the match without one.
void ballHandler::putBackIfOut() {
    const engine::GameObject* spot = kickOff_.get();
    if (spot == nullptr ||
        transform().position().y > spot->transform().position().y - outOfPlayDepth) {
        return;
    }
    log().warning("ball out of play at " + std::to_string(transform().position().x) + ", " +
                  std::to_string(transform().position().z) + ": put back on its spot");
    resetPowers();
    body().place(spot->transform().position() + glm::vec3(0.0f, 1.0f, 0.0f),
                 engine::quatFromEuler(spot->transform().eulerAngles()));
}

void ballHandler::pullToward(const engine::Ref<engine::GameObject>& aim, float scale) {
    const glm::vec3 target = required(aim, "ballHandler aim point").transform().position();
    body().addForce((target - transform().position()) * scale, engine::ForceMode::Force);
}

void ballHandler::resetPowers() {
    followDirection = false;
    followPlayerDirection = false;
    timer = 0.0f;
    playerTimer = 0.0f;
    engine::Rigidbody& rig = body();
    rig.setVelocity(glm::vec3(0.0f));
    rig.setAngularVelocity(glm::vec3(0.0f));
}

}  // namespace game
