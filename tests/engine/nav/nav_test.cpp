/*
 * Walks agents over a small floor with a wall and checks their paths, speed and stopping, then
 * checks which colliders count as obstacles. The walking tests share a fixture that sets up floor,
 * wall and navigation surface; each adds its agents, runs one frame, sets destinations and then
 * advances frame by frame. A new destination is answered on a later frame, so path and distance
 * are read only after another frame has run. The last test works without the fixture and reads the
 * collected geometry directly.
 */
#include <cmath>
#include <vector>

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/test_app.h"

namespace {

// A 20 x 20 floor with a wall across its middle (z = 0) that leaves a gap at the east end.
class NavTest : public testing_support::AppTest {
protected:
    // Positions are box centres. The floor's top is at y = -0.5 + 1/2 = 0, where the agents stand.
    // The wall covers x from -2 - 8 = -10 to -2 + 8 = 6, so the gap runs from x = 6 to the floor's
    // edge at 10.
    NavTest() {
        box("floor", {0, -0.5f, 0}, {20, 1, 20});
        box("wall", {-2, 1, 0}, {16, 2, 1});
        make("navigation").addComponent<engine::NavMeshSurface>();
    }

    engine::GameObject& box(const char* name, glm::vec3 position, glm::vec3 size) {
        engine::GameObject& object = make(name);
        object.transform().setPosition(position);
        object.addComponent<engine::BoxCollider>().size = size;
        return object;
    }

    engine::NavMeshAgent& agentAt(glm::vec3 position) {
        engine::GameObject& walker = make("walker");
        walker.transform().setPosition(position);
        return walker.addComponent<engine::NavMeshAgent>();
    }
};

TEST_F(NavTest, AgentWalksRoundTheWallToItsDestination) {
    engine::NavMeshAgent& agent = agentAt({-4, 0, -5});
    agent.speed = 4.0f;
    frames(1);
    ASSERT_TRUE(agent.setDestination({-4, 0, 5}));
    EXPECT_TRUE(agent.pathPending());
    frames(1);
    EXPECT_FALSE(agent.pathPending());
    // From (-4, -5) to the wall's end at (6, 0) is sqrt(10 * 10 + 5 * 5), about 11.2, and the
    // second half is as long, so the way round is at least about 22.4.
    const float first = agent.remainingDistance();
    // Round the wall's east end at x = 6: twice as long as the straight 10 units.
    EXPECT_GT(first, 20.0f);
    float last = first;
    bool crossedInTheGap = true;
    // The cap of 1200 frames keeps an agent that never arrives from hanging the test; the check
    // after the loop then fails.
    for (int frame = 0; frame < 60 * 20 && agent.remainingDistance() > 0.0f; ++frame) {
        const float zBefore = agent.transform().position().z;
        frames(1);
        const glm::vec3 at = agent.transform().position();
        // A change of sign in z means the agent crossed the wall's line during this frame. Doing
        // so west of x = 6 would be a walk through the wall.
        if ((zBefore < 0.0f) != (at.z < 0.0f) && at.x < 6.0f) {
            crossedInTheGap = false;
        }
        // The distance may not grow on the way, apart from rounding.
        EXPECT_LE(agent.remainingDistance(), last + 1e-3f);
        last = agent.remainingDistance();
    }
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
    EXPECT_TRUE(crossedInTheGap);
    EXPECT_NEAR(agent.transform().position().x, -4.0f, 0.3f);
    EXPECT_NEAR(agent.transform().position().z, 5.0f, 0.3f);
    // Arriving drops the path, so hasPath() also tells whether the agent is still under way.
    EXPECT_FALSE(agent.hasPath());
}

TEST_F(NavTest, AgentKeepsItsPathWhileStoppedAndFreezesAtTimeScaleZero) {
    engine::NavMeshAgent& agent = agentAt({-4, 0, -5});
    frames(1);
    agent.setDestination({4, 0, -5});
    frames(10);
    const glm::vec3 moved = agent.transform().position();
    EXPECT_GT(moved.x, -4.0f);
    agent.isStopped = true;
    const float left = agent.remainingDistance();
    frames(30);
    EXPECT_EQ(agent.transform().position(), moved);
    EXPECT_FLOAT_EQ(agent.remainingDistance(), left);
    agent.isStopped = false;
    app.time().timeScale = 0.0f;
    frames(30);
    EXPECT_EQ(agent.transform().position(), moved);
    app.time().timeScale = 1.0f;
    // No destination is set again: the agent arrives on the path it kept through both halts.
    frames(60 * 5);
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
}

TEST_F(NavTest, BrakingDecidesTheSpeedOnTheLastStretch) {
    // Both agents have 10 units to go in parallel lanes on the same side of the wall, so braking
    // is the only difference set between them.
    engine::NavMeshAgent& braking = agentAt({-8, 0, -8});
    engine::NavMeshAgent& running = agentAt({-8, 0, -4});
    running.autoBraking = false;
    frames(1);
    braking.setDestination({2, 0, -8});
    running.setDestination({2, 0, -4});
    float brakingLast = 0.0f;
    float runningLast = 0.0f;
    // Paths are still pending right after the request. This frame lets them arrive, so that the
    // loop condition does not end the loop at once.
    frames(1);
    for (int frame = 0; frame < 600 && (braking.hasPath() || running.hasPath()); ++frame) {
        // Speed is recorded only while there is a path, so the value left at the end belongs to
        // the last stretch and not to standing still after arrival.
        if (braking.hasPath()) {
            brakingLast = glm::length(braking.velocity());
        }
        if (running.hasPath()) {
            runningLast = glm::length(running.velocity());
        }
        frames(1);
    }
    EXPECT_LT(brakingLast, 1.0f);
    EXPECT_NEAR(runningLast, running.speed, 0.01f);
}

TEST_F(NavTest, UnreachableAndMeshlessDestinations) {
    engine::NavMeshAgent& agent = agentAt({-4, 0, -5});
    frames(1);
    // Far off the floor: no mesh point near it.
    agent.setDestination({100, 0, 100});
    frames(1);
    // An unreachable goal gives an infinite distance, so it cannot be mistaken for arrival, which
    // gives 0. Resetting the path brings back the 0.
    EXPECT_TRUE(std::isinf(agent.remainingDistance()));
    EXPECT_FALSE(agent.hasPath());
    agent.resetPath();
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
}

TEST(NavGeometryTest, BodiesTriggersAndAgentsAreNoObstacles) {
    engine::App app;
    engine::Scene& scene = app.scene();
    scene.createObject("floor").addComponent<engine::BoxCollider>();
    scene.createObject("trigger").addComponent<engine::BoxCollider>().isTrigger = true;
    engine::GameObject& crate = scene.createObject("crate");
    crate.addComponent<engine::Rigidbody>();
    crate.addComponent<engine::BoxCollider>();
    engine::GameObject& walker = scene.createObject("walker");
    walker.addComponent<engine::BoxCollider>();
    walker.addComponent<engine::NavMeshAgent>();
    app.runFrames(1);
    // Only the floor counts. A box has 6 faces of 2 triangles with 3 entries each, which makes 36;
    // all four boxes together would give 144.
    EXPECT_EQ(engine::staticGeometry(scene).triangles.size(), 12u * 3u);
}

}  // namespace
