/*
 * Feeds raw key, button and touch changes into the engine's input state and checks what it reports
 * on the frames that follow, then sends pointer events to an object by hand. A change fed in
 * between frames becomes readable once the next frame has run, so the number of frames before an
 * expectation is part of what is tested. The pointer test runs no frames: events arrive during the
 * call, and each probe's log shows what reached it and in which order.
 */
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/pointer.h"
#include "tests/support/test_app.h"

namespace {

using engine::KeyCode;
using engine::TouchPhase;

// Notes the pointer events it receives.
class PointerProbe : public engine::Behaviour<PointerProbe> {
public:
    static void describe(engine::TypeBuilder<PointerProbe>& type) { type.name("PointerProbe"); }
    void onPointerDown(const engine::PointerEvent&) override { seen.push_back("down"); }
    void onPointerDrag(const engine::PointerEvent&) override { seen.push_back("drag"); }
    void onPointerUp(const engine::PointerEvent&) override { seen.push_back("up"); }
    std::vector<std::string> seen;
};

class InputTest : public testing_support::AppTest {
protected:
    engine::Input& input = app.require<engine::Input>();
};

TEST_F(InputTest, KeyAndButtonEdgesLastOneFrame) {
    input.pressKey(KeyCode::Escape);
    input.setPointerButton(0, true);
    EXPECT_FALSE(input.keyDown(KeyCode::Escape));  // belongs to the next frame
    frames(1);
    EXPECT_TRUE(input.keyDown(KeyCode::Escape));
    EXPECT_TRUE(input.key(KeyCode::Escape));
    EXPECT_TRUE(input.pointerButtonDown(0));
    frames(1);
    EXPECT_FALSE(input.keyDown(KeyCode::Escape));
    EXPECT_TRUE(input.key(KeyCode::Escape));
    EXPECT_FALSE(input.pointerButtonDown(0));
    EXPECT_TRUE(input.pointerButton(0));

    input.releaseKey(KeyCode::Escape);
    frames(1);
    EXPECT_TRUE(input.keyUp(KeyCode::Escape));
    EXPECT_FALSE(input.key(KeyCode::Escape));
    frames(1);
    EXPECT_FALSE(input.keyUp(KeyCode::Escape));
    EXPECT_FALSE(input.keyDown(KeyCode::Space));
}

TEST_F(InputTest, TouchesAgeAfterTheirFrame) {
    input.beginTouch(1, {10.0f, 10.0f});
    frames(1);
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Began);
    frames(1);
    // Nothing was fed in between the two frames, so the phase leaves Began by itself.
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Stationary);

    input.moveTouch(1, {10.0f, 70.0f});
    frames(1);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Moved);
    // The delta is new minus old position: (10, 70) - (10, 10) = (0, 60).
    EXPECT_EQ(input.touch(0).deltaPosition, glm::vec2(0.0f, 60.0f));
    input.endTouch(1);
    frames(1);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Ended);
    // An ended touch stays readable for the one frame that reports Ended. After the next frame the
    // list is empty, so index 0 is out of range and throws.
    frames(1);
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_THROW(input.touch(0), engine::Error);
}

TEST_F(InputTest, PointerEventsReachOnlyActiveEnabledComponents) {
    auto& handle = make("handle");
    auto& awake = handle.addComponent<PointerProbe>();
    auto& asleep = handle.addComponent<PointerProbe>();
    asleep.setEnabled(false);
    engine::pointer::press(handle);
    engine::pointer::drag(handle);
    engine::pointer::release(handle);
    // With the object inactive even the enabled probe is skipped: click() counts 0 receivers and
    // awake.seen keeps its three earlier entries.
    handle.setActive(false);
    EXPECT_EQ(engine::pointer::click(handle), 0);
    EXPECT_EQ(awake.seen, (std::vector<std::string>{"down", "drag", "up"}));
    EXPECT_TRUE(asleep.seen.empty());
}

}  // namespace
