#pragma once

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "game/football/ballHandler.h"
#include "game/football/goalHandler.h"
#include "tests/support/gameplay_fixture.h"

using namespace game;

namespace testing_support {

// Goals and a ball handler added to the gameplay scene of a football level: the AI's goal
// ("enemyPool", where the player scores) lies ahead of the player along +z, the player's goal
// ("playerPool") behind. Each goal has a trigger box and an aim point as its first child; the two
// score labels get parents of their own with an Animator each.
struct FootballArena {
    engine::GameObject* playerGoal = nullptr;
    engine::GameObject* aiGoal = nullptr;
    goalHandler* playerGoalHandler = nullptr;
    goalHandler* aiGoalHandler = nullptr;
    ballHandler* ball = nullptr;
    engine::Animator* playerScoreAnimator = nullptr;
    engine::Animator* aiScoreAnimator = nullptr;
};

// Call after openGameplay and before the first frame.
FootballArena addFootballArena(gameControler& controller, float goalDistance = 40.0f);

// A football level with its arena, past its first frame.
class FootballTest : public GameplayTest {
protected:
    void SetUp() override {
        GameplayOptions football;
        football.mode = PlayMode::Football;
        openGameplay(football);
        arena = addFootballArena(controller());
        frames(1);
    }

    engine::GameObject& ball() { return *controller().ball; }

    FootballArena arena;
};

// A collision as the ball sees a hit by `car` (its body and first collider).
engine::Collision hitBy(engine::GameObject& car);

}  // namespace testing_support
