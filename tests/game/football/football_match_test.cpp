// A whole football match on real physics: every car driven by the AI driver, played headless to
// the final whistle and the result popup.
#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/AIDriver.h"
#include "game/level/car_parking.h"
#include "game/state/GameManager.h"
#include "tests/game/football/football_arena.h"

using namespace game;

namespace testing_support {
namespace {

constexpr float matchLength = 60.0f;
// Kick-off at z = 10 (the fixture's "ballPos"); the goal lines lie 30 units either side.
constexpr float goalDistanceFromKickOff = 30.0f;
constexpr float pitchHalfWidth = 18.0f;
// Kicks go along the ball's own (spinning) backward axis, so they fly anywhere: the pitch is a
// closed box and each goal volume fills its whole end.
constexpr float wallHeight = 30.0f;

class FootballMatchTest : public GameplayTest {
protected:
    void SetUp() override {
        GameplayOptions football;
        football.mode = PlayMode::Football;
        football.levelTime = {matchLength, matchLength, matchLength};
        openGameplay(football);
        arena = addFootballArena(controller(), goalDistanceFromKickOff);
        fillEnds();
        buildWalls();
        driveEveryCar();
        // As the arenas are built: the cars wait, frozen at their start poses, for the first "GO".
        controller().handleActivationOfAICars(false);
        frames(1);
    }

    // The fixture puts kick-off at z = 10: the goals sit symmetrically around it, aiming low.
    void fillEnds() {
        const float halfHeight = wallHeight * 0.5f;
        arena.aiGoal->transform().setPosition({0.0f, halfHeight, 10.0f + goalDistanceFromKickOff});
        arena.playerGoal->transform().setPosition(
            {0.0f, halfHeight, 10.0f - goalDistanceFromKickOff});
        for (engine::GameObject* goal : {arena.aiGoal, arena.playerGoal}) {
            goal->getComponent<engine::BoxCollider>()->size = {2.0f * pitchHalfWidth, wallHeight,
                                                               2.0f};
            goal->child(0)->transform().setLocalPosition({0.0f, 1.5f - halfHeight, 0.0f});
        }
    }

    void wall(const glm::vec3& position, const glm::vec3& size) {
        engine::GameObject& made = make("wall");
        made.transform().setPosition(position);
        made.addComponent<engine::BoxCollider>().size = size;
    }

    void buildWalls() {
        const float back = goalDistanceFromKickOff + 2.0f;
        const float length = 2.0f * back;
        const float middle = wallHeight * 0.5f;
        wall({pitchHalfWidth + 0.5f, middle, 10.0f}, {1.0f, wallHeight, length});
        wall({-pitchHalfWidth - 0.5f, middle, 10.0f}, {1.0f, wallHeight, length});
        wall({0.0f, middle, 10.0f + back}, {2.0f * pitchHalfWidth, wallHeight, 1.0f});
        wall({0.0f, middle, 10.0f - back}, {2.0f * pitchHalfWidth, wallHeight, 1.0f});
        wall({0.0f, wallHeight + 0.5f, 10.0f}, {2.0f * pitchHalfWidth, 1.0f, length});
    }

    void drive(engine::GameObject& car, engine::GameObject& goal) {
        auto& driver = car.addComponent<engine::AIDriver>();
        driver.target = controller().ball;
        driver.goal = goal.child(0);
    }

    void driveEveryCar() {
        drive(playerCar(), *arena.aiGoal);
        for (const auto& car : controller().levelEnemies[16].eachLevelEnemies) {
            drive(*car, *arena.playerGoal);
        }
    }

    int goals() const {
        return GameManager::Instance().playerGoals + GameManager::Instance().enemyGoals;
    }

    static void expectAt(const engine::GameObject& object, const engine::GameObject& pose) {
        EXPECT_LT(glm::length(object.transform().position() - pose.transform().position()), 1e-3f)
            << object.name();
    }

    // In the frame of a goal: back to the countdown, everyone at kick-off and frozen.
    void expectKickOff() {
        EXPECT_FALSE(controller().starttime);
        EXPECT_TRUE(controller().Story->activeSelf());
        EXPECT_EQ(controller().gameCountText->text, "3");
        const glm::vec3 kickOff =
            scene().find("ballPos")->transform().position() + glm::vec3(0, 1, 0);
        EXPECT_LT(glm::length(controller().ball->transform().position() - kickOff), 1e-3f);
        expectAt(playerCar(), *scene().find("playerPos"));
        EXPECT_TRUE(playerCar().getComponent<engine::Rigidbody>()->kinematic());
        const auto& cars = controller().levelEnemies[16].eachLevelEnemies;
        for (size_t index = 0; index < cars.size(); ++index) {
            expectAt(*cars[index], *controller().AICarPoses[index]);
            EXPECT_TRUE(cars[index]->getComponent<engine::Rigidbody>()->kinematic());
        }
    }

    FootballArena arena;
};

TEST_F(FootballMatchTest, APlayedMatchCountsItsGoalsRestartsAfterEachAndEndsByTheScore) {
    int counted = 0;
    int whistleGoals = -1;
    float timerAtGoal = 0.0f;
    bool waitingForGo = false;
    // 60 s of match clock, 3 s per countdown and 3 s to the result popup; capped well beyond.
    auto resultShown = [this] { return popup(2).activeSelf() || popup(4).activeSelf(); };
    for (int frame = 0; frame < 60 * 300 && !resultShown(); ++frame) {
        frames(1);
        if (goals() != counted) {
            ASSERT_EQ(goals(), counted + 1) << "two goals in one frame";
            counted = goals();
            SCOPED_TRACE(testing::Message() << "goal " << counted << " at " << app.time().time);
            expectKickOff();
            timerAtGoal = controller().Timer;
            waitingForGo = true;
        } else if (waitingForGo) {
            if (controller().starttime) {
                waitingForGo = false;
                EXPECT_FALSE(playerCar().getComponent<engine::Rigidbody>()->kinematic());
            } else {
                EXPECT_EQ(controller().Timer, timerAtGoal);
            }
        }
        if (whistleGoals < 0 && (controller().gameWin || controller().gameOver)) {
            whistleGoals = counted;
            EXPECT_LT(controller().Timer, 1.0f);
        }
    }

    ASSERT_GE(whistleGoals, 0) << "the match never ended";
    EXPECT_GT(counted, 0) << "a match without goals exercises nothing";
    EXPECT_EQ(counted, whistleGoals) << "goals after the final whistle";
    const GameManager& state = GameManager::Instance();
    const bool won = state.playerGoals > state.enemyGoals;
    EXPECT_EQ(controller().gameWin, won);
    EXPECT_EQ(controller().gameOver, !won);
    EXPECT_EQ(popup(won ? 4 : 2).activeSelf(), true);
    EXPECT_EQ(controller().playerGoalsText->text, std::to_string(state.playerGoals));
    EXPECT_EQ(controller().AIGoalsText->text, std::to_string(state.enemyGoals));
}

}  // namespace
}  // namespace testing_support
