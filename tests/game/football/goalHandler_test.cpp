/*
 * Follows a goal from the ball entering the volume to the restart: the score, sound and particles,
 * everyone back at kick-off and frozen, then a countdown until the clock runs again. ballInto()
 * calls the trigger by hand, and seconds() steps to either side of each delay. A goal counts only
 * while the controller's starttime is true, which is why SetUp first waits out the opening
 * countdown. The scores live in GameManager, while the latch named once belongs to each
 * goalHandler.
 */
#include "game/football/goalHandler.h"

#include "engine/audio/AudioSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleController.h"
#include "game/level/car_parking.h"
#include "game/state/GameManager.h"
#include "tests/game/football/football_arena.h"

using namespace game;

namespace testing_support {
namespace {

class GoalHandlerTest : public FootballTest {
protected:
    void SetUp() override {
        FootballTest::SetUp();
        seconds(3.1f);  // past the first "GO"
    }

    engine::Collider& ballCollider() { return *ball().getComponent<engine::Collider>(); }
    void ballInto(goalHandler& goal) { goal.onTriggerEnter(ballCollider()); }
    int playerGoals() { return GameManager::Instance().playerGoals; }
    int enemyGoals() { return GameManager::Instance().enemyGoals; }
    bool kinematic(engine::GameObject& car) {
        return car.getComponent<engine::Rigidbody>()->kinematic();
    }
    // The celebration adds an object of this name to the scene, so counting the name gives the
    // number of bursts.
    int particleCopies() {
        int count = 0;
        for (const auto& object : scene().objects()) {
            count += object->name() == "goalParticles" ? 1 : 0;
        }
        return count;
    }
};

TEST_F(GoalHandlerTest, AGoalIsCountedCelebratedAndSendsEveryoneBackToKickOff) {
    ASSERT_TRUE(controller().starttime);
    // The ball, a running shot and two cars are all put far from their kick-off state, so the
    // checks below pass only if the goal resets them.
    ball().getComponent<engine::Rigidbody>()->place({3.0f, 2.0f, 40.0f}, glm::quat(1, 0, 0, 0));
    ball().getComponent<engine::Rigidbody>()->setVelocity({0, 0, 9});
    arena.ball->followPlayerDirection = true;
    placeObject(playerCar(), {20, 0.6f, 30}, glm::quat(1, 0, 0, 0));
    placeObject(enemy(16, 1), {-20, 0.6f, -30}, glm::quat(1, 0, 0, 0));

    ballInto(*arena.aiGoalHandler);

    EXPECT_EQ(playerGoals(), 1);
    EXPECT_EQ(enemyGoals(), 0);
    EXPECT_TRUE(arena.aiGoalHandler->once);
    EXPECT_TRUE(controller().goalSound->isPlaying());
    // The animated label is that of the side that scored, although the ball went into the other
    // side's goal.
    EXPECT_TRUE(arena.playerScoreAnimator->isTriggerSet("start"));
    EXPECT_FALSE(arena.aiScoreAnimator->isTriggerSet("start"));
    EXPECT_FALSE(arena.ball->followPlayerDirection);
    EXPECT_EQ(particleCopies(), 1);
    // The particles stay where the ball went in, although the ball itself is already back, so its
    // position has to be taken before the reset.
    EXPECT_EQ(scene().find("goalParticles")->transform().position(), glm::vec3(3.0f, 2.0f, 40.0f));
    EXPECT_EQ(ball().transform().position(), glm::vec3(0.0f, 1.0f, 10.0f));
    EXPECT_EQ(ball().getComponent<engine::Rigidbody>()->velocity(), glm::vec3(0.0f));
    EXPECT_EQ(playerCar().transform().position(),
              scene().find("playerPos")->transform().position());
    EXPECT_EQ(enemy(16, 1).transform().position(),
              controller().AICarPoses[1]->transform().position());
    EXPECT_TRUE(kinematic(playerCar()));
    EXPECT_TRUE(kinematic(enemy(16, 1)));
    EXPECT_FALSE(playerCar().getComponent<engine::VehicleController>()->canControl);
    EXPECT_FALSE(controller().starttime);
    EXPECT_TRUE(controller().Story->activeSelf());
    EXPECT_EQ(controller().gameCountText->text, "3");
}

TEST_F(GoalHandlerTest, TheAIScoresInThePlayersGoal) {
    ballInto(*arena.playerGoalHandler);
    // The counter follows the scorer, not the owner of the goal: playerGoalHandler raises
    // enemyGoals.
    EXPECT_EQ(enemyGoals(), 1);
    EXPECT_EQ(playerGoals(), 0);
    EXPECT_TRUE(arena.aiScoreAnimator->isTriggerSet("start"));
}

TEST_F(GoalHandlerTest, TheBuzzerSoundsHalfASecondAfterTheGoal) {
    ballInto(*arena.aiGoalHandler);
    seconds(0.45f);
    EXPECT_FALSE(controller().buzzerSound->isPlaying());
    // Pushed just before the half second is up, so the low speed afterwards shows that the delayed
    // call stops the ball once more.
    ball().getComponent<engine::Rigidbody>()->setVelocity({1, 0, 0});
    seconds(0.1f);
    EXPECT_TRUE(controller().buzzerSound->isPlaying());
    // Stopped again: what is left is a step of settling on the ground.
    EXPECT_LT(glm::length(ball().getComponent<engine::Rigidbody>()->velocity()), 0.05f);
}

TEST_F(GoalHandlerTest, AGoalIgnoresTheBallForTwoSecondsWhileTheOtherGoalStaysOpen) {
    // The countdown after a goal outlasts the latch; the clock is forced on to see the latch alone.
    auto clockOn = [this] { controller().starttime = true; };
    ballInto(*arena.aiGoalHandler);
    // At 1.9 s the latch still rejects the ball even with the clock on, while the other goal has
    // its own latch and counts. At 2.1 s the first goal is open again and takes the score to 2.
    seconds(1.9f);
    clockOn();
    ballInto(*arena.aiGoalHandler);
    EXPECT_EQ(playerGoals(), 1);
    ballInto(*arena.playerGoalHandler);
    EXPECT_EQ(enemyGoals(), 1);
    seconds(0.2f);
    EXPECT_FALSE(arena.aiGoalHandler->once);
    // The goal at the other end stopped the clock again, so it has to be forced on a second time.
    clockOn();
    ballInto(*arena.aiGoalHandler);
    EXPECT_EQ(playerGoals(), 2);
}

TEST_F(GoalHandlerTest, OnlyTheBallCountsAndOnlyInATaggedGoal) {
    engine::GameObject& other = make("crate");
    other.setTag("Enemy");
    auto& crate = other.addComponent<engine::BoxCollider>();
    arena.aiGoalHandler->onTriggerEnter(crate);
    // A goal without a tag belongs to neither side, so even the real ball scores nothing there and
    // the clock keeps running.
    engine::GameObject& plain = make("plainGoal");
    plain.addComponent<goalHandler>();
    frames(1);
    plain.getComponent<goalHandler>()->onTriggerEnter(ballCollider());
    EXPECT_EQ(playerGoals() + enemyGoals(), 0);
    EXPECT_TRUE(controller().starttime);
}

TEST_F(GoalHandlerTest, TheMatchClockStandsStillFromTheGoalUntilGo) {
    seconds(2.0f);
    ballInto(*arena.playerGoalHandler);
    const float atGoal = controller().Timer;
    const std::string labelAtGoal = controller().timetxt->text;
    // The countdown takes three seconds: at 2.9 s it still shows its last number and the cars are
    // frozen, and 0.2 s later play is on.
    seconds(2.9f);
    EXPECT_EQ(controller().Timer, atGoal);
    EXPECT_EQ(controller().timetxt->text, labelAtGoal);
    EXPECT_EQ(controller().gameCountText->text, "1");
    EXPECT_TRUE(kinematic(enemy(16, 0)));
    seconds(0.2f);
    EXPECT_FALSE(controller().Story->activeSelf());
    EXPECT_TRUE(controller().starttime);
    EXPECT_FALSE(kinematic(enemy(16, 0)));
    EXPECT_TRUE(playerCar().getComponent<engine::VehicleController>()->canControl);
    // The timer counts down, so a smaller value means that it moves again.
    EXPECT_LT(controller().Timer, atGoal);
}

TEST_F(GoalHandlerTest, ABallPushedInAfterTheFinalWhistleIsNoGoal) {
    // Half a second is already little enough for the next frame to end the match, and with no
    // goals scored it ends as lost.
    controller().Timer = 0.5f;
    frames(1);
    ASSERT_TRUE(controller().gameOver);
    ballInto(*arena.aiGoalHandler);
    EXPECT_EQ(playerGoals(), 0);
    EXPECT_FALSE(controller().Story->activeSelf());
    EXPECT_FALSE(arena.aiGoalHandler->once);
    seconds(3.5f);
    EXPECT_TRUE(popup(2).activeSelf());
}

TEST_F(GoalHandlerTest, ABallInAGoalDuringTheCountdownIsNoGoalAndStartsNoSecondCountdown) {
    ballInto(*arena.aiGoalHandler);
    seconds(1.5f);
    // This goal has not been entered yet, so its latch is open and only the stopped clock can
    // reject the ball.
    ballInto(*arena.playerGoalHandler);
    EXPECT_EQ(enemyGoals(), 0);
    seconds(1.6f);  // the first countdown's "GO"
    ASSERT_TRUE(controller().starttime);
    // A second countdown begun at 1.5 s would finish at 4.5 s, before the 5.1 s reached below, and
    // would pull this car back from x = 15.
    placeObject(enemy(16, 0), {15.0f, 0.6f, -5.0f}, glm::quat(1, 0, 0, 0));
    seconds(2.0f);
    EXPECT_EQ(enemy(16, 0).transform().position().x, 15.0f) << "sent back by a second \"GO\"";
    EXPECT_EQ(playerGoals(), 1);
}

}  // namespace
}  // namespace testing_support
