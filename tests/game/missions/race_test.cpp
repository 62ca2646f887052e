/*
 * Checks the race scripts: timed switching of objects, lap counting for horses, the finish line,
 * the referee and the start hold on the player's horse. Crossings are made by calling the trigger
 * callbacks with the player's or a "Finish" collider, and gameSeconds runs the waits between them.
 * The referee compares its own playerLaps with each horse's increaseHorseLap and ends the level
 * through the shared controller. A crossing soon after a counted one is ignored, so the tests must
 * let enough time pass between laps.
 */
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "engine/vehicle/VehicleController.h"
#include "game/missions/G8_FinishLine.h"
#include "game/missions/activeAnimPaths.h"
#include "game/missions/activeHorseAI.h"
#include "game/missions/activeObject.h"
#include "game/missions/activePlayerHorse.h"
#include "game/missions/activeStartAndFinish.h"
#include "game/missions/raceReferee.h"
#include "tests/game/missions/mission_fixture.h"

using namespace game;

namespace mission_test {
namespace {

class RaceTest : public MissionTest {
protected:
    void SetUp() override { startMission(); }

    activeHorseAI& horse() {
        engine::GameObject& object = make("horse");
        return object.addComponent<activeHorseAI>();
    }
    engine::Collider& finish() { return colliderTagged("Finish"); }
};

TEST_F(RaceTest, PathsComeOnOneAfterAnotherAndTheStarterGoesOff) {
    engine::GameObject& starter = make("starter");
    starter.setActive(false);
    auto& paths = starter.addComponent<activeAnimPaths>();
    for (int index = 0; index < 3; ++index) {
        paths.paths.push_back(make("path" + std::to_string(index)));
        paths.paths.back()->setActive(false);
    }
    engine::GameObject& banner = make("banner");
    banner.setActive(false);
    engine::GameObject& gate = make("gate");
    gate.setActive(false);
    gate.addComponent<activeStartAndFinish>().Target = banner;
    gate.getComponent<activeStartAndFinish>()->waitTime = 2.0f;
    engine::GameObject& light = make("light");
    light.setActive(false);
    engine::GameObject& lightSwitch = make("lights");
    lightSwitch.setActive(false);
    auto& lights = lightSwitch.addComponent<activeObject>();
    lights.waitTime = 3.0f;
    lights.Target = light;
    // The three starters are switched on together after being fully set up, so that their delays
    // all count from the same moment.
    starter.setActive(true);
    gate.setActive(true);
    lightSwitch.setActive(true);
    auto activeCount = [&] {
        int count = 0;
        for (const auto& path : paths.paths) {
            count += path->activeSelf();
        }
        return count;
    };
    // The times bracket each change: paths appear about every 1.3 seconds, the banner replaces its
    // gate after 2, the light comes on after 3, and the starter goes off between 5.35 and 5.45.
    // Unlike the gate, the light's switch is not checked for going off.
    const struct {
        float at;
        int paths;
        bool starter, banner, gate, light;
    } checks[] = {{1.25f, 0, true, false, true, false}, {1.35f, 1, true, false, true, false},
                  {2.65f, 2, true, true, false, false}, {3.95f, 3, true, true, false, true},
                  {5.35f, 3, true, true, false, true},  {5.45f, 3, false, true, false, true}};
    float now = 0.0f;
    for (const auto& check : checks) {
        SCOPED_TRACE(check.at);
        // The times in the table are absolute, so only the difference is played: from 1.25 to 1.35
        // that is 0.1 seconds.
        gameSeconds(check.at - now);
        now = check.at;
        EXPECT_EQ(activeCount(), check.paths);
        EXPECT_EQ(starter.activeSelf(), check.starter);
        EXPECT_EQ(banner.activeSelf(), check.banner);
        EXPECT_EQ(gate.activeSelf(), check.gate);
        EXPECT_EQ(light.activeSelf(), check.light);
    }
}

TEST_F(RaceTest, AHorseCountsOneLapPerFortySecondsAndKeepsItsLastOnceTheLevelEnds) {
    activeHorseAI& runner = horse();
    frames(1);
    runner.onTriggerEnter(colliderTagged("Enemy"));
    EXPECT_EQ(runner.increaseHorseLap, 0);
    runner.onTriggerEnter(finish());
    gameSeconds(10.0f);
    runner.onTriggerEnter(finish());
    EXPECT_EQ(runner.increaseHorseLap, 1);
    // The wait runs from the last counted crossing, not from the ignored one: 10.0 + 30.1 is just
    // over forty seconds.
    gameSeconds(30.1f);
    runner.onTriggerEnter(finish());
    EXPECT_EQ(runner.increaseHorseLap, 2);
    // The first crossing after the level ends still counts, which gives 3, and sets once. From
    // then on the number is frozen, however long the horse keeps running.
    controller().gameOver = true;
    gameSeconds(40.1f);
    runner.onTriggerEnter(finish());
    EXPECT_EQ(runner.increaseHorseLap, 3);
    gameSeconds(41.0f);
    runner.onTriggerEnter(finish());
    EXPECT_EQ(runner.increaseHorseLap, 3);
    EXPECT_TRUE(runner.once);
}

TEST_F(RaceTest, TheFinishLineLogsThePlayerOncePerCrossingOfItsBody) {
    engine::GameObject& line = volume("line", {60, 0, 60});
    auto& finishLine = line.addComponent<G8_FinishLine>();
    // The bumper is a second collider on a child of the car. It enters while the car is already on
    // the line, so it must not log a second crossing.
    engine::GameObject& bumper = volume("bumper", {0, 0, 0}, &playerCar());
    finishLine.onTriggerEnter(playerCollider());
    finishLine.onTriggerEnter(*bumper.getComponent<engine::Collider>());
    finishLine.onTriggerEnter(colliderTagged("Enemy"));
    int said = 0;
    for (const auto& line : app.log().lines()) {
        said += line.text == "Finsih Point";
    }
    EXPECT_EQ(said, 1);
    // A fresh line that the car has not entered yet, so its silence comes from the midline type
    // and not from an earlier crossing.
    auto& midline = volume("mid", {-60, 0, 60}).addComponent<G8_FinishLine>();
    midline.colType = finishType::midline;
    midline.onTriggerEnter(*bumper.getComponent<engine::Collider>());
    said = 0;
    for (const auto& line : app.log().lines()) {
        said += line.text == "Finsih Point";
    }
    EXPECT_EQ(said, 1);
}

// The referee also shows the lap the player is on: a racer saw nothing of the laps.
TEST_F(RaceTest, TheRefereeGivesTheRaceToWhoeverCompletesTheLapsFirst) {
    engine::GameObject& line = volume("line", {60, 0, 60});
    auto& referee = line.addComponent<raceReferee>();
    referee.laps = 2;
    auto& lap = make("lap").addComponent<engine::Text>();
    referee.lapText = lap;
    // The horse is never handed to the referee; it only has to exist before the first frame runs.
    activeHorseAI& runner = horse();
    frames(1);
    EXPECT_EQ(lap.text, "Lap 1/2");
    // Enter is paired with exit so that the car has left the line and the next entry can count as
    // a new crossing.
    auto crossing = [&] {
        referee.onTriggerEnter(playerCollider());
        referee.onTriggerExit(playerCollider());
    };
    crossing();  // too soon after the start: rocking on the line
    EXPECT_EQ(referee.playerLaps, 0);
    gameSeconds(9.0f);
    crossing();
    // The second crossing follows at once and is ignored, so a car going back and forth over the
    // line gains one lap, not two.
    crossing();
    EXPECT_EQ(referee.playerLaps, 1);
    EXPECT_EQ(lap.text, "Lap 2/2");
    // A horse with one of two laps has not finished, so the player can still win with the next
    // crossing.
    runner.increaseHorseLap = 1;
    gameSeconds(9.0f);
    crossing();
    EXPECT_TRUE(controller().gameWin);
    EXPECT_EQ(lap.text, "Lap 2/2") << "the last lap stays shown";
    // The horse's second lap after the win changes nothing.
    runner.increaseHorseLap = 2;
    gameSeconds(2.5f);
    EXPECT_FALSE(controller().gameOver);
    // Either win popup is accepted, since the test is about who won and not about which of the two
    // is shown.
    EXPECT_TRUE(popup(0).activeSelf() || popup(4).activeSelf());
}

TEST_F(RaceTest, AHorseFirstLosesTheRaceTwoSecondsLater) {
    auto& referee = volume("line", {60, 0, 60}).addComponent<raceReferee>();
    referee.laps = 2;
    activeHorseAI& runner = horse();
    frames(1);
    runner.increaseHorseLap = 2;
    frames(1);
    EXPECT_TRUE(controller().gameOver);
    EXPECT_TRUE(app.log().contains("race: lost to a horse"));
    // The level is lost at once, but the popup waits: still hidden at 1.9 seconds and shown at
    // 2.1.
    gameSeconds(1.9f);
    EXPECT_FALSE(popup(2).activeSelf());
    gameSeconds(0.2f);
    EXPECT_TRUE(popup(2).activeSelf());
}

TEST_F(RaceTest, ThePlayersHorseIsHeldForHalfASecondPlusItsWait) {
    engine::GameObject& rider = make("rider");
    rider.setActive(false);
    auto& car = rider.addComponent<engine::VehicleController>();
    rider.addComponent<activePlayerHorse>().waitTime = 1.0f;
    rider.setActive(true);
    // Control is taken away during activation itself, before any frame in which the rider could
    // drive off.
    EXPECT_FALSE(car.canControl);
    // The hold lasts 0.5 + 1.0 = 1.5 seconds, so the car is still held at 1.4 and free at 1.6.
    gameSeconds(1.4f);
    EXPECT_FALSE(car.canControl);
    gameSeconds(0.2f);
    EXPECT_TRUE(car.canControl);
}

}  // namespace
}  // namespace mission_test
