#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/engine.h"
#include "engine/ui/Text.h"

namespace game {

class gameControler;

// One goal of a football arena. The goal tagged "enemyPool" counts the player's goals, the one
// tagged "playerPool" the AI's, while the match clock runs. A goal is celebrated, then the ball
// and the cars go back to kick-off and the countdown runs again; the goal ignores the ball for
// 2 s afterwards.
class goalHandler : public engine::Behaviour<goalHandler> {
public:
    static void describe(engine::TypeBuilder<goalHandler>& type);

    // How long a goal ignores the ball after counting one, and when the buzzer sounds.
    static constexpr float reopenDelay = 2.0f;
    static constexpr float buzzerDelay = 0.5f;

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;

    // Ball and shots back to kick-off, cars to their start poses, frozen until the countdown's
    // "GO"; the match clock stops until then.
    void ResetBall();
    // Stops the ball once more and sounds the restart buzzer.
    void resetAgain();
    void setGoalOpenAgain();
    // A goal burst at the given point.
    void genParticles(const glm::vec3& hitPoint);

    bool once = false;
    engine::Ref<engine::GameObject> ballPosObject;
    engine::Ref<engine::Animator> playerAnimator;
    engine::Ref<engine::Animator> AIAnimator;

private:
    gameControler& controller() const;
    engine::Animator& animatorAbove(const engine::Ref<engine::Text>& label, const char* what) const;
    void countGoal(bool byPlayer, const glm::vec3& ballPosition);
};

}  // namespace game
