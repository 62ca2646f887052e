/*
 * Sends simulated mouse, touch and drag input to the presentation components, advances whole
 * frames and checks the transforms, slider values and flags that come out. The order of pointer
 * move, drag event and frame is part of what a test sets up. The fixture reaches the app's shared
 * input service and wires a speed slider into the level controller. The drag and lever numbers
 * rest on the axis scale that the last test pins down, a tenth of the pixels moved in a frame.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/pointer.h"
#include "engine/ui/Slider.h"
#include "game/presentation/CameraFollowScript.h"
#include "game/presentation/Swipe.h"
#include "game/presentation/TouchControl.h"
#include "game/presentation/lookAtPlayer.h"
#include "game/presentation/rotateHandle.h"
#include "game/presentation/rotateMap.h"
#include "tests/support/gameplay_fixture.h"

using namespace game;

namespace {

// Compares component by component, so a failure names the axis that is off. A tolerance of 0
// demands exactly equal values.
void expectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraInputTest : public testing_support::GameplayTest {
protected:
    engine::Input& input() { return app.require<engine::Input>(); }

    CameraFollowScript& chaseCamera(engine::GameObject* followed) {
        engine::GameObject& camera = make("chaseCam");
        camera.transform().setPosition({3, 2, -4});
        auto& follow = camera.addComponent<CameraFollowScript>();
        follow.target = followed;
        return follow;
    }

    // A UI slider set as the level controller's speed slider.
    engine::Slider& speedSlider() {
        auto& slider = make("speed").addComponent<engine::Slider>();
        controller().carcontroler.speedSlider = slider;
        return slider;
    }
};

TEST_F(CameraInputTest, ChaseCameraWithZeroDampingOnlyTranslates) {
    engine::GameObject& target = make("target");
    target.transform().setEulerAngles({0, 90, 0});  // ignored: no turn-follow
    CameraFollowScript& follow = chaseCamera(&target);
    // The first frame moves the camera to its follow distance, so the offset and rotation are
    // taken after it.
    frames(1);
    const engine::Transform& camera = follow.transform();
    const glm::vec3 offset = camera.position() - target.transform().position();
    const glm::quat rotation = camera.rotation();
    EXPECT_NEAR(camera.position().y, 2.0f, 1e-4f) << "keeps its own height";
    EXPECT_NEAR(glm::length(glm::vec2(offset.x, offset.z)), follow.distance, 1e-3f);

    target.transform().setPosition({20, 0, 7});
    frames(3);
    expectNear(camera.position() - target.transform().position(), offset);
    // A quaternion and its negative are the same rotation, so the absolute dot product is
    // compared; 1 means no turn.
    EXPECT_NEAR(std::abs(glm::dot(camera.rotation(), rotation)), 1.0f, 1e-5f);
}

TEST_F(CameraInputTest, ChaseCameraTurnsTowardTheTargetAndStopsWhenItGoes) {
    engine::GameObject& target = make("target");
    target.transform().setEulerAngles({0, 90, 0});
    CameraFollowScript& follow = chaseCamera(&target);
    follow.rotationDamping = 3.0f;
    follow.heightDamping = 2.0f;
    seconds(5.0f);
    const engine::Transform& camera = follow.transform();
    // A yaw of 90 degrees makes the target face +X, so the place behind it is -distance on X.
    // Damping only approaches that place, hence the wide tolerance.
    expectNear(camera.position(), {-follow.distance, follow.height, 0.0f}, 0.05f);

    scene().destroy(target);
    frames(1);
    const glm::vec3 stopped = camera.position();
    frames(5);
    expectNear(camera.position(), stopped, 0.0f);

    CameraFollowScript& lonely = chaseCamera(nullptr);
    frames(2);
    expectNear(lonely.transform().position(), {3, 2, -4}, 0.0f);
}

TEST_F(CameraInputTest, DragSpinCarriesOnAfterReleaseAndDecays) {
    startGameplay();
    engine::GameObject& shown = make("garageCar");
    auto& spin = shown.addComponent<TouchControl>();
    spin.lerpSpeed = 2.0f;
    input().setPointerButton(0, true);
    for (int frame = 0; frame < 60; ++frame) {
        // 20 px to the left per frame: "Camera X" reads -2, a spin to the right.
        input().movePointer(input().pointerPosition() - glm::vec2(20.0f, 0.0f));
        engine::pointer::drag(shown);
        frames(1);
    }
    EXPECT_TRUE(spin.isDragging);
    EXPECT_NEAR(spin.theSpeed.x, 2.0f, 1e-4f);
    EXPECT_GT(spin.avgSpeed.x, 1.9f) << "smoothed toward the drag";

    input().setPointerButton(0, false);
    frames(1);
    EXPECT_FALSE(spin.isDragging);
    const float released = spin.theSpeed.x;
    // On release the speed starts again from the smoothed average and decays once in the same
    // frame, a step toward zero by frameStep times the lerpSpeed of 2.
    EXPECT_NEAR(released, spin.avgSpeed.x * (1.0f - frameStep * 2.0f), 1e-4f);

    // Adding 360 before the remainder keeps a step across the wrap positive: from 359 to 1 gives 1
    // - 359 + 360 = 2.
    auto yawStep = [&] {
        const float before = shown.transform().eulerAngles().y;
        frames(1);
        return std::fmod(shown.transform().eulerAngles().y - before + 360.0f, 360.0f);
    };
    const float first = yawStep();
    EXPECT_GT(first, 1.5f) << "still spinning after release";
    seconds(1.0f);
    const float later = yawStep();
    EXPECT_GT(later, 0.0f);
    // Exponential decay at 2 per second: about e^-2 of the speed a second later.
    EXPECT_NEAR(later / first, std::pow(1.0f - frameStep * 2.0f, 61.0f), 0.01f);
}

// One move from the press point, in pixels with y upward. The 40 px move leaves the drag running,
// and the longer ones end it. A swipe is reported just for {30, 60}, where the move goes upward
// more than sideways.
struct SwipeCase {
    const char* name;
    glm::vec2 move;
    bool reported;
    bool consumed;  // the press has ended when the move is seen
};

TEST_F(CameraInputTest, SwipeReportsOnlyUpwardMovesPastFiftyPixels) {
    const SwipeCase cases[] = {
        {"40 up, released", {0, 40}, false, false},
        {"60 up, 30 sideways", {30, 60}, true, true},
        {"60 sideways, 10 up", {60, 10}, false, true},
        {"60 down", {0, -60}, false, true},
    };
    engine::GameObject& detector = make("swipe");
    auto& swipe = detector.addComponent<Swipe>();
    for (const SwipeCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool touch : {false, true}) {
            SCOPED_TRACE(touch ? "touch" : "mouse");
            const glm::vec2 start{300, 200};
            if (touch) {
                input().beginTouch(1, start);
            } else {
                input().movePointer(start);
                input().setPointerButton(0, true);
            }
            frames(1);
            EXPECT_TRUE(swipe.isDragging);
            touch ? input().moveTouch(1, start + c.move) : input().movePointer(start + c.move);
            frames(1);
            EXPECT_EQ(swipe.SwipeUp(), c.reported);
            EXPECT_EQ(swipe.isDragging, !c.consumed);
            frames(1);
            EXPECT_FALSE(swipe.SwipeUp()) << "reported for one frame only";
            // For the 40 px case this release is what ends the drag; for the others it must not
            // report a second swipe.
            touch ? input().endTouch(1) : input().setPointerButton(0, false);
            frames(1);
            EXPECT_FALSE(swipe.SwipeUp());
            EXPECT_FALSE(swipe.isDragging);
            EXPECT_EQ(swipe.SwipeDelta(), glm::vec2(0.0f));
        }
    }
}

TEST_F(CameraInputTest, SpeedLeverMapsItsRangeToTheSlider) {
    startGameplay();
    engine::Slider& slider = speedSlider();
    engine::GameObject& handle = make("handle");
    handle.addComponent<rotateHandle>();
    // The frame runs between move and drag event because the axes hold one frame of movement; the
    // handle then reads the move just made.
    auto dragBy = [&](float pixelsUp) {
        input().movePointer(input().pointerPosition() + glm::vec2(0.0f, pixelsUp));
        frames(1);
        engine::pointer::drag(handle);
    };
    // The range runs from 275 to 340 degrees. Angle 0 equals 360, which is 20 degrees from the top
    // and 85 from the bottom.
    dragBy(0.0f);  // design-time angle 0: snaps to the nearer end of the range, the top
    EXPECT_NEAR(handle.transform().localEulerAngles().x, 340.0f, 1e-3f);
    EXPECT_NEAR(slider.value(), 1.0f, 1e-5f);

    // 70 px down is 7 x 0.1 rad, about 40.1 degrees, from 340 to 299.9. Another 50 px would reach
    // 271.2, so the angle stops at 275.
    dragBy(-70.0f);
    dragBy(-50.0f);  // past the bottom: the lowest setting
    EXPECT_NEAR(handle.transform().localEulerAngles().x, 275.0f, 1e-3f);
    EXPECT_NEAR(slider.value(), 0.0f, 1e-5f);

    // 5 px up: 0.5 x 0.1 rad = 2.865 degrees.
    dragBy(5.0f);
    EXPECT_NEAR(handle.transform().localEulerAngles().x, 277.865f, 1e-2f);
    // The slider is the share of the 65 degree range above the bottom: (277.865 - 275) / 65, about
    // 0.044.
    EXPECT_NEAR(slider.value(), 2.865f / 65.0f, 1e-3f);

    // 300 px asks for about 172 degrees, which would pass 360 and come round to about 90, so the
    // limit must hold across the wrap.
    dragBy(300.0f);  // a flick past the top stays at the top
    EXPECT_NEAR(handle.transform().localEulerAngles().x, 340.0f, 1e-3f);
    EXPECT_NEAR(slider.value(), 1.0f, 1e-5f);
    dragBy(30.0f);
    EXPECT_NEAR(slider.value(), 1.0f, 1e-5f);
}

TEST_F(CameraInputTest, MinimapTurnsAgainstTheCarAndKeepsItsLastTurn) {
    startGameplay();
    engine::GameObject& map = make("minimap");
    map.addComponent<rotateMap>();
    playerCar().transform().setEulerAngles({0, 30, 0});
    frames(1);
    // The map takes the opposite of the car's yaw: -30 reads back as 330.
    EXPECT_NEAR(map.transform().eulerAngles().y, 330.0f, 1e-3f);
    scene().destroy(playerCar());
    frames(2);
    EXPECT_NEAR(map.transform().eulerAngles().y, 330.0f, 1e-3f);
}

TEST_F(CameraInputTest, DisplayFacesTheBallUntilTheLevelIsDecided) {
    startGameplay({.mode = testing_support::PlayMode::Football});
    engine::GameObject& display = make("scoreboard");
    display.transform().setPosition({0, 8, 50});
    display.addComponent<lookAtPlayer>();
    engine::GameObject& ball = *controller().ball;
    ball.transform().setPosition({30, 8, 50});
    frames(1);
    expectNear(display.transform().forward(), {1, 0, 0});
    // Decided before the ball crosses to the other side; a display that still tracked it would now
    // face -X.
    controller().gameWin = true;
    ball.transform().setPosition({-30, 8, 50});
    frames(1);
    expectNear(display.transform().forward(), {1, 0, 0});
}

TEST_F(CameraInputTest, PointerAxesReadOneFrameOfMovement) {
    input().movePointer({100, 100});
    frames(1);
    input().movePointer({130, 90});
    input().movePointer({150, 80});
    frames(1);
    // The two moves of this frame add up to 50 px right and 20 px down, and a tenth of that is 5
    // and -2.
    EXPECT_NEAR(input().axis("Camera X"), 5.0f, 1e-5f);
    EXPECT_NEAR(input().axis("Mouse Y"), -2.0f, 1e-5f);
    frames(1);
    EXPECT_EQ(input().axis("Camera X"), 0.0f) << "no movement this frame";

    input().beginTouch(3, {10, 10});
    input().moveTouch(3, {12, 18});
    frames(1);
    // touch() takes a position in the list of touches, not the finger id 3. A move in the first
    // frame must not replace Began.
    EXPECT_EQ(input().touch(0).phase, engine::TouchPhase::Began) << "moved in its first frame";
    EXPECT_TRUE(input().primaryPointerHeld());
}

}  // namespace
