/*
 * Adds goals, score label holders and the goal and ball handlers to an opened gameplay scene, and
 * builds the collisions that tests pass to the ball. The returned struct only points at objects
 * and components of that scene, so it must not outlive it.
 */
#include "tests/game/football/football_arena.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

namespace testing_support {
namespace {

engine::GameObject& makeGoal(engine::Scene& scene, const char* tag, float z) {
    engine::GameObject& goal = scene.createObject(tag);
    // The tag decides which side scores; a goal without one counts nothing.
    goal.setTag(tag);
    goal.transform().setPosition({0.0f, 2.0f, z});
    auto& volume = goal.addComponent<engine::BoxCollider>();
    volume.size = {16.0f, 4.0f, 4.0f};
    volume.isTrigger = true;
    // Must stay the first child, because the aim point is reached through child(0).
    scene.createObject("aim", &goal);
    return goal;
}

engine::Animator& scoreDisplay(engine::Scene& scene, const char* name, engine::Text& label) {
    // Created under the label's present parent before the label moves beneath it, so the holder
    // takes the label's place in the hierarchy.
    engine::GameObject& holder = scene.createObject(name, label.gameObject().parent());
    label.gameObject().setParent(&holder);
    return holder.addComponent<engine::Animator>();
}

}  // namespace

FootballArena addFootballArena(gameControler& controller, float goalDistance) {
    engine::Scene& scene = controller.scene();
    FootballArena arena;
    arena.playerGoal = &makeGoal(scene, "playerPool", -goalDistance);
    arena.aiGoal = &makeGoal(scene, "enemyPool", goalDistance);
    arena.playerScoreAnimator = &scoreDisplay(scene, "playerScore", *controller.playerGoalsText);
    arena.aiScoreAnimator = &scoreDisplay(scene, "AIScore", *controller.AIGoalsText);
    // Handlers come last, when the tags, aim points and animators they work with are in place.
    arena.playerGoalHandler = &arena.playerGoal->addComponent<goalHandler>();
    arena.aiGoalHandler = &arena.aiGoal->addComponent<goalHandler>();
    arena.ball = &controller.ball->addComponent<ballHandler>();
    return arena;
}

engine::Collision hitBy(engine::GameObject& car) {
    engine::Collision collision;
    collision.gameObject = &car;
    collision.rigidbody = car.getComponent<engine::Rigidbody>();
    collision.collider = car.getComponent<engine::Collider>();
    return collision;
}

}  // namespace testing_support
