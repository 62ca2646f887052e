/*
 * Checks two markers that follow the ball: one stays at kick-off height above or below it, the
 * other takes its full position and its heading. Each test holds the ball in a chosen pose and
 * runs one frame so that the marker can copy it.
 */
#include "game/football/followBall.h"

#include "engine/physics/Rigidbody.h"
#include "game/football/followBallPos.h"
#include "tests/support/gameplay_fixture.h"

using namespace game;

namespace testing_support {
namespace {

class BallTrackerTest : public GameplayTest {
protected:
    void SetUp() override {
        GameplayOptions football;
        football.mode = PlayMode::Football;
        openGameplay(football);
        scene().find("ballPos")->transform().setPosition({0.0f, 0.25f, 10.0f});
    }

    engine::GameObject& ball() { return *controller().ball; }
    // Takes the ball off the physics so its pose stays as set.
    void holdBall(const glm::vec3& position, float yaw) {
        ball().getComponent<engine::Rigidbody>()->setKinematic(true);
        ball().transform().setPosition(position);
        // The tilts of 40 and 10 are there to be ignored: a marker that copied the whole rotation
        // would fail the heading test.
        ball().transform().setEulerAngles({40.0f, yaw, 10.0f});
    }
};

TEST_F(BallTrackerTest, FollowBallStaysOverTheBallAtKickOffHeight) {
    auto& marker = make("marker").addComponent<followBall>();
    frames(1);
    holdBall({7.0f, 6.0f, -3.0f}, 0.0f);
    frames(1);
    // Only x and z come from the ball; the height is the 0.25 of ballPos, not the ball's 6.
    EXPECT_EQ(marker.transform().position(), glm::vec3(7.0f, 0.25f, -3.0f));
}

TEST_F(BallTrackerTest, FollowBallPosTakesOnlyTheBallsHeading) {
    engine::GameObject& arrow = make("arrow");
    arrow.transform().setEulerAngles({20.0f, 0.0f, 5.0f});
    arrow.addComponent<followBallPos>().Ball = ball();
    frames(1);
    holdBall({4.0f, 2.0f, 1.0f}, 75.0f);
    frames(1);
    EXPECT_EQ(arrow.transform().position(), glm::vec3(4.0f, 2.0f, 1.0f));
    const glm::vec3 angles = arrow.transform().eulerAngles();
    EXPECT_NEAR(angles.x, 20.0f, 1e-3f);
    EXPECT_NEAR(angles.y, ball().transform().eulerAngles().y, 1e-3f);
    EXPECT_NEAR(angles.z, 5.0f, 1e-3f);
}

}  // namespace
}  // namespace testing_support
