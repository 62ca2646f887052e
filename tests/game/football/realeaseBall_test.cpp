/*
 * Runs the ball thrower on simulated frames and checks the timed cycle that puts out one ball at a
 * time, the push given by its collision handler, and the error raised when its ball list is empty.
 * The fixture's set-up builds a start point, a thrower and three inactive balls without stepping a
 * frame itself. The tests then step frames or call the handlers directly, and read the result from
 * the balls' active flags and the bodies' velocities.
 */
#include "game/football/realeaseBall.h"

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/game_test.h"

using namespace game;

namespace testing_support {
namespace {

class ThrowerTest : public GameTest {
protected:
    void SetUp() override {
        frameStep = 0.125f;  // whole frames land exactly on the cycle's times
        engine::GameObject& release = make("startPos");
        release.transform().setPosition({1.0f, 5.0f, 2.0f});
        engine::GameObject& holder = make("thrower");
        thrower = &holder.addComponent<realeaseBall>();
        thrower->startPos = release;
        for (int index = 0; index < 3; ++index) {
            engine::GameObject& ball = make("ball" + std::to_string(index));
            // Balls wait at x = 0, -10 and -20, none of them at the start point (1, 5, 2), so
            // finding one there later proves the thrower moved it.
            ball.transform().setPosition({-10.0f * index, 0.0f, 0.0f});
            ball.setActive(false);
            balls.push_back(&ball);
            thrower->Balls.push_back(ball);
        }
    }

    // Which ball is out (-1 for none).
    int ballOut() const {
        // The scan goes on after the first active ball, so a second one fails the test instead of
        // being hidden by the first.
        int out = -1;
        for (size_t index = 0; index < balls.size(); ++index) {
            if (balls[index]->activeSelf()) {
                EXPECT_EQ(out, -1) << "two balls out";
                out = static_cast<int>(index);
            }
        }
        return out;
    }

    realeaseBall* thrower = nullptr;
    std::vector<engine::GameObject*> balls;
};

struct Moment {
    double time;
    int ballOut;
};

TEST_F(ThrowerTest, ReleasesEachBallForTenSecondsWithThreeSecondsBetween) {
    // The cycle is 13 s long: ball k comes out at 3 + 13k and goes in at 13 + 13k, giving 3, 16
    // and 29, and at 42 the turn is back at ball 0. Times such as 2.875 lie one 0.125 s frame
    // before a change.
    const Moment moments[] = {{2.875, -1},  {3.0, 0},     {12.875, 0}, {13.0, -1},
                              {15.875, -1}, {16.0, 1},    {26.0, -1},  {29.0, 2},
                              {39.0, -1},   {41.875, -1}, {42.0, 0}};
    frames(1);
    const double firstFrame = app.time().time;
    for (const Moment& moment : moments) {
        while (app.time().time < firstFrame + moment.time) {
            frames(1);
        }
        EXPECT_EQ(ballOut(), moment.ballOut) << "at " << moment.time;
        if (moment.ballOut >= 0) {
            EXPECT_EQ(balls[static_cast<size_t>(moment.ballOut)]->transform().position(),
                      glm::vec3(1.0f, 5.0f, 2.0f));
        }
    }
    EXPECT_EQ(thrower->counter, 0);
}

TEST_F(ThrowerTest, ContactShovesOnlyAPlayerRootWithABody) {
    // With the thrower turned 90 degrees about y, the push is expected along world x, the
    // component compared below.
    thrower->transform().setEulerAngles({0.0f, 90.0f, 0.0f});
    frames(1);
    auto makeRoot = [this](const char* name, const char* tag) -> engine::GameObject& {
        engine::GameObject& root = make(name);
        root.setTag(tag);
        root.transform().setPosition({0.0f, 50.0f, name[0] == 'p' ? 0.0f : 100.0f});
        auto& body = root.addComponent<engine::Rigidbody>();
        body.mass = 1000.0f;
        body.useGravity = false;
        // The collider sits on a child while the tag and body are on the root, so the handler has
        // to get from the touched part to its root.
        make("part", &root).addComponent<engine::SphereCollider>();
        return root;
    };
    engine::GameObject& player = makeRoot("player", "Player");
    engine::GameObject& other = makeRoot("other", "Enemy");
    for (engine::GameObject* root : {&player, &other}) {
        engine::Collision contact;
        contact.gameObject = root->child(0);
        contact.collider = root->child(0)->getComponent<engine::Collider>();
        thrower->onCollisionEnter(contact);
    }
    app.runFrames(1, 0.02f);
    // Force times step over mass: 5e8 * 0.02 / 1000 = 10000, from a single 0.02 s frame. The
    // tolerance is one percent, 100.
    const float expected = 5e8f * 0.02f / 1000.0f;
    EXPECT_NEAR(player.getComponent<engine::Rigidbody>()->velocity().x, expected, expected * 0.01f);
    EXPECT_EQ(other.getComponent<engine::Rigidbody>()->velocity(), glm::vec3(0.0f));
}

TEST_F(ThrowerTest, AThrowerWithoutBallsFailsLoudlyInsteadOfReadingPastItsList) {
    auto& empty = make("emptyThrower").addComponent<realeaseBall>();
    empty.startPos = thrower->startPos;
    try {
        empty.start();
        FAIL() << "no error";
    } catch (const engine::Error& error) {
        // The message has to name the object, so that a badly set up thrower can be found in a
        // scene.
        EXPECT_NE(std::string(error.what()).find("emptyThrower"), std::string::npos)
            << error.what();
    }
}

}  // namespace
}  // namespace testing_support
