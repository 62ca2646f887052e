/*
 * Checks which objects of a physics scene are told of trigger overlaps and collisions, in what
 * order, and how an overlap or contact ends. Trigger events are mostly read from a journal that
 * recorders fill with entries such as Ball.triggerEnter. Collisions are read from a logging
 * behaviour that keeps each event whole. A recorder hears nothing from before it was attached, so
 * it goes on before the steps a test counts, except where a late listener is the point. A
 * parameterised test takes one overlap through several ways of leaving it and checks who hears the
 * exit.
 */
#include <functional>

#include <gtest/gtest.h>

#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

using engine::GameObject;

// Keeps every collision it is told about.
class CollisionLog : public engine::Behaviour<CollisionLog> {
public:
    static void describe(engine::TypeBuilder<CollisionLog>& type) { type.name("CollisionLog"); }

    void onCollisionEnter(const engine::Collision& collision) override {
        enters.push_back(collision);
    }
    void onCollisionExit(const engine::Collision& collision) override {
        exits.push_back(collision);
    }

    // Events are kept by value, since the reference given to a hook is not ours to hold. The
    // pointers inside still refer to scene objects, so read them while those objects exist.
    std::vector<engine::Collision> enters;
    std::vector<engine::Collision> exits;
};

TEST_F(PhysicsTest, BodyPassingThroughATriggerGetsEnterStaysThenExitOnBothSides) {
    testing_support::record(zone("Zone", {0.0f, 0.0f, 0.0f}, 2.0f), journal);
    // In 3 s at 4 units a second the ball goes from x = -4 to x = 8, in on one side and out on the
    // other. Its centre alone needs 2 / 4 = 0.5 s to cross the zone, or 25 steps of 0.02 s, so ten
    // events is a modest minimum.
    testing_support::record(mover("Ball", {-4.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}), journal);
    seconds(3.0f);

    for (const char* side : {"Zone", "Ball"}) {
        const std::vector<std::string> seen = events(side, "trigger");
        ASSERT_GE(seen.size(), 10u) << side;
        EXPECT_EQ(seen.front(), "triggerEnter") << side;
        EXPECT_EQ(seen.back(), "triggerExit") << side;
        // Looks at everything between the first and last entry, so a second enter or an early exit
        // in the middle fails.
        for (size_t index = 1; index + 1 < seen.size(); ++index) {
            EXPECT_EQ(seen[index], "triggerStay") << side << " " << index;
        }
    }
}

TEST_F(PhysicsTest, CollisionIsReportedOncePerContactStartToTheBodyAndTheTouchingCollider) {
    GameObject& ground = floor();
    auto& groundLog = ground.addComponent<CollisionLog>();
    GameObject& car = make("Car");
    car.transform().setPosition({0.0f, 2.0f, 0.0f});
    auto& body = car.addComponent<engine::Rigidbody>();
    auto& carLog = car.addComponent<CollisionLog>();
    // The body sits on the car, which has no collider of its own; the shapes of its children join
    // it. Measured from the car, the shell spans -0.3 to 0.7 in height and the roof 0.7 to 1.3, so
    // the shell meets the ground and the roof stays above it.
    GameObject& shell = make("Shell", &car);
    shell.transform().setLocalPosition({0.0f, 0.2f, 0.0f});
    auto& shellCollider = shell.addComponent<engine::BoxCollider>();
    shellCollider.size = {2.0f, 1.0f, 4.0f};
    auto& shellLog = shell.addComponent<CollisionLog>();
    GameObject& roof = make("Roof", &car);
    roof.transform().setLocalPosition({0.0f, 1.0f, 0.0f});
    auto& roofCollider = roof.addComponent<engine::BoxCollider>();
    roofCollider.size = {1.0f, 0.6f, 1.0f};
    auto& roofLog = roof.addComponent<CollisionLog>();
    seconds(3.0f);

    engine::RaycastHit hit;
    // Coming from above, the ray meets the roof first. The hit names the child's collider, but the
    // object is the one that carries the body.
    ASSERT_TRUE(world().raycast(car.transform().position() + glm::vec3(0.0f, 5.0f, 0.0f),
                                {0.0f, -1.0f, 0.0f}, 10.0f, hit));
    EXPECT_EQ(hit.collider, &roofCollider);
    EXPECT_EQ(hit.gameObject, &car);
    EXPECT_TRUE(roofLog.enters.empty());  // only the shell touches the ground

    // The car hears the contact as owner of the body, the shell as the collider that touches, and
    // the ground as the other side. Each gets a single enter although the car then rests there.
    ASSERT_EQ(carLog.enters.size(), 1u);
    EXPECT_EQ(shellLog.enters.size(), 1u);
    ASSERT_EQ(groundLog.enters.size(), 1u);
    EXPECT_TRUE(carLog.exits.empty());

    // Each side is shown the other one: the car sees a ground without a body, and the ground sees
    // the car and its body together with the shell that touched. The relative velocity changes
    // sign with the side.
    const engine::Collision& seenByCar = carLog.enters.front();
    EXPECT_EQ(seenByCar.gameObject, &ground);
    EXPECT_EQ(seenByCar.rigidbody, nullptr);
    EXPECT_EQ(seenByCar.collider, ground.getComponent<engine::Collider>());
    EXPECT_GT(seenByCar.relativeVelocity.y, 3.0f);  // the ground rises toward the falling car
    const engine::Collision& seenByGround = groundLog.enters.front();
    EXPECT_EQ(seenByGround.gameObject, &car);
    EXPECT_EQ(seenByGround.rigidbody, &body);
    EXPECT_EQ(seenByGround.collider, &shellCollider);
    EXPECT_LT(seenByGround.relativeVelocity.y, -3.0f);
    EXPECT_NEAR(seenByGround.contactPoint.y, 0.0f, 0.05f);

    // Lifting the car ends the first contact and letting it drop starts a second, which makes one
    // exit and two enters in total.
    body.place({0.0f, 3.0f, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    seconds(3.0f);
    EXPECT_EQ(carLog.exits.size(), 1u);
    EXPECT_EQ(carLog.enters.size(), 2u);
    EXPECT_EQ(shellLog.enters.size(), 2u);
    EXPECT_EQ(groundLog.exits.size(), 1u);
}

TEST_F(PhysicsTest, TriggerVolumesOnChildrenOfBodiesMeetEachOther) {
    // Part volumes: triggers on child objects of two bodies that drive into each other.
    struct Seen : engine::Behaviour<Seen> {
        static void describe(engine::TypeBuilder<Seen>& type) { type.name("Seen"); }
        void onTriggerEnter(engine::Collider& other) override {
            others.push_back(&other.gameObject());
        }
        std::vector<GameObject*> others;
    };
    // Builds a moving body with a trigger cube on a child object and puts a listener on both. The
    // child's listener is returned; the one on the root is reached through the child's parent.
    auto car = [&](const std::string& name, float x, float speed) -> Seen& {
        GameObject& root = mover(name, {x, 0.0f, 0.0f}, {speed, 0.0f, 0.0f});
        GameObject& part = make(name + "Part", &root);
        auto& volume = part.addComponent<engine::BoxCollider>();
        volume.isTrigger = true;
        volume.size = glm::vec3(1.5f);
        root.addComponent<Seen>();
        return part.addComponent<Seen>();
    };
    Seen& left = car("Left", -3.0f, 2.0f);
    Seen& right = car("Right", 3.0f, -2.0f);
    // The centres start 6 apart and close at 4 units a second. Each cube reaches 0.75 from its
    // centre, so they touch at a distance of 1.5, after 4.5 / 4 = 1.125 s.
    seconds(1.5f);
    // The volumes meet first, then each volume meets the other car's solid sphere.
    GameObject& rightPart = right.gameObject();
    GameObject& leftPart = left.gameObject();
    EXPECT_EQ(left.others, (std::vector<GameObject*>{&rightPart, rightPart.parent()}));
    EXPECT_EQ(right.others, (std::vector<GameObject*>{&leftPart, leftPart.parent()}));
    // The car root hears its own volume's overlaps too, and its sphere meeting the other volume.
    EXPECT_EQ(leftPart.parent()->getComponent<Seen>()->others.size(), 3u);
}

TEST_F(PhysicsTest, ContactsAreHeardByWhicheverSideListensAndByALateListener) {
    floor();
    // The only listener sits on a child collider of a body; neither the floor nor the body's
    // own object hears contacts.
    GameObject& crate = box("Crate", {0.0f, 1.0f, 0.0f});
    GameObject& runner = make("Runner");
    runner.transform().setPosition({4.0f, 1.0f, 0.0f});
    // The runner has a body but no collider, so its contact comes from the shell's shape alone.
    auto& runnerBody = runner.addComponent<engine::Rigidbody>();
    GameObject& shell = make("Shell", &runner);
    shell.addComponent<engine::BoxCollider>().size = {1.0f, 1.0f, 1.0f};
    auto& shellLog = shell.addComponent<CollisionLog>();
    seconds(1.0f);
    EXPECT_EQ(shellLog.enters.size(), 1u);
    EXPECT_EQ(shellLog.enters.front().gameObject->name(), "Ground");

    // A crate that has rested unheard on the floor hears that contact once it listens.
    auto& crateLog = crate.addComponent<CollisionLog>();
    // The contact is old but its listener is new, so it gets an enter now, and just one over the
    // three frames.
    frames(3);
    ASSERT_EQ(crateLog.enters.size(), 1u);
    EXPECT_EQ(crateLog.enters.front().gameObject->name(), "Ground");
    bodyOf(crate).place({0.0f, 5.0f, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    runnerBody.place({4.0f, 5.0f, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Both bodies now hang well above the floor, so each listener must be told of one exit.
    frames(2);
    EXPECT_EQ(crateLog.exits.size(), 1u);
    EXPECT_EQ(shellLog.exits.size(), 1u);
}

TEST_F(PhysicsTest, ABodyHearsContactsOnceAListeningShapeJoinsIt) {
    floor();
    GameObject& crate = box("Crate", {0.0f, 0.5f, 0.0f});
    // A listening bumper under the crate, switched off: the crate rests unheard.
    GameObject& bumper = make("Bumper", &crate);
    bumper.transform().setLocalPosition({0.0f, -0.4f, 0.0f});
    // The bumper's centre is at 0.5 - 0.4 = 0.1 and its height is 0.4, so it spans -0.1 to 0.3 and
    // reaches into the floor as soon as it is switched on.
    bumper.addComponent<engine::BoxCollider>().size = {1.2f, 0.4f, 1.2f};
    // Added while the bumper is still active, so switching it on later brings back a shape without
    // creating a component.
    auto& bumperLog = bumper.addComponent<CollisionLog>();
    bumper.setActive(false);
    frames(5);
    // No component is made: the body's new shape alone makes its contacts heard.
    bumper.setActive(true);
    frames(3);
    ASSERT_EQ(bumperLog.enters.size(), 1u);
    EXPECT_EQ(bumperLog.enters.front().gameObject->name(), "Ground");
}

TEST_F(PhysicsTest, StaticTriggerThatStartsListeningHearsItsOverlapFromTheNextStep) {
    GameObject& gate = zone("Gate", {0.0f, 0.0f, 0.0f}, 4.0f);
    mover("Ball", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
    // Unheard for a few steps: whether the gate listens must be asked again each step.
    frames(3);
    testing_support::record(gate, journal);
    frames(1);
    // For the new listener the overlap begins here with an enter, although the ball has been
    // inside for three steps. The two frames after it give one stay each.
    EXPECT_EQ(count("Gate.triggerEnter"), 1u);
    frames(2);
    EXPECT_EQ(count("Gate.triggerStay"), 2u);
}

TEST_F(PhysicsTest, BodyFrozenInsideATriggerStaysInsideUntilItLeaves) {
    testing_support::record(zone("Zone", {0.0f, 0.0f, 0.0f}, 4.0f), journal);
    GameObject& ball = mover("Ball", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
    frames(2);
    bodyOf(ball).setKinematic(true);
    frames(5);
    bodyOf(ball).setKinematic(false);
    frames(5);
    EXPECT_EQ(count("Zone.triggerEnter"), 1u);
    EXPECT_EQ(count("Zone.triggerExit"), 0u);
    // There are 2 + 5 + 5 = 12 steps: the first gives the enter and the other eleven a stay each.
    // Turning the body kinematic and back neither ends the overlap nor leaves a gap in it.
    EXPECT_EQ(count("Zone.triggerStay"), 11u);
    bodyOf(ball).place({10.0f, 0.0f, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    frames(2);
    EXPECT_EQ(count("Zone.triggerExit"), 1u);
}

// A pickup that switches itself off when touched.
class Pickup : public engine::Behaviour<Pickup> {
public:
    static void describe(engine::TypeBuilder<Pickup>& type) { type.name("Pickup"); }
    // Ends the overlap from inside its own enter event, while the pair may still have its other
    // side to be told.
    void onTriggerEnter(engine::Collider&) override { gameObject().setActive(false); }
};

TEST_F(PhysicsTest, HandlerThatEndsAPairLeavesBothSidesMatched) {
    for (float x : {-2.0f, 2.0f}) {
        // One pickup sorts before the ball, one after, so both orders of delivery are covered.
        GameObject& pickup = zone(x < 0.0f ? "PickupA" : "PickupB", {x, 0.0f, 0.0f}, 1.0f);
        testing_support::record(pickup, journal);
        pickup.addComponent<Pickup>();
    }
    GameObject& ball = mover("Ball", {-4.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f});
    testing_support::record(ball, journal);
    // Lies between the other two and has no recorder, so its effect shows in the ball's middle
    // pair of events. At 4 units a second the ball reaches x = 6 after 2.5 s and has passed all
    // three by then.
    zone("PickupC", {0.0f, 0.0f, 0.0f}, 1.0f).addComponent<Pickup>();
    seconds(2.5f);
    EXPECT_EQ(events("Ball", "trigger"),
              (std::vector<std::string>{"triggerEnter", "triggerExit", "triggerEnter",
                                        "triggerExit", "triggerEnter", "triggerExit"}));
    // A pickup is inactive once its enter handler has run, so it gets no exit, while the ball gets
    // one for each of its enters.
    EXPECT_EQ(events("PickupA", "trigger"), std::vector<std::string>{"triggerEnter"});
    EXPECT_EQ(events("PickupB", "trigger"), std::vector<std::string>{"triggerEnter"});
}

// One way to end an overlap, with the sides that should hear of it. The name becomes part of the
// test name, so it must be unique and hold just letters, digits and underscores.
struct LeaveCase {
    const char* name;
    std::function<void(engine::Scene&, GameObject& ball, GameObject& zone)> leave;
    bool ballHears;  // the ball's side stays active and is told too
    bool zoneHears;
};

// GoogleTest finds this overload by argument lookup and uses it to print the parameter. Without
// it, the struct would appear as raw bytes.
void PrintTo(const LeaveCase& leave, std::ostream* out) {
    *out << leave.name;
}

// Adds the parameter to the existing fixture through the bare interface, because TestWithParam
// would bring in a second Test base.
class LeavingInsideATrigger : public PhysicsTest,
                              public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeavingInsideATrigger, EndsTheOverlapWithItsExit) {
    GameObject& area = zone("Zone", {0.0f, 0.0f, 0.0f}, 4.0f);
    GameObject& ball = mover("Ball", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
    testing_support::record(area, journal);
    testing_support::record(ball, journal);
    frames(3);
    // Fatal, because the exit counts below mean nothing unless both sides were inside first.
    ASSERT_EQ(count("Zone.triggerEnter"), 1u);
    ASSERT_EQ(count("Ball.triggerEnter"), 1u);

    GetParam().leave(scene(), ball, area);
    frames(3);
    EXPECT_EQ(count("Zone.triggerExit"), GetParam().zoneHears ? 1u : 0u);
    EXPECT_EQ(count("Ball.triggerExit"), GetParam().ballHears ? 1u : 0u);
    // Nothing after the exit.
    for (const char* side : {"Zone", "Ball"}) {
        const std::vector<std::string> seen = events(side, "trigger");
        // If a side has an exit, it must be its last entry, so a stay or a new enter after it
        // fails. A side that was switched off has no exit and is passed over.
        auto exit = std::find(seen.begin(), seen.end(), "triggerExit");
        if (exit != seen.end()) {
            EXPECT_EQ(exit + 1, seen.end()) << side;
        }
    }
}

// The flags follow one rule: a side that is deactivated or destroyed hears nothing more, while the
// other side gets its exit. A ball that loses just its collider or its body is still active, so
// both sides are told.
INSTANTIATE_TEST_SUITE_P(
    Physics, LeavingInsideATrigger,
    ::testing::Values(
        LeaveCase{"BallDeactivated",
                  [](engine::Scene&, GameObject& ball, GameObject&) { ball.setActive(false); },
                  false, true},
        LeaveCase{"BallDestroyed",
                  [](engine::Scene& scene, GameObject& ball, GameObject&) { scene.destroy(ball); },
                  false, true},
        LeaveCase{"BallColliderDisabled",
                  [](engine::Scene&, GameObject& ball, GameObject&) {
                      ball.getComponent<engine::Collider>()->setEnabled(false);
                  },
                  true, true},
        LeaveCase{"BallBodyDestroyed",
                  [](engine::Scene& scene, GameObject& ball, GameObject&) {
                      // Without its body the ball's collider turns static where it stands, and its
                      // overlap with the static zone ends although nothing has moved.
                      scene.destroy(*ball.getComponent<engine::Rigidbody>());
                  },
                  true, true},
        LeaveCase{"ZoneDeactivated",
                  [](engine::Scene&, GameObject&, GameObject& area) { area.setActive(false); },
                  true, false},
        LeaveCase{"ZoneDestroyed",
                  [](engine::Scene& scene, GameObject&, GameObject& area) { scene.destroy(area); },
                  true, false}),
    [](const ::testing::TestParamInfo<LeaveCase>& info) { return info.param.name; });

}  // namespace
}  // namespace physics_test
