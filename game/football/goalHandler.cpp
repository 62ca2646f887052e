/*
 * Detects the ball entering a goal, adds the point to the shared GameManager score and sends the
 * match back to kick-off. onTriggerEnter() filters the contact, countGoal() scores and celebrates,
 * and ResetBall() restores ball, cars and countdown. Two delayed calls finish the job:
 * resetAgain() after 0.5 s and setGoalOpenAgain() after 2 s. start() has to run first, because it
 * finds the kick-off point and the score animators used on a goal.
 */
#include "game/football/goalHandler.h"

#include <string>

#include "engine/physics/Collider.h"
#include "game/football/ballHandler.h"
#include "game/level/car_parking.h"
#include "game/level/level_tables.h"
#include "game/play/gameControler.h"
#include "game/state/GameManager.h"

namespace game {

namespace {

// An unset source is skipped silently, so the sounds are optional, unlike the particles and
// animators, whose absence throws.
void playSound(const engine::Ref<engine::AudioSource>& source) {
    if (engine::AudioSource* target = source.get()) {
        target->play();
    }
}

}  // namespace

void goalHandler::describe(engine::TypeBuilder<goalHandler>& type) {
    type.name("goalHandler")
        .field("once", &goalHandler::once)
        .field("ballPosObject", &goalHandler::ballPosObject)
        .field("playerAnimator", &goalHandler::playerAnimator)
        .field("AIAnimator", &goalHandler::AIAnimator)
        .method("ResetBall", &goalHandler::ResetBall)
        .method("resetAgain", &goalHandler::resetAgain)
        .method("setGoalOpenAgain", &goalHandler::setGoalOpenAgain);
}

// Throws when there is no controller, so a caller that must tolerate its absence checks
// gameControler::Instance() first, as onTriggerEnter() does.
gameControler& goalHandler::controller() const {
    gameControler* level = gameControler::Instance();
    if (level == nullptr) {
        throw engine::Error("goalHandler on \"" + gameObject().path() + "\": no level controller");
    }
    return *level;
}

void goalHandler::start() {
    ballPosObject = scene().find("ballPos");
    if (!ballPosObject) {
        throw engine::Error("goalHandler on \"" + gameObject().path() +
                            "\": no active object \"ballPos\"");
    }
    playerAnimator = animatorAbove(controller().playerGoalsText, "playerGoalsText");
    AIAnimator = animatorAbove(controller().AIGoalsText, "AIGoalsText");
}

// The Animator is expected on the direct parent of the score label, not on the label itself. A
// label without a parent ends in the same error as a parent without an Animator.
engine::Animator& goalHandler::animatorAbove(const engine::Ref<engine::Text>& label,
                                             const char* what) const {
    engine::GameObject* holder =
        required(label, std::string("gameControler.") + what).gameObject().parent();
    engine::Animator* animator =
        holder != nullptr ? holder->getComponent<engine::Animator>() : nullptr;
    if (animator == nullptr) {
        throw engine::Error("goalHandler on \"" + gameObject().path() + "\": the parent of " +
                            what + " has no Animator");
    }
    return *animator;
}

void goalHandler::onTriggerEnter(engine::Collider& other) {
    engine::GameObject& entering = other.gameObject();
    if (once || !entering.compareTag("Ball")) {
        return;
    }
    // The side comes from this goal's own tag, not from who touched the ball last, so an own goal
    // counts for the opponent. A goal with neither tag counts nothing.
    const bool byPlayer = gameObject().compareTag("enemyPool");
    if (!byPlayer && !gameObject().compareTag("playerPool")) {
        return;
    }
    // A goal in a scene that has lost its level controller is a state of play: nothing counts.
    if (gameControler::Instance() == nullptr) {
        return;
    }
    // A goal counts only while the match clock runs. During a countdown a goal would start a
    // second countdown whose "GO" puts the cars back to their start poses in mid-play; after the
    // final whistle it would change a decided score and restart play over the result.
    if (!controller().starttime) {
        return;
    }
    countGoal(byPlayer, entering.transform().position());
}

void goalHandler::countGoal(bool byPlayer, const glm::vec3& ballPosition) {
    // Set before anything else, so a ball that enters this goal again within the next 2 s is not
    // counted twice. The flag belongs to this goal alone.
    once = true;
    playSound(controller().goalSound);
    GameManager& state = GameManager::Instance();
    // The conditional yields the counter itself, not a copy: at 1 to 2, a goal by the player makes
    // it 2 to 2.
    ++(byPlayer ? state.playerGoals : state.enemyGoals);
    genParticles(ballPosition);
    engine::Animator& display =
        required(byPlayer ? playerAnimator : AIAnimator, "goalHandler score animator");
    display.setEnabled(true);
    display.setTrigger("start");
    // The string has to match the name listed in describe(). Without this call, once would stay
    // true and the goal would count nothing more.
    invoke("setGoalOpenAgain", reopenDelay);
    ResetBall();
}

void goalHandler::genParticles(const glm::vec3& hitPoint) {
    const auto& burst = controller().goalParticles;
    if (!burst) {
        throw engine::Error("level build: gameControler.goalParticles is not set");
    }
    scene().instantiate(*burst).transform().setPosition(hitPoint);
}

void goalHandler::ResetBall() {
    // Ends a running assisted shot first; otherwise ballHandler's next update would pull the ball
    // off its spot again.
    if (ballHandler* handler = ballHandler::Instance()) {
        handler->resetPowers();
    }
    gameControler& level = controller();
    engine::GameObject& ball = required(level.ball, "gameControler.ball");
    const engine::Transform& kickOff =
        required(ballPosObject, "goalHandler.ballPosObject").transform();
    // The ball is set one unit above the kick-off point: a point at height 0.5 puts it at 1.5.
    placeObject(ball, kickOff.position() + glm::vec3(0.0f, 1.0f, 0.0f),
                engine::quatFromEuler(kickOff.eulerAngles()));
    stopCarBody(ball);
    level.resetCar();
    level.handleActivationOfAICars(false);
    // Closes the clock check in onTriggerEnter() for both goals, so even after once is cleared no
    // goal counts until the clock runs again.
    level.starttime = false;
    level.GameStory();
    invoke("resetAgain", buzzerDelay);
}

void goalHandler::resetAgain() {
    gameControler& level = controller();
    stopCarBody(required(level.ball, "gameControler.ball"));
    playSound(level.buzzerSound);
}

void goalHandler::setGoalOpenAgain() {
    once = false;
}

}  // namespace game
