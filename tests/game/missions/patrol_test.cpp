/*
 * Runs the patrol, attack, escape and bystander scripts in a small mission scene and checks flags,
 * canvases and positions as game time passes. SetUp registers the state hooks and starts the
 * mission, then adds a navigation surface and a hidden knife. Objects that need several components
 * are put together while switched off and then activated, so their scripts start with the parts in
 * place. Time moves through frames and gameSeconds, while trigger callbacks are called directly.
 * The tests read outcomes from the shared controller and the GameManager singleton, so a flag set
 * there affects every script in the scene.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/render/Renderer.h"
#include "game/missions/enemyAI.h"
#include "game/missions/playerDetect.h"
#include "game/missions/prisonEscapeChecker.h"
#include "game/missions/prisonerPatroling.h"
#include "game/missions/publicDetect.h"
#include "game/missions/runAI.h"
#include "game/missions/state_hooks.h"
#include "game/missions/threatBarHandler.h"
#include "game/state/GameManager.h"
#include "tests/game/missions/mission_fixture.h"

using namespace game;

namespace mission_test {
namespace {

class PatrolTest : public MissionTest {
protected:
    void SetUp() override {
        registerMissionStateHooks(app.service<engine::StateHookTypes>());
        startMission();
        make("navigation").addComponent<engine::NavMeshSurface>().cellSize = 1.0f;
        knife = &make("knife");
        knife->setTag("knife");
        // The knife starts invisible, so a visible renderer later proves that the attack drew it.
        knife->addComponent<engine::Renderer>().setEnabled(false);
    }

    // An attacker standing still (its agent stopped), with or without a threat meter.
    enemyAI& attacker(bool withThreat = true) {
        // The object stays off until its tag, agent, animator and optional meter are in place, so
        // enemyAI does not become active before the parts it works with exist.
        engine::GameObject& object = make("attacker");
        object.setActive(false);
        object.setTag("killer");
        object.transform().setPosition({20, 0, 20});
        object.addComponent<engine::NavMeshAgent>().isStopped = true;
        object.addComponent<engine::Animator>();
        if (withThreat) {
            object.addComponent<threatBarHandler>();
        }
        auto& ai = object.addComponent<enemyAI>();
        object.setActive(true);
        return ai;
    }

    // Distance in the ground plane. Height is left out so that an agent whose origin sits above or
    // below the surface still counts as arrived.
    static float flatDistance(const engine::GameObject& object, glm::vec3 point) {
        const glm::vec3 at = object.transform().position();
        return glm::length(glm::vec2(at.x - point.x, at.z - point.z));
    }

    engine::GameObject* knife = nullptr;
};

TEST_F(PatrolTest, AnUnarmedAttackerKeepsCheckingAndNeverStrikes) {
    // With neither a meter nor killTarget set, nothing arms this attacker, so thirty seconds of
    // checking must leave the cycle running.
    enemyAI& ai = attacker(false);
    gameSeconds(30.0f);
    EXPECT_FALSE(ai.stopCycleBool);
    EXPECT_FALSE(controller().gameOver);
}

TEST_F(PatrolTest, AnArmedStillAttackerStrikesAfterItsRandomWaitAndThreeSeconds) {
    enemyAI& ai = attacker();
    ai.killTarget = true;
    controller().gamePlayer->setActive(true);
    // Slightly more than one second is enough for the check to notice killTarget. The cycle then
    // stops and the attacker idles, but the canvas is still up because the random wait has only
    // begun.
    gameSeconds(1.05f);
    EXPECT_TRUE(ai.stopCycleBool);
    EXPECT_TRUE(ai.anim->getBool("idle"));
    EXPECT_TRUE(canvasShown(0));
    // At 10.05 seconds in total even the longest random wait must be over: the knife shows and the
    // player is switched off. Three more seconds, 13.05 in total, must bring the strike and the
    // lost level.
    gameSeconds(9.0f);
    EXPECT_FALSE(canvasShown(0));
    EXPECT_TRUE(knife->getComponent<engine::Renderer>()->enabled());
    EXPECT_FALSE(controller().gamePlayer->activeSelf());
    gameSeconds(3.0f);
    EXPECT_TRUE(ai.anim->getBool("attack"));
    EXPECT_TRUE(controller().gameOver);
    EXPECT_TRUE(popup(2).activeSelf());
}

TEST_F(PatrolTest, TheAttackIsAbandonedForGood) {
    // Each row gives one reason to give up, with the other conditions left favourable, so a
    // failure points at a single check.
    struct Case {
        const char* why;
        bool threat;
        bool targetDead;
        bool won;
    } cases[] = {{"no threat meter", false, false, false},
                 {"target already dead", true, true, false},
                 {"level won meanwhile", true, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Starts the level again for each row, because the flags and the attacker of the row
        // before would otherwise carry over.
        startMission();
        enemyAI& ai = attacker(c.threat);
        ai.killTarget = true;
        gameSeconds(1.05f);
        // The flags change only after the attacker has stopped its cycle, so this tests the checks
        // made during the wait and not those that start it.
        GameManager::Instance().targetDead = c.targetDead;
        controller().gameWin = c.won;
        // Fifteen seconds is longer than the nine plus three in which the armed attacker strikes,
        // so a missing attack means it was given up and is not just late.
        gameSeconds(15.0f);
        EXPECT_TRUE(ai.anim->getBool("idle"));
        EXPECT_FALSE(ai.anim->getBool("attack"));
        EXPECT_FALSE(controller().gameOver);
        if (!c.won) {
            EXPECT_TRUE(canvasShown(0));
        }
    }
}

TEST_F(PatrolTest, AFullThreatMeterArmsTheAttacker) {
    enemyAI& ai = attacker();
    // A killer's ceiling is at most 0.9 and its meter gains 0.001 a frame. From zero at sixty
    // frames a second that takes up to 15 seconds, and the last second leaves time for the
    // attacker's own check.
    gameSeconds(16.0f);
    EXPECT_TRUE(ai.killTarget);
    EXPECT_TRUE(ai.stopCycleBool);
}

TEST_F(PatrolTest, StateHooksStartAndStopTheAttackersWalk) {
    engine::GameObject& object = make("attacker");
    object.setActive(false);
    auto& agent = object.addComponent<engine::NavMeshAgent>();
    agent.isStopped = true;
    auto& animator = object.addComponent<engine::Animator>();
    // All three states carry the same hook, so the different results below depend on which state
    // is entered and not on which hook is attached.
    animator.states = {{"layDown", {}, {"statechecker2"}},
                       {"run", {}, {"statechecker2"}},
                       {"layDown1", {}, {"statechecker2"}}};
    animator.entryState = "run";
    auto& ai = object.addComponent<enemyAI>();
    object.setActive(true);
    frames(2);
    EXPECT_FALSE(agent.isStopped);
    EXPECT_EQ(agent.speed, 2.0f);
    EXPECT_TRUE(ai.enabled());
    // No frame runs between play and the checks: the hook has to act while the state is being
    // entered.
    animator.play("layDown");
    EXPECT_TRUE(agent.isStopped);
    EXPECT_FALSE(ai.enabled());
    animator.play("run");
    EXPECT_FALSE(agent.isStopped);
    animator.play("layDown1");
    EXPECT_TRUE(agent.isStopped);
}

TEST_F(PatrolTest, EnteringTheIdleMachinePicksAVariantFromZeroToThree) {
    engine::GameObject& object = make("bystander");
    object.setActive(false);
    auto& animator = object.addComponent<engine::Animator>();
    // The hook sits on the parent "idle" while the entry state is its child "idle/a", so entering
    // a child must also count as entering the machine.
    animator.states = {{"idle", {}, {"stateMachineBehavior"}}, {"idle/a", {}, {}}};
    animator.entryState = "idle/a";
    object.setActive(true);
    frames(1);
    const int variant = animator.getInteger("idle");
    EXPECT_GE(variant, 0);
    EXPECT_LE(variant, 3);
    bool changed = false;
    // Switching the object off and on enters the machine again. If four variants are equally
    // likely, twenty draws all matching the first has a chance of about one in a million million,
    // so the loop practically never fails by luck.
    for (int entry = 0; entry < 20 && !changed; ++entry) {
        object.setActive(false);
        object.setActive(true);
        frames(1);
        changed = animator.getInteger("idle") != variant;
    }
    EXPECT_TRUE(changed);
}

TEST_F(PatrolTest, PrisonersWalkTheirPointsInTurnWithoutBraking) {
    std::vector<engine::Ref<engine::GameObject>> points;
    for (glm::vec3 at : {glm::vec3(30, 0, 30), glm::vec3(40, 0, 30), glm::vec3(40, 0, 40)}) {
        points.push_back(make("point"));
        points.back()->transform().setPosition(at);
    }
    engine::GameObject& prisoner = make("prisoner");
    prisoner.setActive(false);
    prisoner.transform().setPosition({30, 0, 30});
    prisoner.addComponent<engine::NavMeshAgent>().speed = 5.0f;
    auto& patrol = prisoner.addComponent<prisonerPatroling>();
    patrol.points = points;
    prisoner.setActive(true);
    EXPECT_FALSE(prisoner.getComponent<engine::NavMeshAgent>()->autoBraking);
    EXPECT_EQ(patrol.destPoint, 1);
    // Seeded with the current index, so the loop below records changes only and not one entry per
    // frame.
    std::vector<int> visited{patrol.destPoint};
    // One round is 10 + 10 + about 14.1 units, close to 7 seconds at speed 5, so twelve seconds of
    // frames cover a full round and the wrap from 2 back to 0.
    for (int frame = 0; frame < 60 * 12; ++frame) {
        frames(1);
        if (patrol.destPoint != visited.back()) {
            visited.push_back(patrol.destPoint);
        }
    }
    // Must be an ASSERT: with fewer than four entries, begin() + 4 below would run past the end.
    ASSERT_GE(visited.size(), 4u);
    EXPECT_EQ(std::vector<int>(visited.begin(), visited.begin() + 4),
              (std::vector<int>{1, 2, 0, 1}));
}

TEST_F(PatrolTest, APatrolWithoutPointsStandsAndOnePointIsWalkedOnce) {
    engine::GameObject& idle = make("idle");
    idle.setActive(false);
    idle.addComponent<engine::NavMeshAgent>();
    idle.addComponent<prisonerPatroling>();
    idle.setActive(true);
    frames(5);
    EXPECT_TRUE(app.log().contains("the patrol has no points"));
    engine::GameObject& point = make("only");
    point.transform().setPosition({10, 0, 10});
    engine::GameObject& walker = make("walker");
    walker.setActive(false);
    walker.addComponent<engine::NavMeshAgent>().speed = 10.0f;
    walker.addComponent<prisonerPatroling>().points = {point};
    walker.setActive(true);
    gameSeconds(4.0f);
    EXPECT_LT(flatDistance(walker, {10, 0, 10}), 0.5f);
    // With a single point the walker must come to rest there and not keep asking for a new path to
    // the place where it stands.
    EXPECT_FALSE(walker.getComponent<engine::NavMeshAgent>()->pathPending());
}

TEST_F(PatrolTest, TheEscapeLineLosesSixSecondsAfterTheFirstRunaway) {
    engine::GameObject& line = volume("escapeLine", {80, 0, 80});
    engine::GameObject& alarm = make("alarm", &line);
    alarm.setActive(false);
    auto& checker = line.addComponent<prisonEscapeChecker>();
    frames(1);
    checker.onTriggerEnter(colliderTagged("Enemy"));
    EXPECT_FALSE(controller().gameOver);
    checker.onTriggerEnter(colliderTagged("run"));
    EXPECT_TRUE(alarm.activeSelf());
    EXPECT_TRUE(controller().gameOver);
    EXPECT_FALSE(canvasShown(0));
    gameSeconds(3.0f);
    // The alarm is switched off by hand so that a second reaction would show by turning it on
    // again.
    alarm.setActive(false);
    checker.onTriggerEnter(colliderTagged("companion"));
    EXPECT_FALSE(alarm.activeSelf());
    // This makes 5.9 seconds since the first runaway, and the next step makes 6.1. Had the
    // companion restarted the delay, the popup would not come until 9 seconds.
    gameSeconds(2.9f);
    EXPECT_FALSE(popup(2).activeSelf());
    gameSeconds(0.2f);
    EXPECT_TRUE(popup(2).activeSelf());
}

TEST_F(PatrolTest, AFollowerWalksToItsTargetRoundTheClock) {
    engine::GameObject& target = make("target");
    target.transform().setPosition({25, 0, 10});
    engine::GameObject& follower = make("follower");
    follower.setActive(false);
    follower.transform().setPosition({10, 0, 10});
    follower.addComponent<engine::NavMeshAgent>().speed = 5.0f;
    follower.addComponent<runAI>().targetToFollew = target;
    follower.setActive(true);
    gameSeconds(2.0f);
    // The target moves while the follower is on its way. A follower that kept its first
    // destination would end fifteen units short of the new place.
    target.transform().setPosition({25, 0, 25});
    gameSeconds(5.0f);
    EXPECT_LT(flatDistance(follower, {25, 0, 25}), 0.5f);
}

TEST_F(PatrolTest, BystandersTurnToThePlayerAboutTheVerticalAxisOnly) {
    engine::GameObject& bystander = make("bystander");
    // Two units above the player, so looking straight at them would tilt the bystander. Only the
    // yaw of 90 degrees towards +x is allowed.
    bystander.transform().setPosition({0, 2, 10});
    bystander.addComponent<publicDetect>();
    controller().gamePlayer->setActive(true);
    controller().gamePlayer->transform().setPosition({10, 0, 10});
    frames(1);
    EXPECT_NEAR(bystander.transform().eulerAngles().y, 90.0f, 0.1f);
    EXPECT_NEAR(bystander.transform().eulerAngles().x, 0.0f, 0.1f);
    controller().gameWin = true;
    // Facing the new position would need a yaw of 180, so staying at 90 shows that turning stops
    // once the level is won.
    controller().gamePlayer->transform().setPosition({0, 0, 0});
    frames(1);
    EXPECT_NEAR(bystander.transform().eulerAngles().y, 90.0f, 0.1f);
}

TEST_F(PatrolTest, TheBoardSaysOuchOnceForHardKnocksWaterAndRunningCars) {
    make("ouch").addComponent<engine::AudioSource>();
    engine::GameObject& player = *controller().gamePlayer;
    player.setActive(true);
    auto& rig = player.addComponent<engine::Rigidbody>();
    rig.isKinematic = true;
    auto& detector = volume("board", {0, 0, 0}, &player).addComponent<playerDetect>();
    // The rows bracket the rule: a plain object hurts at 9 but not at 6, a running car already at
    // 6, water even at rest, and the ground not even at 9.
    struct Case {
        float speed;
        const char* tag;
        bool reacts;
    } cases[] = {{6.0f, "Untagged", false}, {6.0f, "runningCar", true}, {0.0f, "water", true},
                 {9.0f, "Ground", false},   {9.0f, "Untagged", true},   {9.0f, "water", true}};
    frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " at " + std::to_string(c.speed));
        // The once flag stays set after a reaction, so it is cleared by hand or a later row would
        // pass or fail on an earlier row's result.
        detector.once = false;
        detector.hoverBoardRig->setKinematic(false);
        detector.hoverBoardRig->setVelocity({c.speed, 0, 0});
        detector.onTriggerEnter(colliderTagged(c.tag));
        EXPECT_EQ(detector.once, c.reacts);
    }
    detector.onTriggerEnter(colliderTagged("water"));
    EXPECT_TRUE(detector.once);
    GameManager::Instance().hoverBoardRespawnPos = {5, 0, 5};
    player.transform().setEulerAngles({10, 30, 5});
    // The reset rearms the detector, puts the player one unit above the respawn point, {5, 0, 5}
    // becoming {5, 1, 5}, and levels the pitch while keeping the yaw of 30.
    detector.resetCharacter();
    EXPECT_FALSE(detector.once);
    EXPECT_LT(glm::distance(player.transform().position(), glm::vec3(5, 1, 5)), 0.01f);
    EXPECT_NEAR(player.transform().eulerAngles().x, 0.0f, 0.01f);
    EXPECT_NEAR(player.transform().eulerAngles().y, 30.0f, 0.01f);
}

}  // namespace
}  // namespace mission_test
