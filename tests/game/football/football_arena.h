#pragma once

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "game/football/ballHandler.h"
#include "game/football/goalHandler.h"
#include "tests/support/gameplay_fixture.h"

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

// A collision as the ball sees a hit by `car` (its body and first collider).
engine::Collision hitBy(engine::GameObject& car);

}  // namespace testing_support
