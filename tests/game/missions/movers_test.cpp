/*
 * Checks the components that move, turn or scale objects by letting game time run and reading the
 * transforms back. The helper builds a configured moveTween, and the far-off player is brought
 * close only where an approach should start the move. Expected values are points on a timeline, so
 * the waits add up within a test. The tag test also depends on the stored level and on flags in
 * the GameManager.
 */
#include <gtest/gtest.h>

#include "engine/tween/Tweener.h"
#include "game/missions/LoopRotate.h"
#include "game/missions/moveTween.h"
#include "game/missions/tagScrript.h"
#include "game/missions/tweenRotateHandler.h"
#include "game/state/GameManager.h"
#include "game/state/gameConstants.h"
#include "tests/game/missions/mission_fixture.h"

using namespace game;

namespace mission_test {
namespace {

class MoversTest : public MissionTest {
protected:
    // The player is parked far away so that a mover waiting for an approach stays still until a
    // test moves him.
    void SetUp() override {
        startMission();
        player = controller().gamePlayer.get();
        player->setActive(true);
        player->transform().setPosition({100, 0, 100});
    }

    moveTween& mover(movingType direction, glm::vec3 target, permission start,
                     movementType movement = movementType::linear) {
        engine::GameObject& object = make("mover");
        // Kept inactive while its fields are filled in, so the component first becomes active with
        // its final settings.
        object.setActive(false);
        make("tire", &object).setTag("wheel");
        auto& tween = object.addComponent<moveTween>();
        tween.direction = direction;
        tween.pos = target;
        tween.timeTaken = 1.0f;
        tween.movement = movement;
        tween.permissionType = start;
        // Smaller than the radius of 10 that an approach mover is expected to end up with, so the
        // replacement can be seen.
        tween.distance = 3.0f;
        object.setActive(true);
        return tween;
    }

    engine::GameObject* player = nullptr;
};

TEST_F(MoversTest, AOneWayMoveDrivesOnlyItsAxesAndCallsManageTweenAtTheEnd) {
    // The target's y of 5 must be ignored: with xz the object ends at (2, 1, 7), keeping the y of
    // 1 it is given below.
    moveTween& tween = mover(movingType::xz, {2, 5, 7}, permission::withOut);
    tween.assignTag = true;
    tween.transform().setLocalPosition({0, 1, 0});
    gameSeconds(1.2f);
    EXPECT_EQ(tween.transform().localPosition(), glm::vec3(2, 1, 7));
    // The child was tagged "wheel"; losing that tag is the visible trace of the call at the end of
    // the move.
    EXPECT_EQ(tween.gameObject().child(0)->tag(), "Untagged");
}

TEST_F(MoversTest, AnApproachMoverUsesRadiusTenAndMovesOncePerEnabling) {
    moveTween& tween = mover(movingType::y, {0, 4, 0}, permission::with);
    EXPECT_EQ(tween.distance, 10.0f);
    // At 9 the player is outside the configured 3 but inside 10, so a start here proves the larger
    // radius.
    player->transform().setPosition({0, 0, 9});
    frames(1);
    EXPECT_TRUE(tween.once);
    gameSeconds(1.2f);
    EXPECT_EQ(tween.transform().localPosition().y, 4.0f);
    // Put back to 0 so that a second move would show. Leaving and returning must not cause one;
    // switching the object off and on must.
    tween.transform().setLocalPosition({0, 0, 0});
    player->transform().setPosition({0, 0, 50});
    frames(2);
    player->transform().setPosition({0, 0, 5});
    gameSeconds(1.2f);
    EXPECT_EQ(tween.transform().localPosition().y, 0.0f);
    tween.gameObject().setActive(false);
    tween.gameObject().setActive(true);
    gameSeconds(1.2f);
    EXPECT_EQ(tween.transform().localPosition().y, 4.0f);
}

TEST_F(MoversTest, PingPongMoversTurnAtTheTargetAndBadAxesMoveNothing) {
    moveTween& swinging =
        mover(movingType::x, {4, 0, 0}, permission::withOut, movementType::pinpong);
    // One second takes it to 4, and half a second of the way back leaves it at 2.
    gameSeconds(1.5f);
    EXPECT_NEAR(swinging.transform().localPosition().x, 2.0f, 0.15f);
    moveTween& broken = mover(static_cast<movingType>(7), {4, 4, 4}, permission::withOut);
    frames(30);
    // An unusable direction must start no tween at all, which is stricter than ending up in the
    // same place.
    EXPECT_FALSE(engine::tween::isTweening(broken.gameObject()));
}

TEST_F(MoversTest, RotatorsSwingSpinOrStayStill) {
    // The linear type is expected not to turn; the other two stand at half of the 90 degrees after
    // 1.5 s.
    struct Case {
        rotateType type;
        float after;  // seconds
        float expected;
    } cases[] = {{rotateType::linear, 0.5f, 0.0f},
                 {rotateType::pingpong, 1.5f, 45.0f},
                 {rotateType::loop, 1.5f, 45.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        engine::GameObject& object = make("rotor");
        object.setActive(false);
        auto& rotor = object.addComponent<tweenRotateHandler>();
        rotor.objectAxis = rotateAixs::x;
        rotor.objectRotType = c.type;
        rotor.rotationValues = {90, 0, 0};
        object.setActive(true);
        gameSeconds(c.after);
        EXPECT_NEAR(object.transform().localEulerAngles().x, c.expected, 2.0f);
        scene().destroy(object);
    }
}

TEST_F(MoversTest, LoopRotateSpinsTaggedObjectsAboutTheVerticalAxis) {
    engine::GameObject& radar = make("radar");
    radar.setTag("heliCam");
    radar.addComponent<LoopRotate>();
    engine::GameObject& wheel = make("wheel");
    wheel.addComponent<LoopRotate>();
    gameSeconds(1.0f);
    // Angles read back between 0 and 360, so 350 is the same as -10 and 315 the same as -45. The
    // tag picks the vertical axis; the untagged wheel turns about z.
    EXPECT_NEAR(radar.transform().eulerAngles().y, 350.0f, 0.5f);
    EXPECT_NEAR(wheel.transform().eulerAngles().z, 315.0f, 0.5f);
}

TEST_F(MoversTest, TagsShowOnlyOnLevelOneWhileShowtagIsRaisedAndOncePerRun) {
    std::vector<engine::GameObject*> tags;
    for (int index = 1; index <= 8; ++index) {
        tags.push_back(&make("tag" + std::to_string(index)));
        // Scaled to nothing first, so any growth comes from the component.
        tags.back()->transform().setLocalScale(glm::vec3(0.0f));
    }
    make("tags").addComponent<tagScrript>();
    GameManager& state = GameManager::Instance();
    frames(2);
    // firsttimetag stays true while either condition is missing: first showtag, then the level. It
    // drops once both hold, which is what limits the tags to one showing.
    EXPECT_TRUE(state.firsttimetag);
    state.showtag = true;
    gameConstants::store().setInt(gameConstants::currentLevel, 2);
    frames(2);
    EXPECT_TRUE(state.firsttimetag);
    gameConstants::store().setInt(gameConstants::currentLevel, 1);
    frames(1);
    EXPECT_FALSE(state.firsttimetag);
    // Grown 0.5 s to 1.5 s, shrinking 4 s after that for 1 s.
    gameSeconds(1.0f);
    // One second in is halfway through growing, so the scale is near 0.5.
    EXPECT_GT(tags[7]->transform().localScale().x, 0.3f);
    EXPECT_LT(tags[7]->transform().localScale().x, 0.7f);
    // Now at 5.3 s, before shrinking starts at 5.5; the next step reaches 6.7 s, after it has
    // ended at 6.5.
    gameSeconds(4.3f);
    EXPECT_EQ(tags[0]->transform().localScale(), glm::vec3(1.0f));
    gameSeconds(1.4f);
    EXPECT_EQ(tags[0]->transform().localScale(), glm::vec3(0.0f));
}

}  // namespace
}  // namespace mission_test
