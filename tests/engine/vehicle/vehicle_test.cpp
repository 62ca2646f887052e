/*
 * Runs simulated cars on a flat ground box and checks how the controller and the AI driver behave.
 * A typical test builds a car through the fixture, sets its inputs or gives an AIDriver a target,
 * advances frames, then reads speed, heading, slip, inputs or distance. The behaviour preset lives
 * in an app-wide service, not on the car, so it is chosen before the car is built. The
 * parameterised suites run one body over several named cases, and the last test checks the
 * settings and type registration without a scene.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/vehicle/AIDriver.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/vehicle_settings.h"
#include "engine/vehicle/vehicle_types.h"
#include "tests/support/test_app.h"

namespace {

using engine::GameObject;
using engine::VehicleController;

// Indexes into the presets of VehicleSettings; the settings test at the end checks that index 1
// has over four times the lateral grip of index 3.
constexpr int normalGrip = 1;
constexpr int ice = 3;

class VehicleTest : public testing_support::AppTest {
protected:
    // With a step of 0.02 s, 50 frames make one second, so the frame limits in the loops below are
    // time limits: 1000 frames are 20 s.
    VehicleTest() {
        frameStep = 0.02f;
        GameObject& ground = make("Ground");
        // The box is 1 high and centred at -0.5, which puts its top face at y = 0, the level that
        // car positions are given at.
        ground.transform().setPosition({0.0f, -0.5f, 0.0f});
        ground.addComponent<engine::BoxCollider>().size = {600.0f, 1.0f, 600.0f};
    }

    // A car as the game builds one: a 1000 kg box body with the controller, facing +z.
    VehicleController& car(const glm::vec3& position, float maxSpeed = 80.0f) {
        GameObject& root = make("Car");
        // The body box is 1 high, so raising its centre by 0.55 starts the car 0.05 above the
        // ground instead of overlapping it.
        root.transform().setPosition(position + glm::vec3(0.0f, 0.55f, 0.0f));
        root.addComponent<engine::Rigidbody>().mass = 1000.0f;
        root.addComponent<engine::BoxCollider>().size = {2.0f, 1.0f, 4.0f};
        auto& controller = root.addComponent<VehicleController>();
        // In km/h, which is why the tests multiply velocities in m/s by 3.6 before comparing.
        controller.maxSpeed = maxSpeed;
        return controller;
    }

    void usePreset(int index) { app.service<engine::VehicleSettings>().behaviourPreset = index; }

    static glm::vec3 velocityOf(const VehicleController& controller) {
        return controller.body()->velocity();
    }
    // Largest sideways slip (m/s) during a full-lock turn at speed.
    float slipInTurn(VehicleController& controller, float& turned) {
        // The four seconds at full throttle come first, so that the turn starts at speed. Both
        // inputs stay set on return, so the car keeps turning while a later one is measured.
        controller.throttleInput = 1.0f;
        seconds(4.0f);
        // Taken before steering starts, as the reference for the angle turned.
        const glm::vec3 start = controller.transform().forward();
        controller.steerInput = 1.0f;
        float slip = 0.0f;
        for (int frame = 0; frame < 50; ++frame) {
            frames(1);
            // The right axis turns with the car, so it is read again in each frame. A velocity of
            // (3, 0, 4) against a right axis of (1, 0, 0) is a slip of 3; abs makes slides to
            // either side count alike.
            slip = std::max(slip, std::abs(glm::dot(controller.body()->velocity(),
                                                    controller.transform().right())));
        }
        const glm::vec3 end = controller.transform().forward();
        // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN,
        // hence the clamp. The angle has no sign and tops out at 180, so a turn of 200 degrees
        // would read as 160.
        turned = glm::degrees(std::acos(std::clamp(glm::dot(start, end), -1.0f, 1.0f)));
        return slip;
    }

    // Measured from +z toward +x: facing +z is 0 and facing +x is 90, so a turn to the right is
    // positive.
    static float headingOf(const VehicleController& controller) {
        const glm::vec3 forward = controller.transform().forward();
        return glm::degrees(std::atan2(forward.x, forward.z));
    }
};

struct DriveCase {
    const char* name;
    int preset;
    float maxSpeed;
    float throttle;
    float reverse;
    // Signed along +z, so the reversing cases expect a negative number.
    float expectedForward;  // km/h
};

// GoogleTest finds this overload by argument lookup and prints the case name in failures instead
// of the raw bytes of the struct.
void PrintTo(const DriveCase& drive, std::ostream* out) {
    *out << drive.name;
}

class DrivingStraight : public VehicleTest, public ::testing::WithParamInterface<DriveCase> {};

// The speed is checked after 8 s and again 2 s later, so a car that only passes through its top
// speed, or keeps gaining, fails.
TEST_P(DrivingStraight, ReachesAndHoldsItsTopSpeedAndReportsIt) {
    const DriveCase& drive = GetParam();
    usePreset(drive.preset);
    VehicleController& controller = car({0.0f, 0.0f, 0.0f}, drive.maxSpeed);
    controller.throttleInput = drive.throttle;
    controller.reverseInput = drive.reverse;
    seconds(8.0f);
    // Projecting on world +z keeps the sign, which the length would lose: a car backing at 6.94
    // m/s gives about -25 km/h.
    const float forward = glm::dot(velocityOf(controller), glm::vec3(0, 0, 1)) * 3.6f;
    // The tolerance is 5 percent: 4 km/h at 80 and 1.25 at -25. Without abs the reversing cases
    // would get a negative tolerance and could not pass.
    EXPECT_NEAR(forward, drive.expectedForward, std::abs(drive.expectedForward) * 0.05f);
    seconds(2.0f);
    const float held = glm::dot(velocityOf(controller), glm::vec3(0, 0, 1)) * 3.6f;
    EXPECT_NEAR(held, drive.expectedForward, std::abs(drive.expectedForward) * 0.05f);
    // The reported speed is compared with the length of the velocity, so it has no direction:
    // about 25, not -25, when reversing.
    EXPECT_NEAR(controller.speed, glm::length(velocityOf(controller)) * 3.6f, 0.05f);
    EXPECT_NEAR(headingOf(controller), 0.0f, 1.0f);
}

// Backing up is asked for in two ways, by the reverse input and by negative throttle, and both
// must reach the same -25 km/h. The names become part of the test names, so they must be unique
// and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Vehicle, DrivingStraight,
    ::testing::Values(DriveCase{"Normal60", normalGrip, 60.0f, 1, 0, 60.0f},
                      DriveCase{"Normal80", normalGrip, 80.0f, 1, 0, 80.0f},
                      DriveCase{"Ice80", ice, 80.0f, 1, 0, 80.0f},
                      DriveCase{"Reverse", normalGrip, 80.0f, 0, 1, -25.0f},
                      DriveCase{"NegativeThrottle", normalGrip, 80.0f, -1, 0, -25.0f}),
    [](const ::testing::TestParamInfo<DriveCase>& info) { return info.param.name; });

struct SwitchCase {
    const char* name;
    bool canControl;
    bool engineRunning;
};

void PrintTo(const SwitchCase& off, std::ostream* out) {
    *out << off.name;
}

class SwitchedOff : public VehicleTest, public ::testing::WithParamInterface<SwitchCase> {};

// The throttle stays at 1 after the switches change, so a car that still obeyed it would fail to
// slow down.
TEST_P(SwitchedOff, CarCoastsWithoutDriveAndNeverSpeedsUp) {
    VehicleController& controller = car({0.0f, 0.0f, 0.0f});
    controller.throttleInput = 1.0f;
    seconds(6.0f);
    controller.canControl = GetParam().canControl;
    controller.engineRunning = GetParam().engineRunning;
    const float start = controller.speed;
    float last = start;
    for (int frame = 0; frame < 100; ++frame) {
        frames(1);
        // Each frame is compared with the one before it, not with the start, so a brief gain in
        // the middle is caught too. The 1e-3 leaves room for rounding.
        EXPECT_LE(controller.speed, last + 1e-3f) << frame;
        last = controller.speed;
    }
    // Coasting, not stopped dead.
    EXPECT_GT(last, start * 0.8f);
    // Together the two bounds frame the coasting: from 80 km/h the car must end the 100 frames
    // above 64 and below 79.
    EXPECT_LT(last, start - 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Vehicle, SwitchedOff,
                         ::testing::Values(SwitchCase{"EngineOff", true, false},
                                           SwitchCase{"NoControl", false, true},
                                           SwitchCase{"Both", false, false}),
                         [](const ::testing::TestParamInfo<SwitchCase>& info) {
                             return info.param.name;
                         });

TEST_F(VehicleTest, SteeringTurnsTheCarAndIceMakesItSlide) {
    float turnedOnGrip = 0.0f;
    float turnedOnIce = 0.0f;
    usePreset(normalGrip);
    const float grip = slipInTurn(car({0.0f, 0.0f, 0.0f}), turnedOnGrip);
    // Switched only after the first measurement is complete, so the grip result cannot be affected
    // by ice.
    usePreset(ice);
    // Starts 100 units to the side, since the first car is still in the scene and still driving.
    const float slide = slipInTurn(car({100.0f, 0.0f, 0.0f}), turnedOnIce);
    EXPECT_GT(turnedOnGrip, 45.0f);
    EXPECT_GT(turnedOnIce, 30.0f);
    EXPECT_LT(grip, 2.0f);
    // The added 2 keeps the bound meaningful when the grip slip is close to zero: a slip of 1 m/s
    // on grip demands more than 5 on ice, and a slip of 0 still demands more than 2.
    EXPECT_GT(slide, 3.0f * grip + 2.0f);
}

TEST_F(VehicleTest, AIDriverReachesATargetFiftyUnitsAway) {
    VehicleController& controller = car({0.0f, 0.0f, 0.0f}, 60.0f);
    GameObject& target = make("Target");
    // The offsets of 30 and 40 give a distance of 50 from the start.
    target.transform().setPosition({30.0f, 0.0f, -40.0f});  // behind and to the right
    controller.gameObject().addComponent<engine::AIDriver>().target = target;
    // Starts huge so that the loop condition holds before the first distance is known.
    float nearest = 1e9f;
    for (int frame = 0; frame < 1000 && nearest > 3.0f; ++frame) {
        frames(1);
        glm::vec3 gap = target.transform().position() - controller.transform().position();
        // The car's centre rides above the ground while the target lies on it, so only the
        // distance along the ground counts.
        gap.y = 0.0f;
        nearest = std::min(nearest, glm::length(gap));
    }
    EXPECT_LE(nearest, 3.0f);
}

TEST_F(VehicleTest, AIDriverBacksUpFromAWallAndGetsRoundIt) {
    VehicleController& controller = car({0.0f, 0.0f, 0.0f}, 60.0f);
    GameObject& wall = make("Wall");
    // Nose against a wall (standing, so it cannot turn); the target is beyond it, to the right.
    wall.transform().setPosition({0.0f, 1.0f, 2.6f});
    // The wall is 1 thick around z = 2.6, so its near face is at 2.1, just 0.1 ahead of the nose
    // at 2.0. It spans x from -3 to 3, and the target at x = 14 lies past its right end.
    wall.addComponent<engine::BoxCollider>().size = {6.0f, 2.0f, 1.0f};
    GameObject& target = make("Target");
    target.transform().setPosition({14.0f, 0.0f, 8.0f});
    auto& driver = controller.gameObject().addComponent<engine::AIDriver>();
    driver.target = target;
    bool backedUp = false;
    float nearest = 1e9f;
    for (int frame = 0; frame < 1500 && nearest > 3.0f; ++frame) {
        frames(1);
        // Reversing is a passing state, so one frame of it is remembered for the check after the
        // loop.
        backedUp = backedUp || driver.reversing();
        glm::vec3 gap = target.transform().position() - controller.transform().position();
        gap.y = 0.0f;
        nearest = std::min(nearest, glm::length(gap));
    }
    EXPECT_TRUE(backedUp);
    EXPECT_LE(nearest, 3.0f);
}

TEST_F(VehicleTest, AIDriverObeysTheControlAndEngineSwitches) {
    VehicleController& controller = car({0.0f, 0.0f, 0.0f});
    GameObject& target = make("Target");
    target.transform().setPosition({0.0f, 0.0f, 30.0f});
    auto& driver = controller.gameObject().addComponent<engine::AIDriver>();
    driver.target = target;
    controller.engineRunning = false;
    // The target is straight ahead, so only the stopped engine keeps the car in place during these
    // three seconds.
    seconds(3.0f);
    EXPECT_LT(controller.speed, 0.5f);
    EXPECT_FALSE(driver.reversing());  // standing still with the engine off is not being stuck
    // The same driver must pull away once the engine runs again, without being set up anew.
    controller.engineRunning = true;
    seconds(1.0f);
    EXPECT_GT(controller.speed, 10.0f);
}

TEST_F(VehicleTest, AIDriverPushesTheBallTowardTheGoal) {
    // The car starts 6 to the side of the line from ball to goal, so driving straight at the ball
    // would not push it along that line.
    VehicleController& controller = car({6.0f, 0.0f, 0.0f}, 50.0f);
    GameObject& ball = make("Ball");
    ball.transform().setPosition({0.0f, 1.0f, 12.0f});
    ball.addComponent<engine::Rigidbody>().mass = 30.0f;
    ball.addComponent<engine::SphereCollider>().radius = 1.0f;
    GameObject& goal = make("Goal");
    goal.transform().setPosition({0.0f, 0.0f, 60.0f});
    auto& driver = controller.gameObject().addComponent<engine::AIDriver>();
    driver.target = ball;
    driver.goal = goal;
    const float before = glm::distance(ball.transform().position(), goal.transform().position());
    float nearest = before;
    for (int frame = 0; frame < 600; ++frame) {
        frames(1);
        // The closest approach is kept because the ball may roll on past the goal before the 600
        // frames are over. It starts about 48 away and must come within 10.
        nearest = std::min(nearest,
                           glm::distance(ball.transform().position(), goal.transform().position()));
    }
    EXPECT_LT(nearest, 10.0f);
}

// Inputs the driver must give for an aim at this angle off the nose: the plain arc tangent
// formula, whichever way the driver finds the angle.
struct AimCase {
    float degrees;  // of the target off the nose, positive to the right
    // Degrees off the nose at which the steering reaches full lock.
    float fullSteerAngle;
};

TEST_F(VehicleTest, AIDriverSteersAndSlowsByTheAimAngleExactly) {
    // The angles sit close to both sides of the limits: 29.5 and 30 around full lock, 49.9 and
    // 50.5 around slowing down, and 180 and -179 around the point where the angle changes sign.
    // The last case has a full steer angle of 0.
    const AimCase cases[] = {{0.0f, 30.0f},   {12.0f, 30.0f},   {-29.5f, 30.0f}, {30.0f, 30.0f},
                             {49.9f, 30.0f},  {50.5f, 30.0f},   {51.2f, 30.0f},  {51.5f, 30.0f},
                             {-52.0f, 30.0f}, {75.0f, 30.0f},   {-90.0f, 30.0f}, {135.0f, 30.0f},
                             {180.0f, 30.0f}, {-179.0f, 30.0f}, {55.0f, 60.0f},  {-70.0f, 60.0f},
                             {120.0f, 60.0f}, {65.0f, 0.0f}};
    struct Expected {
        VehicleController* car;
        float steer;
        bool slow;
    };
    // Filled in the order of the cases, so one index serves both in the checking loop.
    std::vector<Expected> expected;
    for (size_t index = 0; index < std::size(cases); ++index) {
        const AimCase& aim = cases[index];
        // Fast enough to slow down for sharp turns, in a row of cars far apart, some turned.
        const glm::vec3 start{60.0f * static_cast<float>(index), 0.0f, 0.0f};
        VehicleController& controller = car(start);
        // Every second car is turned, so a driver that measured the angle in world axes instead of
        // the car's own would fail.
        const float yaw = index % 2 == 0 ? 0.0f : 35.0f;
        controller.transform().setEulerAngles({0.0f, yaw, 0.0f});
        // 10 m/s is 36 km/h, above the 30 that the checks below require.
        controller.body()->setVelocity(controller.transform().forward() * 10.0f);
        GameObject& target = make("Target");
        // World heading of the target: the second case is yaw 35 plus 12, so 47 degrees. It runs
        // from +z, hence sine for x and cosine for z.
        const float heading = glm::radians(yaw + aim.degrees);
        target.transform().setPosition(
            start + 20.0f * glm::vec3(std::sin(heading), 0.0f, std::cos(heading)));
        auto& driver = controller.gameObject().addComponent<engine::AIDriver>();
        driver.target = target;
        driver.fullSteerAngle = aim.fullSteerAngle;

        glm::vec3 toAim = target.transform().position() - controller.transform().position();
        toAim.y = 0.0f;
        // The angle is worked out again from the placed transforms instead of taken from the
        // table, because rounding in the positions would break the exact comparison below.
        const glm::vec3 local = controller.transform().inverseTransformDirection(toAim);
        const float angle = glm::degrees(std::atan2(local.x, local.z));
        // At a full steer angle of 30, an aim of 12 gives 0.4 and an aim of 75 is clamped to 1.
        // The floor of 1 avoids dividing by zero in the last case, where 65 / 1 is clamped to 1.
        // Slowing starts above 50 degrees, so 49.9 keeps full throttle.
        expected.push_back({&controller,
                            std::clamp(angle / std::max(aim.fullSteerAngle, 1.0f), -1.0f, 1.0f),
                            std::abs(angle) > 50.0f});
    }
    // One frame for all cars together: the expected values belong to the starting poses, and
    // further driving would change the angles.
    frames(1);
    for (size_t index = 0; index < expected.size(); ++index) {
        const Expected& want = expected[index];
        SCOPED_TRACE(testing::Message()
                     << "aim " << cases[index].degrees << " degrees, full steer at "
                     << cases[index].fullSteerAngle);
        // A slower car might not need to slow down for the turn, so the throttle and brake checks
        // mean something only above this speed.
        ASSERT_GT(want.car->speed, 30.0f);
        EXPECT_EQ(want.car->steerInput, want.steer);
        EXPECT_EQ(want.car->throttleInput, want.slow ? 0.0f : 1.0f);
        EXPECT_EQ(want.car->brakeInput, want.slow ? 0.5f : 0.0f);
    }
}

struct TaggedTargetCase {
    const char* name;
    // Makes a "Player" object appear one way or another, some frames into the run.
    std::function<GameObject&(engine::Scene&, GameObject& hidden, GameObject& other)> appear;
};

void PrintTo(const TaggedTargetCase& appearing, std::ostream* out) {
    *out << appearing.name;
}

class TaggedTarget : public VehicleTest, public ::testing::WithParamInterface<TaggedTargetCase> {};

TEST_P(TaggedTarget, AIDriverWithoutAPlayerBrakesThenFindsOneAsSoonAsItAppears) {
    VehicleController& controller = car({0.0f, 0.0f, 0.0f});
    auto& driver = controller.gameObject().addComponent<engine::AIDriver>();
    driver.targetTag = "Player";
    GameObject& holder = make("Holder");
    // The tagged child sits under an inactive parent, so its tag must not make it a target yet.
    holder.setActive(false);
    GameObject& hidden = make("Hidden", &holder);
    hidden.setTag("Player");
    GameObject& other = make("Other");
    other.transform().setPosition({0.0f, 0.0f, 40.0f});
    // Several frames without a candidate: the driver must keep the target empty and hold the brake
    // fully on.
    frames(5);
    EXPECT_EQ(driver.target.get(), nullptr);
    EXPECT_EQ(controller.brakeInput, 1.0f);

    GameObject& player = GetParam().appear(scene(), hidden, other);
    // A single frame, so a driver that searched only now and then would fail.
    frames(1);
    EXPECT_EQ(driver.target.get(), &player);
    EXPECT_EQ(controller.throttleInput, 1.0f);

    // Once that player is gone the driver brakes again, and takes the next one that appears.
    scene().destroy(player);
    // Gives the destruction time to take effect and the driver time to notice that its target is
    // gone.
    frames(3);
    EXPECT_EQ(controller.brakeInput, 1.0f);
    GameObject& next = make("Next");
    next.setTag("Player");
    frames(1);
    EXPECT_EQ(driver.target.get(), &next);
}

INSTANTIATE_TEST_SUITE_P(
    Vehicle, TaggedTarget,
    ::testing::Values(
        TaggedTargetCase{"Made",
                         [](engine::Scene& scene, GameObject&, GameObject&) -> GameObject& {
                             // The object is created first and tagged afterwards, so a search tied
                             // to creation alone would miss it. The explicit reference return type
                             // on these lambdas matters: without it they would return a GameObject
                             // by value.
                             GameObject& made = scene.createObject("Made");
                             made.setTag("Player");
                             return made;
                         }},
        TaggedTargetCase{"ParentSwitchedOn",
                         [](engine::Scene&, GameObject& hidden, GameObject&) -> GameObject& {
                             // Nothing about the tagged object itself changes here, only the
                             // active state of its parent.
                             hidden.parent()->setActive(true);
                             return hidden;
                         }},
        TaggedTargetCase{"Retagged",
                         [](engine::Scene&, GameObject&, GameObject& other) -> GameObject& {
                             // An object that was active all along becomes a candidate by its tag
                             // alone.
                             other.setTag("Player");
                             return other;
                         }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VehicleSettingsTest, UnknownPresetFallsBackToTheFirstAndSaysSo) {
    engine::App app;
    auto& settings = app.service<engine::VehicleSettings>();
    EXPECT_EQ(settings.behaviourPreset, 1);
    EXPECT_GT(settings.presets[1].lateralGrip, 4.0f * settings.presets[3].lateralGrip);
    // There is no preset with this index, so current() must fall back to entry 0, not to the
    // default of 1.
    settings.behaviourPreset = 9;
    EXPECT_EQ(&settings.current(), &settings.presets[0]);
    // A second request for the same unknown preset; the log must still hold the message just once.
    settings.current();
    EXPECT_EQ(app.log().count("no behaviour preset 9"), 1u);

    engine::TypeRegistry types;
    engine::registerVehicleTypes(types);
    EXPECT_NE(types.find("VehicleController"), nullptr);
    EXPECT_NE(types.find("AIDriver"), nullptr);
}

}  // namespace
