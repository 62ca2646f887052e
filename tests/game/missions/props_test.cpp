/*
 * Checks small prop and helper scripts one at a time: delayed falling and removal, pushing,
 * handing over to a next object, retagging, the wrong-way warning and the character rig. Collision
 * and trigger callbacks are mostly called by hand with contacts built from the fixture's player
 * car, so no real impact has to be staged. Delays are tested by stopping just before and just
 * after the moment they should end. Several scripts act when their object or component is switched
 * on or off, which makes the order of the setActive and setEnabled calls part of each test.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/tween/Tweener.h"
#include "game/missions/checkColliderForTag.h"
#include "game/missions/checkDirection.h"
#include "game/missions/destroySelf.h"
#include "game/missions/hideSelf.h"
#include "game/missions/kinFalse.h"
#include "game/missions/nextEnemy.h"
#include "game/missions/punchForce.h"
#include "game/missions/resetAnimation.h"
#include "game/missions/rigControl.h"
#include "tests/game/missions/mission_fixture.h"

using namespace game;

namespace mission_test {
namespace {

class PropsTest : public MissionTest {
protected:
    void SetUp() override { startMission(); }

    // Builds a contact as if the player's car had struck something. Only the object, body and
    // collider are filled in, so a script under test cannot count on contact points or an impact
    // speed from here.
    engine::Collision hitByPlayer() {
        engine::Collision contact;
        contact.gameObject = &playerCar();
        contact.rigidbody = playerCar().getComponent<engine::Rigidbody>();
        contact.collider = &playerCollider();
        return contact;
    }
};

TEST_F(PropsTest, AFrozenPropFallsFreeAfterTheHitAndThenRemovesItself) {
    engine::GameObject& crate = volume("crate", {20, 3, 20}, nullptr, false);
    crate.addComponent<engine::Rigidbody>().isKinematic = true;
    auto& remover = crate.addComponent<destroySelf>();
    remover.waitingTimeToHide = 1.0f;
    // The remover is off at first because its delay starts when it is enabled, and that is the
    // falling prop's job.
    remover.setEnabled(false);
    auto& prop = crate.addComponent<kinFalse>();
    prop.kinFalseTime = 0.5f;
    engine::Collision byEnemy = hitByPlayer();
    // Only gameObject is swapped; the body and collider in this contact are still those of the
    // player's car.
    byEnemy.gameObject = &colliderTagged("Enemy").gameObject();
    prop.onCollisionEnter(byEnemy);
    prop.onCollisionEnter(hitByPlayer());
    // The prop is still frozen at 0.4 seconds and free at 0.6, which brackets the delay of 0.5.
    gameSeconds(0.4f);
    EXPECT_TRUE(prop.rb->kinematic());
    gameSeconds(0.2f);
    EXPECT_FALSE(prop.rb->kinematic());
    EXPECT_TRUE(remover.enabled());
    // A Ref turns false once its object is destroyed, so it can be asked safely afterwards where
    // the plain reference could not. Removal is due at about 0.5 + 1.0 seconds, and the check
    // comes at 1.7.
    engine::Ref<engine::GameObject> gone = crate;
    gameSeconds(1.1f);
    EXPECT_FALSE(gone);
}

TEST_F(PropsTest, TimedRemovalRestartsOnEveryEnablingAndEndsWithTheObject) {
    engine::GameObject& banner = make("banner");
    auto& hider = banner.addComponent<hideSelf>();
    hider.waitingTimeToHide = 1.0f;
    gameSeconds(0.6f);
    // Enabling again restarts the full second. At 1.2 seconds in total the banner is still up,
    // since only 0.6 have passed since the restart; 0.5 more completes the delay.
    hider.setEnabled(false);
    hider.setEnabled(true);
    gameSeconds(0.6f);
    EXPECT_TRUE(banner.activeSelf());
    gameSeconds(0.5f);
    EXPECT_FALSE(banner.activeSelf());
    // Switched off before the delay ends: no removal later.
    engine::GameObject& prop = make("prop");
    prop.addComponent<destroySelf>().waitingTimeToHide = 0.5f;
    frames(1);
    prop.setActive(false);
    gameSeconds(1.0f);
    engine::Ref<engine::GameObject> kept = prop;
    EXPECT_TRUE(kept);
}

TEST_F(PropsTest, ThePuncherPushesThePlayerAlongThePushingPartsForward) {
    engine::GameObject& arm = make("arm");
    arm.transform().setEulerAngles({0, 90, 0});
    engine::GameObject& glove = volume("glove", {0, 0, 0}, &arm, false);
    auto& puncher = glove.addComponent<punchForce>();
    frames(2);
    auto* body = playerCar().getComponent<engine::Rigidbody>();
    // Clears any speed left from the frames before, so what is measured afterwards comes from the
    // punch.
    body->setVelocity(glm::vec3(0.0f));
    // Untagged glove: the parent's forward (+x) pushes.
    puncher.onCollisionEnter(hitByPlayer());
    EXPECT_TRUE(app.log().contains("playerDetected"));
    frames(3);
    EXPECT_GT(body->velocity().x, 5.0f);
    EXPECT_NEAR(body->velocity().z, 0.0f, 0.5f);
}

TEST_F(PropsTest, ChainsAndResetsActWhenTheirObjectGoesOff) {
    engine::GameObject& next = make("next");
    next.setActive(false);
    engine::GameObject& gate = make("gate");
    engine::TweenOptions rising;
    rising.target = {0, 10, 0};
    // Five seconds is far longer than the one second played, so the tween is still running when
    // the object goes off and has to be stopped. Left running, it would go on moving the gate away
    // from gatePos.
    rising.duration = 5.0f;
    engine::tween::moveTo(gate, rising);
    engine::GameObject& first = make("first");
    first.addComponent<nextEnemy>().nextObject = next;
    auto& reset = first.addComponent<resetAnimation>();
    reset.gate = gate;
    reset.gatePos = {1, 2, 3};
    gameSeconds(1.0f);
    first.setActive(false);
    EXPECT_TRUE(next.activeSelf());
    EXPECT_FALSE(engine::tween::isTweening(gate));
    EXPECT_EQ(gate.transform().localPosition(), glm::vec3(1, 2, 3));
    // Destroyed, it hands nothing on.
    engine::GameObject& other = make("other");
    other.setActive(false);
    engine::GameObject& last = make("last");
    last.addComponent<nextEnemy>().nextObject = other;
    // Destroying is kept apart from switching off: otherwise tearing down a scene would wake the
    // next object in the chain.
    scene().destroy(last);
    frames(1);
    EXPECT_FALSE(other.activeSelf());
}

TEST_F(PropsTest, TheFirstPlayerEntryRetagsTerrainAndRoadOnce) {
    engine::GameObject& terrain = make("terrain");
    engine::GameObject& road = make("road");
    engine::GameObject& piece = make("piece", &road);
    auto& retagger = volume("retagger").addComponent<checkColliderForTag>();
    retagger.terrain = terrain;
    retagger.road = road;
    retagger.onTriggerEnter(colliderTagged("Enemy"));
    // An enemy must not use up the single retagging, or the player's later entry would do nothing.
    EXPECT_FALSE(retagger.once);
    retagger.onTriggerEnter(playerCollider());
    EXPECT_EQ(terrain.tag(), "Scene");
    EXPECT_EQ(piece.tag(), "Scene");
    // The tag is changed back by hand, so a second retagging would be visible as "Scene".
    piece.setTag("Ground");
    retagger.onTriggerEnter(playerCollider());
    EXPECT_EQ(piece.tag(), "Ground");
}

TEST_F(PropsTest, TheWrongWayShowsBeyondNinetyDegreesOfTheLastPoint) {
    engine::GameObject& warning = make("wrongWay");
    warning.setActive(false);
    auto& direction = playerCar().addComponent<checkDirection>();
    direction.wrongWayText = warning;
    engine::GameObject& point = volume("point", {40, 0, 40});
    point.setTag("point");
    frames(1);
    playerCar().transform().setEulerAngles({0, 180, 0});
    frames(1);
    EXPECT_FALSE(warning.activeSelf());  // no point touched yet
    direction.onTriggerEnter(*point.getComponent<engine::Collider>());
    // The limit carries a tolerance of half a degree: 90.4 still passes and 90.6 warns. The row at
    // -45 makes sure that a turn to the left is measured as 45 degrees and not as 315.
    struct Case {
        float yaw;
        bool shown;
    } cases[] = {{0, false},    {90.0f, false}, {90.4f, false},
                 {90.6f, true}, {180, true},    {-45, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yaw);
        playerCar().transform().setEulerAngles({0, c.yaw, 0});
        // Called directly so that the script reads the yaw just set, with no frame in between that
        // could turn the car.
        direction.update();
        EXPECT_EQ(warning.activeSelf(), c.shown);
    }
}

TEST_F(PropsTest, TheRigReachesForItsTargetsAndGoesLooseOrFrozen) {
    engine::GameObject& character = make("character");
    engine::Animator& animator = character.addComponent<engine::Animator>();
    engine::GameObject& hand = make("handTarget");
    hand.transform().setPosition({1, 2, 3});
    engine::GameObject& arm = volume("arm", {0, 0, 0}, &character, false);
    arm.addComponent<engine::Rigidbody>();
    auto& rig = character.addComponent<rigControl>();
    rig.player = character;
    rig.IKPoints.leftHand = hand;
    frames(1);
    EXPECT_EQ(rig.animator.get(), &animator);
    EXPECT_EQ(animator.ikGoal(engine::AvatarIKGoal::LeftHand).positionWeight, 0.0f);
    rig.ikActive = true;
    frames(1);
    EXPECT_EQ(animator.ikGoal(engine::AvatarIKGoal::LeftHand).position, glm::vec3(1, 2, 3));
    // No target was given for the right foot, yet its weight still goes to one: the weights follow
    // ikActive and not the presence of a target.
    EXPECT_EQ(animator.ikGoal(engine::AvatarIKGoal::RightFoot).positionWeight, 1.0f);
    // The argument says whether the limbs are loose: false makes the bodies kinematic and switches
    // their colliders off, true frees them and switches the colliders on.
    rig.DisableRagdoll(false);
    EXPECT_TRUE(arm.getComponent<engine::Rigidbody>()->kinematic());
    EXPECT_FALSE(arm.getComponent<engine::Collider>()->enabled());
    rig.DisableRagdoll(true);
    EXPECT_FALSE(arm.getComponent<engine::Rigidbody>()->kinematic());
    EXPECT_TRUE(arm.getComponent<engine::Collider>()->enabled());
}

}  // namespace
}  // namespace mission_test
