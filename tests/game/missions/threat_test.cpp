/*
 * Checks the threat meter, the red zone warning, the fill bar and the target's death. The meter
 * and the bar are followed frame by frame, while the zone and the target are driven by direct
 * trigger calls. The warning and the lost level are read from the shared controller, and the
 * ceiling for ordinary enemies comes from GameManager, so that limit has to be set before a meter
 * is created.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "game/missions/fillBar.h"
#include "game/missions/redZoneAlert.h"
#include "game/missions/targetHandler.h"
#include "game/missions/threatBarHandler.h"
#include "game/state/GameManager.h"
#include "tests/game/missions/mission_fixture.h"

using namespace game;

namespace mission_test {
namespace {

class ThreatTest : public MissionTest {
protected:
    void SetUp() override { startMission(); }

    threatBarHandler& enemyTagged(const std::string& tag) {
        engine::GameObject& enemy = make("enemy");
        enemy.setTag(tag);
        return enemy.addComponent<threatBarHandler>();
    }
};

TEST_F(ThreatTest, CeilingsDependOnTheKindAndTheMeterClimbsAFixedStepPerFrame) {
    GameManager::Instance().threatBarLimit = 0.4f;
    // The ceilings are random, so one draw proves little; twenty per kind make a value outside its
    // range likely to show. The limit of 0.4 binds untagged enemies only, while the three special
    // tags stay between 0.7 and 0.9.
    for (int draw = 0; draw < 20; ++draw) {
        const float ordinary = enemyTagged("Untagged").setValue;
        EXPECT_GE(ordinary, 0.0f);
        EXPECT_LE(ordinary, 0.4f);
        for (const char* tag : {"killer", "run", "bomber"}) {
            const float fixed = enemyTagged(tag).setValue;
            EXPECT_GE(fixed, 0.7f);
            EXPECT_LE(fixed, 0.9f);
        }
    }
    threatBarHandler& killer = enemyTagged("killer");
    frames(1);
    const float start = killer.threat;
    frames(60);
    // Sixty frames at 0.001 each give 0.06. The start value is taken after one frame, so the first
    // update is not counted.
    EXPECT_NEAR(killer.threat - start, 0.06f, 1e-4f);
    // With check set the meter runs down instead. It may pass zero by less than 0.001, because the
    // stop is noticed only after a step has been taken.
    killer.check = true;
    frames(200);
    EXPECT_LE(killer.threat, 0.0f);
    EXPECT_GT(killer.threat, -0.001f);
}

TEST_F(ThreatTest, TheRedZoneWarnsWhileAPlayerBodyIsInsideCountingBodiesNotColliders) {
    auto& zone = volume("redZone", {60, 0, 60}).addComponent<redZoneAlert>();
    engine::GameObject& warning = *controller().warningMsg;
    warning.setActive(false);
    // The player's car comes in with two colliders and leaves with one of them first.
    engine::Collider& body = playerCollider();
    engine::GameObject& bumper = volume("bumper", {0, 0, 0}, &playerCar());
    engine::Collider& second = *bumper.getComponent<engine::Collider>();
    zone.onTriggerEnter(colliderTagged("Enemy"));
    EXPECT_FALSE(warning.activeSelf());
    zone.onTriggerEnter(body);
    zone.onTriggerEnter(second);
    EXPECT_TRUE(warning.activeSelf());
    // The bumper leaves while the car's main collider is still inside, so the car itself has not
    // left and the warning must stay.
    zone.onTriggerExit(second);
    EXPECT_TRUE(warning.activeSelf());
    zone.onTriggerExit(body);
    EXPECT_FALSE(warning.activeSelf());
    // Another player body still inside: the one leaving switches the warning off.
    engine::Collider& other = colliderTagged("Player");
    zone.onTriggerEnter(body);
    zone.onTriggerEnter(other);
    zone.onTriggerExit(other);
    EXPECT_FALSE(warning.activeSelf());
}

TEST_F(ThreatTest, AFillBarFillsAtOneBarASecondFromZeroOnEveryShowing) {
    engine::GameObject& object = make("bar");
    auto& image = object.addComponent<engine::Image>();
    auto& bar = object.addComponent<fillBar>();
    bar.barFillAmount = 0.8f;
    gameSeconds(0.5f);
    EXPECT_NEAR(image.fillAmount(), 0.5f, 0.02f);
    // Hiding and showing the bar must start it from zero again and not from the half it had
    // reached.
    object.setActive(false);
    object.setActive(true);
    frames(1);
    EXPECT_LT(image.fillAmount(), 0.05f);
    gameSeconds(2.0f);
    EXPECT_GE(image.fillAmount(), 0.8f);
    // The bar may pass its limit by part of one step: at sixty frames a second a step is about
    // 0.017, which fits below 0.82.
    EXPECT_LT(image.fillAmount(), 0.82f);
    // With a limit of zero not even a first step is allowed, hence the exact comparison.
    bar.barFillAmount = 0.0f;
    object.setActive(false);
    object.setActive(true);
    frames(30);
    EXPECT_EQ(image.fillAmount(), 0.0f);
}

TEST_F(ThreatTest, AKnifeKillsTheTargetAndLosesTheLevelOnce) {
    engine::GameObject& target = volume("target", {70, 0, 70});
    auto& animator = target.addComponent<engine::Animator>();
    auto& handler = target.addComponent<targetHandler>();
    frames(1);
    handler.onTriggerEnter(colliderTagged("Enemy"));
    EXPECT_FALSE(controller().gameOver);
    engine::Collider& knife = colliderTagged("knife");
    handler.onTriggerEnter(knife);
    EXPECT_TRUE(controller().gameOver);
    EXPECT_TRUE(popup(2).activeSelf());
    handler.onTriggerEnter(knife);
    // The animator keeps a record of its events, so a repeated trigger would be counted here even
    // if the animation looked the same.
    int deaths = 0;
    for (const engine::AnimatorEvent& event : animator.events()) {
        deaths += event.kind == engine::AnimatorEvent::Kind::Trigger && event.name == "death";
    }
    EXPECT_EQ(deaths, 1);
}

}  // namespace
}  // namespace mission_test
