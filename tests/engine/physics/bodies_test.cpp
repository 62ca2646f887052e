/*
 * Runs small physics scenes and checks where bodies end up, what rays hit and what the underlying
 * Bullet bodies hold. Fixture tests build a scene from helpers, advance it by frames or seconds,
 * then read transforms, bodies or the event journal. Some ray checks follow a move with no frame
 * between, to show that a query sees the new transforms at once. The heap function builds its own
 * App, so two runs can be compared, and the type test needs just a registry.
 */
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <stdexcept>
#include <utility>

#include "engine/physics/physics_types.h"
#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

using engine::GameObject;
using engine::RaycastHit;

constexpr glm::vec3 down{0.0f, -1.0f, 0.0f};

TEST_F(PhysicsTest, DroppedBoxComesToRestAndRaysFindTheGroundBelowIt) {
    GameObject& ground = floor();
    GameObject& crate = box("Crate", {0.0f, 3.0f, 0.0f});
    seconds(4.0f);

    const glm::vec3 resting = crate.transform().position();
    EXPECT_NEAR(resting.y, 0.5f, 0.02f);
    EXPECT_LT(glm::length(bodyOf(crate).velocity()), 0.05f);

    RaycastHit hit;
    // The ray starts at the crate's centre and still reports the ground, so a shape that contains
    // the start is not a hit. Going 0.5 down from y = 0.5 puts the floor's top at y = 0.
    ASSERT_TRUE(world().raycast(resting, down, 1.0f, hit));
    EXPECT_EQ(hit.gameObject, &ground);
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(hit.distance, 0.5f, 0.02f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);

    // Two units above the crate's centre, its top is 2.0 - 0.5 = 1.5 away: a ray of length 1 ends
    // short of it, and the one of length 2 below reaches it.
    EXPECT_FALSE(world().raycast(resting + glm::vec3(0.0f, 2.0f, 0.0f), down, 1.0f, hit));

    ASSERT_TRUE(world().raycast(resting + glm::vec3(0.0f, 2.0f, 0.0f), down, 2.0f, hit));
    EXPECT_EQ(hit.gameObject, &crate);
    EXPECT_EQ(hit.rigidbody, &bodyOf(crate));
    EXPECT_EQ(hit.collider, crate.getComponent<engine::Collider>());
    EXPECT_NEAR(hit.distance, 1.5f, 0.02f);
}

// A ball covering more than its own size in one step passes a thin wall unless it is swept.
TEST_F(PhysicsTest, ContinuousCollisionStopsAFastBallAtAThinWall) {
    for (bool swept : {false, true}) {
        SCOPED_TRACE(swept ? "swept" : "not swept");
        GameObject& wall = make("Wall");
        wall.transform().setPosition({0.0f, 0.0f, 5.0f});
        wall.addComponent<engine::BoxCollider>().size = {20.0f, 20.0f, 0.5f};
        // At 150 units a second and 0.02 s a step the ball covers 3 units each step. Its centre
        // goes from z = 3 to z = 6, past a wall that spans 4.75 to 5.25, without ever being inside
        // it.
        GameObject& ball = mover("Ball", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 150.0f});
        bodyOf(ball).continuousCollision = swept;
        frames(10);
        // Compares two truth values: the swept ball must still be short of the wall, and the other
        // one must be beyond it.
        EXPECT_EQ(ball.transform().position().z < 5.0f, swept) << ball.transform().position().z;
        app.scene().destroy(wall);
        app.scene().destroy(ball);
        frames(1);
    }
}

TEST_F(PhysicsTest, RaysSkipTriggersUnlessAskedAndNeverRunBackwards) {
    floor();
    GameObject& volume = zone("Volume", {0.0f, 3.0f, 0.0f}, 2.0f);
    RaycastHit hit;
    ASSERT_TRUE(world().raycast({0.0f, 10.0f, 0.0f}, down, 20.0f, hit));
    EXPECT_EQ(hit.gameObject->name(), "Ground");
    ASSERT_TRUE(world().raycast({0.0f, 10.0f, 0.0f}, down, 20.0f, hit, true));
    EXPECT_EQ(hit.gameObject, &volume);
    // The volume is centred at y = 3 and reaches up to y = 4, so the ray from y = 10 travels 6
    // before it hits.
    EXPECT_NEAR(hit.distance, 6.0f, 1e-3f);
    // A zero vector has no direction to follow, and a negative length would turn the ray around.
    // Both must count as no hit.
    EXPECT_FALSE(world().raycast({0.0f, 10.0f, 0.0f}, glm::vec3(0.0f), 20.0f, hit));
    EXPECT_FALSE(world().raycast({0.0f, 10.0f, 0.0f}, down, -1.0f, hit));
}

TEST_F(PhysicsTest, KinematicBodyIsNotPushedAndFallsOnceDynamicAgain) {
    floor();
    GameObject& platform = box("Platform", {0.0f, 2.0f, 0.0f});
    bodyOf(platform).setKinematic(true);
    GameObject& crate = box("Crate", {0.0f, 5.0f, 0.0f});
    // Loads the platform from the side while the crate lands on it from above, so a push in either
    // direction would show in its position.
    GameObject& ram = mover("Ram", {-4.0f, 2.0f, 0.0f}, {10.0f, 0.0f, 0.0f});
    bodyOf(ram).mass = 50.0f;
    seconds(2.0f);

    // Compared exactly, because a kinematic body must not be moved by the solver at all. The crate
    // gets a tolerance, as it settles by contact: the platform's top is at 2.5, so its centre
    // rests near 3.
    EXPECT_EQ(platform.transform().position(), glm::vec3(0.0f, 2.0f, 0.0f));
    EXPECT_NEAR(crate.transform().position().y, 3.0f, 0.05f);
    EXPECT_LT(ram.transform().position().x, -0.9f);  // bounced off

    bodyOf(platform).setKinematic(false);
    EXPECT_FALSE(bodyOf(platform).kinematic());
    seconds(3.0f);
    EXPECT_NEAR(platform.transform().position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, TransformsMoveStaticAndKinematicCollidersAndTeleportDynamicBodies) {
    GameObject& wall = make("Wall");
    wall.addComponent<engine::BoxCollider>();
    GameObject& lift = box("Lift", {0.0f, 0.0f, 5.0f});
    bodyOf(lift).setKinematic(true);
    GameObject& ball = mover("Ball", {0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 0.0f});
    frames(1);

    // No frame runs between these moves and the rays below, so the raycast itself has to pick up
    // the changed transforms.
    wall.transform().setPosition({3.0f, 0.0f, 0.0f});
    lift.transform().setPosition({3.0f, 0.0f, 5.0f});
    ball.transform().setPosition({3.0f, 0.0f, 10.0f});
    bodyOf(ball).setVelocity({0.0f, 1.0f, 0.0f});
    RaycastHit hit;
    // The three depths pick out the wall, the lift and the ball in turn. Each must be found at x =
    // 3 and be gone from x = 0, which covers a static, a kinematic and a dynamic collider.
    for (float z : {0.0f, 5.0f, 10.0f}) {
        ASSERT_TRUE(world().raycast({3.0f, 5.0f, z}, down, 10.0f, hit)) << z;
        EXPECT_NEAR(hit.point.x, 3.0f, 0.5f);
        EXPECT_FALSE(world().raycast({0.0f, 5.0f, z}, down, 10.0f, hit)) << z;
    }
    // One frame is one step of 0.02 s, so an upward speed of 1 adds 0.02 to y. The tight tolerance
    // also shows that no gravity acts on the ball.
    frames(1);
    // The teleported body kept its velocity.
    EXPECT_NEAR(ball.transform().position().y, 0.02f, 1e-4f);
    EXPECT_NEAR(ball.transform().position().x, 3.0f, 1e-4f);
}

TEST_F(PhysicsTest, StaticCollidersFollowAMovedAncestorAndRebuildWhenToldOfNewFields) {
    GameObject& stand = make("Stand");
    GameObject& shelf = make("Shelf", &stand);
    auto& board = shelf.addComponent<engine::BoxCollider>();
    board.size = {1.0f, 1.0f, 1.0f};
    frames(1);
    RaycastHit hit;
    ASSERT_TRUE(world().raycast({0.0f, 5.0f, 0.0f}, down, 10.0f, hit));

    // Only the parent moves; the collider's own transform is untouched.
    stand.transform().setPosition({4.0f, 0.0f, 0.0f});
    frames(1);
    EXPECT_FALSE(world().raycast({0.0f, 5.0f, 0.0f}, down, 10.0f, hit));
    ASSERT_TRUE(world().raycast({4.0f, 5.0f, 0.0f}, down, 10.0f, hit));
    EXPECT_EQ(hit.collider, &board);
    // Asked again without a frame in between: the half height of 0.5 times the parent's scale of 3
    // puts the top at y = 1.5.
    stand.transform().setLocalScale({1.0f, 3.0f, 1.0f});
    ASSERT_TRUE(world().raycast({4.0f, 5.0f, 0.0f}, down, 10.0f, hit));
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f);

    board.size = {1.0f, 1.0f, 10.0f};
    // Announces the new size so that the shape is rebuilt. The ray at z = 4 lies within the new
    // half length of 5 but far outside the old one of 0.5.
    board.fieldsChanged();
    frames(1);
    ASSERT_TRUE(world().raycast({4.0f, 5.0f, 4.0f}, down, 10.0f, hit));
    EXPECT_EQ(hit.collider, &board);
}

TEST_F(PhysicsTest, ColliderJoinsABodyAddedLaterAndIsStaticAgainWhenItGoes) {
    floor();
    GameObject& crate = make("Crate");
    crate.transform().setPosition({0.0f, 3.0f, 0.0f});
    crate.addComponent<engine::BoxCollider>();
    seconds(0.5f);
    // Without a body the collider is static, so the height must be exactly the one that was set.
    EXPECT_EQ(crate.transform().position().y, 3.0f);

    auto& body = crate.addComponent<engine::Rigidbody>();
    seconds(2.0f);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
    RaycastHit hit;
    ASSERT_TRUE(world().raycast({0.0f, 5.0f, 0.0f}, down, 10.0f, hit));
    EXPECT_EQ(hit.rigidbody, &body);

    // Destroys the component alone. The object and its collider stay, so the ray still finds the
    // crate but reports no body.
    scene().destroy(body);
    frames(1);
    ASSERT_TRUE(world().raycast({0.0f, 5.0f, 0.0f}, down, 10.0f, hit));
    EXPECT_EQ(hit.gameObject, &crate);
    EXPECT_EQ(hit.rigidbody, nullptr);
}

// The Bullet body of the only dynamic body in the world.
const btRigidBody& dynamicBody(btDiscreteDynamicsWorld& bullet) {
    const btCollisionObjectArray& objects = bullet.getCollisionObjectArray();
    for (int index = 0; index < objects.size(); ++index) {
        // upcast gives null for collision objects that are not rigid bodies. Static and kinematic
        // bodies are passed over too, so a floor would not be taken for the body under test.
        const btRigidBody* body = btRigidBody::upcast(objects[index]);
        if (body != nullptr && !body->isStaticOrKinematicObject()) {
            return *body;
        }
    }
    throw std::logic_error("no dynamic body");
}

TEST_F(PhysicsTest, ABodyTakesItsFirstShapesMaterialWheneverItChangesUnlessOverridden) {
    GameObject& crate = box("Crate", {0.0f, 3.0f, 0.0f});
    auto& first = *crate.getComponent<engine::BoxCollider>();
    GameObject& part = make("Part", &crate);
    part.transform().setLocalPosition({0.0f, 1.0f, 0.0f});
    auto& second = part.addComponent<engine::BoxCollider>();
    second.friction = 0.1f;
    engine::Rigidbody& body = bodyOf(crate);
    // Runs a frame first so that changed fields can reach the Bullet body, then looks the body up
    // again, so nothing depends on it being the same object as before.
    auto material = [&] {
        frames(1);
        const btRigidBody& bullet = dynamicBody(world().bulletWorld());
        return std::pair{bullet.getFriction(), bullet.getRestitution()};
    };
    // Nothing was set on the first box, so these are its default friction and bounciness. The
    // second shape's 0.1 has no effect.
    EXPECT_EQ(material(), std::pair(0.6f, 0.0f));
    first.friction = 0.2f;
    first.bounciness = 0.5f;
    second.friction = 0.9f;
    EXPECT_EQ(material(), std::pair(0.2f, 0.5f)) << "only the first shape counts";
    // An override of 0 is a real value and replaces the shape's friction while bounciness still
    // follows the shape. Setting -1 lifts it, and the 0.3 written in the meantime comes through.
    body.overrideFriction(0.0f);
    first.friction = 0.3f;
    EXPECT_EQ(material(), std::pair(0.0f, 0.5f));
    body.overrideFriction(-1.0f);
    EXPECT_EQ(material(), std::pair(0.3f, 0.5f));
    first.setEnabled(false);
    EXPECT_EQ(material(), std::pair(0.9f, 0.0f)) << "the shape left first takes over";
    second.bounciness = 0.25f;
    EXPECT_EQ(material(), std::pair(0.9f, 0.25f));
}

TEST_F(PhysicsTest, TimeScaleZeroRunsNoStepsAndSendsNoEvents) {
    GameObject& crate = box("Crate", {0.0f, 5.0f, 0.0f});
    // The crate sits inside the zone from the start, so even a single step would send an enter
    // event.
    zone("Zone", {0.0f, 5.0f, 0.0f}, 3.0f);
    testing_support::record(crate, journal);
    app.time().timeScale = 0.0f;
    frames(30);
    EXPECT_EQ(world().stepCount(), 0);
    EXPECT_EQ(crate.transform().position().y, 5.0f);
    EXPECT_TRUE(events("Crate", "trigger").empty());

    app.time().timeScale = 1.0f;
    frames(1);
    // Stopped time is not caught up on: after thirty frames at scale zero, one normal frame runs
    // one step, and that step brings the first enter.
    EXPECT_EQ(world().stepCount(), 1);
    EXPECT_EQ(events("Crate", "trigger"), std::vector<std::string>{"triggerEnter"});
}

// A heap of bodies knocking into each other, run in its own App.
std::vector<glm::vec3> runHeap() {
    engine::App run;
    engine::Scene& scene = run.scene();
    GameObject& ground = scene.createObject("Ground");
    ground.transform().setPosition({0.0f, -0.5f, 0.0f});
    ground.addComponent<engine::BoxCollider>().size = {50.0f, 1.0f, 50.0f};
    std::vector<GameObject*> bodies;
    // Differing offsets, turns, masses and shapes make the bodies strike each other off centre.
    // Index 4, for example, is a box at x = 0.3 and y = 1 + 4.4 = 5.4, turned by 68 about y, with
    // mass 1.
    for (int index = 0; index < 12; ++index) {
        GameObject& object = scene.createObject("Body");
        object.transform().setPosition(
            {0.3f * static_cast<float>(index % 3), 1.0f + 1.1f * static_cast<float>(index), 0.0f});
        object.transform().setEulerAngles({0.0f, 17.0f * static_cast<float>(index), 0.0f});
        object.addComponent<engine::Rigidbody>().mass = 1.0f + static_cast<float>(index % 4);
        if (index % 2 == 0) {
            object.addComponent<engine::BoxCollider>();
        } else {
            object.addComponent<engine::SphereCollider>();
        }
        bodies.push_back(&object);
    }
    run.runFor(4.0f, 0.02f);
    std::vector<glm::vec3> poses;
    for (GameObject* object : bodies) {
        poses.push_back(object->transform().position());
    }
    return poses;
}

TEST_F(PhysicsTest, SpinAboveTheLimitIsCutToItAndSpinBelowItIsLeftAlone) {
    struct SpinCase {
        float limit;
        float spin;
        float expected;
    };
    // The rows at 6.9999 and 7.0002 differ from the limit by more than the tolerance of 2e-5, so a
    // wrong cut is noticed. A limit of zero or less stops the spin. Squaring 1e30 would overflow a
    // float, yet that spin must come through unchanged.
    const SpinCase cases[] = {{7.0f, 3.0f, 3.0f},   {7.0f, 6.9999f, 6.9999f}, {7.0f, 7.0002f, 7.0f},
                              {7.0f, 20.0f, 7.0f},  {0.0f, 2.0f, 0.0f},       {-1.0f, 2.0f, 0.0f},
                              {1e30f, 50.0f, 50.0f}};
    std::vector<engine::Rigidbody*> bodies;
    for (size_t index = 0; index < std::size(cases); ++index) {
        // Floating balls far apart, nothing slowing their spin.
        engine::Rigidbody& body =
            bodyOf(mover("spinner", {10.0f * static_cast<float>(index), 5.0f, 0.0f}, {}));
        body.angularDrag = 0.0f;
        body.maxAngularVelocity = cases[index].limit;
        // The vector (1, 2, 2) is normalised to a unit axis that involves all three coordinates,
        // so the factor is the spin speed itself.
        body.setAngularVelocity(glm::normalize(glm::vec3(1.0f, 2.0f, 2.0f)) * cases[index].spin);
        bodies.push_back(&body);
    }
    frames(1);
    for (size_t index = 0; index < bodies.size(); ++index) {
        SCOPED_TRACE(testing::Message()
                     << "limit " << cases[index].limit << ", spin " << cases[index].spin);
        EXPECT_NEAR(glm::length(bodies[index]->angularVelocity()), cases[index].expected, 2e-5f);
    }
}

// Writes the marks of a frame into the journal, between the hooks the recorders write.
struct MarkRecorder final : engine::FrameProbe {
    explicit MarkRecorder(std::vector<std::string>& to) : journal(&to) {}
    void fixedUpdatesBegin(const engine::TypeInfo& type) override {
        journal->push_back("begin " + type.name);
    }
    void fixedUpdatesEnd(const engine::TypeInfo& type) override {
        journal->push_back("end " + type.name);
    }
    void physicsStepBegin() override { journal->push_back("step begin"); }
    void physicsStepEnd() override { journal->push_back("step end"); }
    // Points at the caller's list, which must outlive the recorder. Marks and hook entries share
    // this one list, and that is what makes their order comparable.
    std::vector<std::string>* journal;
};

TEST_F(PhysicsTest, AFrameProbeIsToldOfEachTypesFixedUpdatesAndOfThePhysicsStep) {
    engine::GameObject& first = box("first", {0.0f, 5.0f, 0.0f});
    engine::GameObject& second = make("second");
    testing_support::record(first, journal, true);
    testing_support::record(second, journal, true);
    // Lets the objects' first frame pass before the journal is cleared, so one-time entries do not
    // mix with the probed frame.
    frames(1);
    MarkRecorder marks(journal);
    app.setFrameProbe(&marks);
    journal.clear();
    frames(1);
    // The probe is a local object, so it must be taken off the app before it goes out of scope.
    // The frame run further down also relies on its absence.
    app.setFrameProbe(nullptr);
    // Takes the six entries that open the frame and leaves out whatever hooks write after the
    // physics step.
    const std::vector<std::string> fixed(journal.begin(), journal.begin() + 6);
    EXPECT_EQ(fixed, (std::vector<std::string>{"begin HookRecorder", "first.fixedUpdate",
                                               "second.fixedUpdate", "end HookRecorder",
                                               "step begin", "step end"}));
    journal.clear();
    frames(1);
    // Each mark holds a space, while hook entries such as first.fixedUpdate do not, so counting
    // entries with a space counts marks.
    EXPECT_EQ(std::count_if(
                  journal.begin(), journal.end(),
                  [](const std::string& entry) { return entry.find(' ') != std::string::npos; }),
              0);
}

TEST(PhysicsRuns, SameInputsGiveTheSameRun) {
    const std::vector<glm::vec3> first = runHeap();
    const std::vector<glm::vec3> second = runHeap();
    // No tolerance here, as the two runs must agree in every coordinate. The last body starts at 1
    // + 1.1 * 11 = 13.1, so the bound of 6 below rules out two equal runs in which nothing moved.
    EXPECT_EQ(first, second);
    // The heap did come down.
    EXPECT_LT(first.back().y, 6.0f);
}

TEST(PhysicsTypes, AreRegisteredByName) {
    engine::TypeRegistry types;
    engine::registerPhysicsTypes(types);
    for (const char* name :
         {"Rigidbody", "BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider"}) {
        const engine::TypeInfo* type = types.find(name);
        // Fatal, because type is dereferenced next. It also lets the field check after the loop
        // use the BoxCollider entry without testing it again.
        ASSERT_NE(type, nullptr) << name;
        EXPECT_TRUE(type->create != nullptr) << name;
    }
    EXPECT_NE(types.find("BoxCollider")->field("isTrigger"), nullptr);
}

}  // namespace
}  // namespace physics_test
