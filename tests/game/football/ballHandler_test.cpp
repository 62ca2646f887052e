/*
 * Checks how the ball answers a car: a fast enough hit starts a timed pull toward a goal, and
 * other hits by a tagged car give one impulse along the ball's backward axis. Hits are handed over
 * as collisions built by hitBy(), after prepareCar() has set the car's heading and speed. The AI
 * and the player each have a shot flag and a timer of their own on the ball, and resetPowers()
 * clears both, so the looping tests call it before each case.
 */
#include "game/football/ballHandler.h"

#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleController.h"
#include "game/level/car_parking.h"
#include "tests/game/football/football_arena.h"

using namespace game;

namespace testing_support {
namespace {

class BallHandlerTest : public FootballTest {
protected:
    engine::Rigidbody& ballBody() { return *ball().getComponent<engine::Rigidbody>(); }

    // The car faces `yaw` degrees away from the attack direction (+z) and drives at `speed`.
    void prepareCar(engine::GameObject& car, float yaw, float speed) {
        car.transform().setEulerAngles({0.0f, yaw, 0.0f});
        // Only the controller's speed value is set and the body gets no velocity here, so the
        // tests choose the exact speed that the ball reads.
        car.getComponent<engine::VehicleController>()->speed = speed;
    }

    // Away from every car, so a pulled ball rolls freely.
    void moveBallAside() { ballBody().place({-40.0f, 1.0f, 0.0f}, glm::quat(1, 0, 0, 0)); }
};

struct HitCase {
    bool byPlayer;
    float yaw;
    float speed;
    bool shot;
};

TEST_F(BallHandlerTest, FastHitsStartShotsAndOtherHitsKickAlongTheBallsBackward) {
    // Both sides need a speed above 25 for a shot. The player must also face the attack direction,
    // with the limit between 89.4 and 89.6 degrees to either side: 271 is 89 degrees the other way
    // and still shoots. The AI shoots even when turned by 180.
    const HitCase cases[] = {
        {false, 0.0f, 25.0f, false},  {false, 0.0f, 25.1f, true},   {false, 180.0f, 30.0f, true},
        {true, 0.0f, 25.0f, false},   {true, 0.0f, 25.1f, true},    {true, 89.4f, 100.0f, true},
        {true, 89.6f, 100.0f, false}, {true, 90.0f, 100.0f, false}, {true, 180.0f, 300.0f, false},
        {true, 271.0f, 60.0f, true},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.byPlayer ? "player" : "AI") << " yaw " << c.yaw << " speed " << c.speed);
        // Ends a shot that the previous case started, as its flag would otherwise still be set.
        arena.ball->resetPowers();
        engine::GameObject& car = c.byPlayer ? playerCar() : enemy(16, 0);
        prepareCar(car, c.yaw, c.speed);
        const glm::vec3 before = ballBody().velocity();
        // The kick follows the ball's own orientation, not the car's heading or the direction of
        // the hit.
        const glm::vec3 backward = -ball().transform().forward();

        arena.ball->onCollisionEnter(hitBy(car));

        const glm::vec3 change = ballBody().velocity() - before;
        EXPECT_EQ(arena.ball->followDirection, c.shot && !c.byPlayer);
        EXPECT_EQ(arena.ball->followPlayerDirection, c.shot && c.byPlayer);
        // A kick changes the velocity by 70 * speed * 0.5 over the ball's mass of 30: at speed 25
        // that is 875 / 30, about 29.2. A shot changes nothing during the call, since its pull
        // acts in later frames.
        const glm::vec3 expected =
            c.shot ? glm::vec3(0.0f) : backward * (70.0f * c.speed * 0.5f / 30.0f);
        EXPECT_NEAR(glm::length(change - expected), 0.0f, 1e-3f);
    }
}

TEST_F(BallHandlerTest, AnAICarAtTwentyFiveKicksWithImpulse875) {
    prepareCar(enemy(16, 0), 0.0f, 25.0f);
    const glm::vec3 before = ballBody().velocity();
    arena.ball->onCollisionEnter(hitBy(enemy(16, 0)));
    EXPECT_NEAR(glm::length(ballBody().velocity() - before) * ballBody().mass, 875.0f, 1e-2f);
}

TEST_F(BallHandlerTest, HitsByUntaggedOrCarlessObjectsDoNothing) {
    // The parked car is fast enough for a shot but lacks a tag that counts, while the post has the
    // tag but was given no vehicle controller. Each must be ignored without even a kick.
    engine::GameObject& parked = enemy(16, 1);
    parked.setTag("Untagged");
    prepareCar(parked, 0.0f, 100.0f);
    engine::GameObject& post = make("post");
    post.setTag("Enemy");
    const glm::vec3 before = ballBody().velocity();
    arena.ball->onCollisionEnter(hitBy(parked));
    arena.ball->onCollisionEnter(hitBy(post));
    EXPECT_FALSE(arena.ball->followDirection);
    EXPECT_EQ(ballBody().velocity(), before);
}

struct ShotCase {
    bool byPlayer;
    // Seconds that the pull lasts, 3 for the AI and 2 for the player.
    float length;
    float towardZ;  // sign of the pull along z
};

TEST_F(BallHandlerTest, AShotPullsTheBallTowardItsGoalForItsLengthOnly) {
    // The pull overshoots the aim point inside the goal; the goals must not end the shot here.
    arena.playerGoalHandler->setEnabled(false);
    arena.aiGoalHandler->setEnabled(false);
    const ShotCase cases[] = {{false, 3.0f, -1.0f}, {true, 2.0f, 1.0f}};
    for (const ShotCase& c : cases) {
        SCOPED_TRACE(c.byPlayer ? "player shot" : "AI shot");
        arena.ball->resetPowers();
        moveBallAside();
        frames(30);
        engine::GameObject& car = c.byPlayer ? playerCar() : enemy(16, 0);
        prepareCar(car, 0.0f, 40.0f);
        const float startZ = ball().transform().position().z;
        arena.ball->onCollisionEnter(hitBy(car));
        // Held by reference, so the checks below read the flag as it stands after each step of
        // time.
        bool& running =
            c.byPlayer ? arena.ball->followPlayerDirection : arena.ball->followDirection;

        seconds(0.5f);
        // Multiplying by the sign makes one check serve both directions: more than one unit toward
        // the goal being attacked.
        EXPECT_GT((ball().transform().position().z - startZ) * c.towardZ, 1.0f);
        // Together with the half second above this stops 0.1 s short of the end, and the next 0.2
        // s passes it: the AI's shot still runs at 2.9 s and is over at 3.1 s.
        seconds(c.length - 0.6f);
        EXPECT_TRUE(running);
        seconds(0.2f);
        EXPECT_FALSE(running);
        EXPECT_EQ(c.byPlayer ? arena.ball->playerTimer : arena.ball->timer, 0.0f);
    }
}

TEST_F(BallHandlerTest, FurtherHitsNeitherCancelNorRestartARunningShot) {
    moveBallAside();
    prepareCar(enemy(16, 0), 0.0f, 40.0f);
    arena.ball->onCollisionEnter(hitBy(enemy(16, 0)));
    seconds(1.0f);
    const float elapsed = arena.ball->timer;
    // No frame runs between these hits, so the timer must stay exactly equal. The AI hit at 40 may
    // not restart the shot, the one at 5 may not cancel it, and the player's hit starts a second
    // shot beside it.
    arena.ball->onCollisionEnter(hitBy(enemy(16, 0)));
    prepareCar(enemy(16, 0), 0.0f, 5.0f);
    arena.ball->onCollisionEnter(hitBy(enemy(16, 0)));
    prepareCar(playerCar(), 0.0f, 40.0f);
    arena.ball->onCollisionEnter(hitBy(playerCar()));
    EXPECT_TRUE(arena.ball->followDirection);
    EXPECT_TRUE(arena.ball->followPlayerDirection);
    EXPECT_EQ(arena.ball->timer, elapsed);
}

TEST_F(BallHandlerTest, ResetPowersEndsBothShotsAndStopsTheBall) {
    prepareCar(enemy(16, 0), 0.0f, 40.0f);
    prepareCar(playerCar(), 0.0f, 40.0f);
    arena.ball->onCollisionEnter(hitBy(enemy(16, 0)));
    arena.ball->onCollisionEnter(hitBy(playerCar()));
    // Lets both timers and the pull get going, so the zeros below are not just starting values.
    frames(10);
    arena.ball->resetPowers();
    EXPECT_FALSE(arena.ball->followDirection);
    EXPECT_FALSE(arena.ball->followPlayerDirection);
    EXPECT_EQ(arena.ball->timer, 0.0f);
    EXPECT_EQ(arena.ball->playerTimer, 0.0f);
    EXPECT_EQ(ballBody().velocity(), glm::vec3(0.0f));
    EXPECT_EQ(ballBody().angularVelocity(), glm::vec3(0.0f));
}

// A ball that got out of the arena and fell would leave the match without a ball.
TEST_F(BallHandlerTest, ABallFallenOffThePitchIsPutBackOnItsSpot) {
    ballBody().place({300.0f, -30.0f, 0.0f}, glm::quat(1, 0, 0, 0));
    ballBody().setVelocity({0.0f, -40.0f, 0.0f});
    frames(2);
    const glm::vec3 spot = app.scene().find("ballPos")->transform().position();
    EXPECT_LT(glm::distance(ball().transform().position(), spot + glm::vec3(0, 1, 0)), 0.5f);
    // The ball was falling at 40, so a speed this small shows that the fall was stopped and not
    // only that the position changed.
    EXPECT_GT(ballBody().velocity().y, -5.0f);
    EXPECT_TRUE(app.log().contains("put back on its spot"));
}

}  // namespace
}  // namespace testing_support
