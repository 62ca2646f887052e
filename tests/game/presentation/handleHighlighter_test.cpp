/*
 * Checks that highlighting a handle gives its own object a flashing outline component, and that
 * taking it away is deferred to the end of the frame.
 */
#include "game/presentation/handleHighlighter.h"
#include "engine/render/HighlighterController.h"
#include "tests/support/test_app.h"

using namespace game;

namespace {

class HandleHighlighterTest : public testing_support::AppTest {};

TEST_F(HandleHighlighterTest, FlashesBlueToCyanUntilRemovedAtTheEndOfTheFrame) {
    engine::GameObject& car = make("car");
    auto& handle = car.addComponent<handleHighlighter>();
    handle.addHighlighter();
    auto* outline = car.getComponent<engine::HighlighterController>();
    ASSERT_NE(outline, nullptr);
    EXPECT_TRUE(outline->flashing());
    EXPECT_EQ(outline->flashingStart(), (engine::Color{0, 0, 1, 1}));
    EXPECT_EQ(outline->flashingEnd(), (engine::Color{0, 1, 1, 1}));
    EXPECT_EQ(outline->flashingFrequency(), 2.0f);
    EXPECT_EQ(outline->flashingDelay(), 0.0f);

    handle.removeHighlighter();
    EXPECT_TRUE(outline->flashing()) << "removal waits for the end of the frame";
    frames(1);
    // Looked up again instead of read through outline, which points to a removed component once
    // the frame has ended. The second removal then has to cope with finding none.
    EXPECT_EQ(car.getComponent<engine::HighlighterController>(), nullptr);
    handle.removeHighlighter();  // nothing left to remove: harmless
    frames(1);
}

}  // namespace
