/*
 * Follows keyboard driving in stages: held scancodes become flags, flags become axis values, and
 * axis values go to the input service and the player's car. The conversions are tested on plain
 * values alone, while the last test needs an app with objects in its scene.
 */
#include <gtest/gtest.h>

#include "apps/desktop/keyboard_drive.h"
#include "engine/vehicle/VehicleController.h"
#include "tests/support/test_app.h"

namespace desktop_test {
namespace {

TEST(DriveAxes, KeysGiveAxesAndOppositeKeysCancel) {
    struct Case {
        desktop::DriveKeys keys;
        float vertical;
        float horizontal;
        float brake;
    };
    // Opposite keys add up to 0 rather than one winning: forward, back and right together give
    // vertical 0 and horizontal 1. Brake is separate and leaves the other axes alone.
    const Case cases[] = {
        {{}, 0.0f, 0.0f, 0.0f},
        {{.forward = true}, 1.0f, 0.0f, 0.0f},
        {{.back = true, .left = true}, -1.0f, -1.0f, 0.0f},
        {{.forward = true, .back = true, .right = true}, 0.0f, 1.0f, 0.0f},
        {{.left = true, .right = true, .brake = true}, 0.0f, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        const desktop::DriveAxes axes = desktop::driveAxes(c.keys);
        EXPECT_EQ(axes.vertical, c.vertical);
        EXPECT_EQ(axes.horizontal, c.horizontal);
        EXPECT_EQ(axes.brake, c.brake);
    }
}

TEST(DriveAxes, ArrowsAndWasdDriveAndSpaceBrakes) {
    // Indexed by scancode, as SDL's own keyboard state is, and zeroed so that only the keys set
    // below count as held.
    Uint8 state[SDL_NUM_SCANCODES] = {};
    state[SDL_SCANCODE_W] = 1;
    state[SDL_SCANCODE_RIGHT] = 1;
    state[SDL_SCANCODE_SPACE] = 1;
    const desktop::DriveKeys keys = desktop::heldDriveKeys(state);
    EXPECT_TRUE(keys.forward);
    EXPECT_TRUE(keys.right);
    EXPECT_TRUE(keys.brake);
    EXPECT_FALSE(keys.back);
    EXPECT_FALSE(keys.left);
}

TEST(EngineKey, EscapeIsTheBackKeyAndUnknownKeysAreNone) {
    EXPECT_EQ(desktop::engineKey(SDLK_ESCAPE), engine::KeyCode::Escape);
    EXPECT_EQ(desktop::engineKey(SDLK_w), engine::KeyCode::W);
    EXPECT_EQ(desktop::engineKey(SDLK_UP), engine::KeyCode::UpArrow);
    EXPECT_EQ(desktop::engineKey(SDLK_F5), std::nullopt);
}

class ApplyDriveTest : public testing_support::AppTest {};

TEST_F(ApplyDriveTest, AxesReachTheInputServiceAndThePlayersCarOnly) {
    engine::GameObject& player = make("player");
    player.setTag("Player");
    auto& car = player.addComponent<engine::VehicleController>();
    engine::GameObject& enemy = make("enemy");
    enemy.setTag("Enemy");
    auto& other = enemy.addComponent<engine::VehicleController>();

    // The values are vertical, horizontal and brake in that order; each differs, so a swapped pair
    // would fail the checks below.
    desktop::applyDrive(app, {-1.0f, 0.5f, 1.0f});

    EXPECT_EQ(app.require<engine::Input>().axis("Vertical"), -1.0f);
    EXPECT_EQ(app.require<engine::Input>().axis("Horizontal"), 0.5f);
    EXPECT_EQ(car.throttleInput, -1.0f);
    EXPECT_EQ(car.steerInput, 0.5f);
    EXPECT_EQ(car.brakeInput, 1.0f);
    EXPECT_EQ(other.throttleInput, 0.0f);
    EXPECT_EQ(other.brakeInput, 0.0f);

    player.setActive(false);
    EXPECT_EQ(desktop::playerCar(app), nullptr);
    desktop::applyDrive(app, {});  // no car: only the axes change
    EXPECT_EQ(app.require<engine::Input>().axis("Vertical"), 0.0f);
    // The car keeps the -1 from the earlier call although the axis is back at 0, which shows that
    // an inactive player's car is not written to.
    EXPECT_EQ(car.throttleInput, -1.0f);
}

}  // namespace
}  // namespace desktop_test
