/*
 * Sends the player through a course of five points by calling their trigger handlers directly,
 * then checks the counter, the label, the finish and the win. Each point taken hides itself and
 * the first four uncover the next; the fifth shows the finish and starts a win whose popup follows
 * about nine seconds later. The points share the controller, the GameManager and the store, so
 * tests set a lost level, a running win or another level there before the point that should notice
 * it.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "game/missions/countPoints.h"
#include "game/state/GameManager.h"
#include "game/state/gameConstants.h"
#include "tests/game/missions/mission_fixture.h"

using namespace game;

namespace mission_test {
namespace {

// A course of five points, only the first active, each with a collect effect as first child;
// the finish flag of level 1; the two sounds.
class CountPointsTest : public MissionTest {
protected:
    // The mission starts first because the controller is filled in below. Points stand 10 apart
    // along z, which puts the fifth at (30, 0, 40). The finish table gets a single entry, enough
    // for level 1 only.
    void SetUp() override {
        startMission();
        engine::GameObject& course = make("course");
        for (int index = 0; index < 5; ++index) {
            engine::GameObject& point =
                volume("point" + std::to_string(index + 1), {30, 0, 10.0f * index}, &course);
            point.addComponent<countPoints>();
            make("effect", &point).setActive(false);
            point.setActive(index == 0);
        }
        for (const char* name : {"collectSound", "cheerSound"}) {
            make(name).addComponent<engine::AudioSource>();
        }
        finish = &make("finish");
        finish->setActive(false);
        controller().levelFinalPoints = {finish};
        frames(1);
    }

    // Points not yet reached and points already taken are both inactive, so an ordinary search for
    // active objects would miss them.
    engine::GameObject& point(int number) {
        return *scene().findIncludingInactive("point" + std::to_string(number));
    }
    // Calling the handler directly needs no physics step and also reaches a point that is
    // inactive.
    void pass(int number) {
        point(number).getComponent<countPoints>()->onTriggerEnter(playerCollider());
    }
    std::string shownLeft() { return controller().targetText->text; }

    engine::GameObject* finish = nullptr;
};

TEST_F(CountPointsTest, FivePointsCountDownAndTheLastWinsNineSecondsLater) {
    EXPECT_EQ(shownLeft(), "5");
    for (int number = 1; number <= 5; ++number) {
        pass(number);
        EXPECT_EQ(shownLeft(), std::to_string(5 - number));
        EXPECT_FALSE(point(number).activeSelf());
        // The fifth point has no successor to look up.
        if (number < 5) {
            EXPECT_TRUE(point(number + 1).activeSelf());
        }
    }
    // The respawn position is that of the last point taken, the fifth: z = 10 * 4 = 40.
    EXPECT_EQ(GameManager::Instance().hoverBoardRespawnPos, glm::vec3(30, 0, 40));
    EXPECT_TRUE(finish->activeSelf());
    EXPECT_EQ(finish->parent(), controller().gamePlayer.get());
    EXPECT_TRUE(controller().gameWin);
    EXPECT_FALSE(controller().starttime);
    // The effect of a taken point left the course and plays on.
    engine::GameObject* effect = scene().find("effect");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->parent(), nullptr);
    // 8.8 s and then 9.2 s bracket the nine-second delay. Either of the two popups counts as the
    // win being shown.
    gameSeconds(8.8f);
    EXPECT_FALSE(popup(0).activeSelf() || popup(4).activeSelf());
    gameSeconds(0.4f);
    EXPECT_TRUE(popup(0).activeSelf() || popup(4).activeSelf());
}

TEST_F(CountPointsTest, OnlyThePlayerCountsAndATakenPointCountsOnce) {
    auto& first = *point(1).getComponent<countPoints>();
    first.onTriggerEnter(colliderTagged("Enemy"));
    EXPECT_EQ(GameManager::Instance().checkPointCounter, 0);
    first.onTriggerEnter(playerCollider());
    // The point is already hidden, but a direct call still arrives, so the handler itself has to
    // refuse the second visit.
    first.onTriggerEnter(playerCollider());
    EXPECT_EQ(GameManager::Instance().checkPointCounter, 1);
    EXPECT_EQ(shownLeft(), "4");
}

TEST_F(CountPointsTest, ALostLevelShowsTheFinishButStartsNoWin) {
    for (int number = 1; number <= 4; ++number) {
        pass(number);
    }
    // Set before the last point: the finish still appears, but it is not attached to the player
    // and no win begins.
    controller().gameOver = true;
    pass(5);
    EXPECT_TRUE(finish->activeSelf());
    EXPECT_FALSE(controller().gameWin);
    EXPECT_NE(finish->parent(), controller().gamePlayer.get());
}

TEST_F(CountPointsTest, AWinAlreadyUnderWayIsNotStartedAgainNorPaidTwice) {
    // With a win already running, the fifth point must not start another. Ten seconds outlast the
    // payout delay, so a second win would show up as coins.
    controller().gameWin = true;
    for (int number = 1; number <= 5; ++number) {
        pass(number);
    }
    gameSeconds(10.0f);
    EXPECT_EQ(gameConstants::store().getInt(gameConstants::coinsPreFix), 0);
}

TEST_F(CountPointsTest, AStoredLevelBeyondTheFinishObjectsStillWins) {
    // Level 9 lies past the one-entry finish table; the win must still start, with a log line in
    // place of the finish.
    gameConstants::store().setInt(gameConstants::currentLevel, 9);
    for (int number = 1; number <= 5; ++number) {
        pass(number);
    }
    EXPECT_TRUE(controller().gameWin);
    EXPECT_FALSE(finish->activeSelf());
    EXPECT_TRUE(app.log().contains("levelFinalPoints has no finish object for level 9"));
}

TEST_F(CountPointsTest, AnnouncementsPlayOncePerInstallation) {
    engine::Animator& first = make("announcement1").addComponent<engine::Animator>();
    engine::Animator& second = make("announcement2").addComponent<engine::Animator>();
    // Both start disabled, so an enabled animator shows which announcement was played.
    first.setEnabled(false);
    second.setEnabled(false);
    controller().popupAnim = {first, second};
    auto& any = *point(1).getComponent<countPoints>();
    gameConstants::store().setInt(gameConstants::currentLevel, 4);
    any.playNewHeliAnim();
    EXPECT_TRUE(first.enabled());
    EXPECT_FALSE(second.enabled());
    // On level 4 the first announcement plays and its key becomes 2, while the other key stays at
    // 1.
    EXPECT_EQ(gameConstants::store().getInt("hover2"), 2);
    EXPECT_EQ(gameConstants::store().getInt("hover3"), 1);
    // Switched off again so that a repeat would be visible; the stored 2 has to prevent it.
    first.setEnabled(false);
    any.playNewHeliAnim();
    EXPECT_FALSE(first.enabled());
    // Level 8 with too few announcement controllers: reported, nothing read past the table.
    controller().popupAnim.resize(1);
    gameConstants::store().setInt(gameConstants::currentLevel, 8);
    any.playNewHeliAnim();
    EXPECT_TRUE(app.log().contains("popupAnim has no announcement 1"));
}

}  // namespace
}  // namespace mission_test
