/*
 * Checks the rolling player's jump and the hint that freezes the player until a swipe. setJump()
 * marks a jump in jump1, a physics step on the ground spends it, and startJump then blocks further
 * swipes for a little over a second. The hint volume makes the body kinematic and shows its panel
 * while the stored SwipeUp is 1, and the next setJump() undoes both. Commands and their effects
 * are therefore checked with physics steps in between.
 */
#include "game/football/myBallScript.h"

#include "engine/physics/SphereCollider.h"
#include "game/football/ballControlScript.h"
#include "game/football/swipeUpTutorial.h"
#include "game/state/gameConstants.h"
#include "tests/support/gameplay_fixture.h"

using namespace game;

namespace testing_support {
namespace {

// The rolling player of a mission level, resting on the fixture's ground away from the cars,
// and a swipe-up hint volume.
class RollingPlayerTest : public GameplayTest {
protected:
    void SetUp() override {
        openGameplay();
        engine::GameObject& player = *controller().gamePlayer;
        player.setTag("Player");
        player.transform().setPosition({60.0f, 0.5f, -60.0f});
        player.transform().setEulerAngles({0.0f, 30.0f, 0.0f});
        player.addComponent<engine::Rigidbody>().mass = 1.0f;
        // The radius equals the start height of 0.5, so the sphere begins at rest on the ground
        // instead of dropping.
        player.addComponent<engine::SphereCollider>().radius = 0.5f;
        script = &player.addComponent<myBallScript>();
        player.addComponent<ballControlScript>();
        // Comes after the body, collider and scripts are attached, so the scripts find their
        // neighbours when they start running.
        player.setActive(true);
        hint = &make("hintVolume").addComponent<swipeUpTutorial>();
        frames(30);  // settled on the ground
    }

    engine::Rigidbody& body() {
        return *controller().gamePlayer->getComponent<engine::Rigidbody>();
    }
    float rise() { return body().velocity().y; }
    // One frame holding exactly one physics step.
    void physicsStep() { app.runFrames(1, app.time().fixedDeltaTime); }
    engine::GameObject& hintPanel() { return *controller().swipeUpTutorial; }
    void enterHint() {
        hint->onTriggerEnter(*controller().gamePlayer->getComponent<engine::Collider>());
    }

    myBallScript* script = nullptr;
    swipeUpTutorial* hint = nullptr;
};

TEST_F(RollingPlayerTest, FirstFrameTakesHeadingAndSpinLimit) {
    EXPECT_NEAR(script->playerYValue, 30.0f, 1e-3f);
    EXPECT_EQ(body().maxAngularVelocity, 25.0f);
    EXPECT_EQ(script->GameControler.get(), &controller());
    EXPECT_TRUE(script->isGrounded());
}

TEST_F(RollingPlayerTest, ASecondSwipeWithinTheBlockIsIgnoredAndOneAfterItIsAccepted) {
    script->setJump();
    physicsStep();
    // The tolerance leaves room for what gravity takes away within the step.
    EXPECT_NEAR(rise(), 2.0f, 0.25f);
    EXPECT_FALSE(script->jump1);
    seconds(0.5f);
    script->setJump();
    // A swipe during the block is dropped, not saved for later.
    EXPECT_FALSE(script->jump1);
    // The block is still on about 1.15 s after the jump and gone 0.1 s later, when a new swipe is
    // accepted.
    seconds(0.65f);
    EXPECT_TRUE(script->startJump);
    seconds(0.1f);
    EXPECT_FALSE(script->startJump);
    script->setJump();
    EXPECT_TRUE(script->jump1);
}

TEST_F(RollingPlayerTest, AJumpCommandedInTheAirWaitsForTheGround) {
    body().place({60.0f, 4.0f, -60.0f}, glm::quat(1, 0, 0, 0));
    frames(1);
    script->setJump();
    // Still falling after these frames, so the jump must stay pending; one more second is enough
    // to land and spend it.
    frames(20);
    EXPECT_TRUE(script->jump1);
    EXPECT_LT(rise(), 0.0f);
    seconds(1.0f);
    EXPECT_FALSE(script->jump1);
}

TEST_F(RollingPlayerTest, TheHintFreezesThePlayerUntilTheJumpThatReleasesIt) {
    EXPECT_EQ(gameConstants::store().getInt("SwipeUp"), 1);
    // Moving when the hint is entered, so an unchanged position a second later proves the freeze.
    body().setVelocity({3.0f, 0.0f, 0.0f});
    enterHint();
    EXPECT_TRUE(body().kinematic());
    EXPECT_TRUE(hintPanel().activeSelf());
    const glm::vec3 frozenAt = body().transform().position();
    seconds(1.0f);
    EXPECT_EQ(body().transform().position(), frozenAt);

    // One swipe both releases the player and counts as the jump, which the next physics step
    // carries out.
    script->setJump();
    EXPECT_FALSE(body().kinematic());
    EXPECT_FALSE(hintPanel().activeSelf());
    physicsStep();
    EXPECT_NEAR(rise(), 2.0f, 0.25f);
}

struct HintCase {
    const char* tag;
    int stored;
    bool freezes;
};

TEST_F(RollingPlayerTest, TheHintActsOnlyOnThePlayerWhileTheKeyHoldsOne) {
    const HintCase cases[] = {{"Player", 1, true}, {"Player", 2, false}, {"Enemy", 1, false}};
    for (const HintCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tag << " " << c.stored);
        // The first case leaves the body frozen and the panel shown, so both are undone before
        // each case.
        body().setKinematic(false);
        hintPanel().setActive(false);
        gameConstants::store().setInt("SwipeUp", c.stored);
        controller().gamePlayer->setTag(c.tag);
        enterHint();
        EXPECT_EQ(body().kinematic(), c.freezes);
        EXPECT_EQ(hintPanel().activeSelf(), c.freezes);
    }
}

TEST_F(RollingPlayerTest, TheHintKeepsAStoredAnswer) {
    gameConstants::store().setInt("SwipeUp", 2);
    // A hint that starts after 2 was stored must not write 1 over it, since 1 would let it freeze
    // the player again.
    make("secondHint").addComponent<swipeUpTutorial>();
    frames(1);
    EXPECT_EQ(gameConstants::store().getInt("SwipeUp"), 2);
}

}  // namespace
}  // namespace testing_support
