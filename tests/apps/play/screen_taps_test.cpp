#include <gtest/gtest.h>

#include "apps/play/screen_taps.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/test_app.h"

namespace play_test {
namespace {

// A screen of two canvases: a menu with a button, and a popup canvas drawn over it whose panel
// covers the button's left half.
class ScreenTapsTest : public testing_support::AppTest {
protected:
    ScreenTapsTest() {
        menu.addComponent<engine::Canvas>().sortingOrder = 0;
        place(button, {100.0f, 100.0f}, {200.0f, 100.0f});
        button.addComponent<engine::Button>();
        popupCanvas = &popup.addComponent<engine::Canvas>();
        popupCanvas->sortingOrder = 1;
        place(panel, {50.0f, 50.0f}, {150.0f, 200.0f});
        panel.addComponent<engine::Image>();
    }

    // Pins `object` at `min` (from the bottom left) with `size`, in a 1280 x 720 canvas.
    static void place(engine::GameObject& object, glm::vec2 min, glm::vec2 size) {
        auto& rect = object.addComponent<engine::RectTransform>();
        rect.anchorMin = rect.anchorMax = rect.pivot = glm::vec2(0.0f);
        rect.anchoredPosition = min;
        rect.sizeDelta = size;
    }

    const engine::GameObject* at(glm::vec2 point) {
        spots = play::screenSpots(scene());
        const play::ScreenSpot* spot = play::spotAt(spots, point);
        return spot != nullptr ? spot->object : nullptr;
    }

    engine::GameObject& menu = make("Menu");
    engine::GameObject& button = make("button", &menu);
    engine::GameObject& popup = make("Popup");
    engine::GameObject& panel = make("panel", &popup);
    engine::Canvas* popupCanvas = nullptr;
    std::vector<play::ScreenSpot> spots;
};

// The frontmost thing under a finger takes it: a popup's panel covers what lies under it, a
// hidden canvas, an inactive panel or a see-through image does not, and a button that takes no
// click still stops the finger.
TEST_F(ScreenTapsTest, TheFrontmostShownThingUnderTheFingerTakesTheTap) {
    const glm::vec2 covered{150.0f, 150.0f};
    const glm::vec2 clear{250.0f, 150.0f};
    EXPECT_EQ(at(covered), &panel);
    EXPECT_EQ(at(clear), &button);
    EXPECT_EQ(at({1000.0f, 600.0f}), nullptr);

    popupCanvas->setEnabled(false);
    EXPECT_EQ(at(covered), &button);
    popupCanvas->setEnabled(true);
    panel.setActive(false);
    EXPECT_EQ(at(covered), &button);
    panel.setActive(true);
    panel.getComponent<engine::Image>()->color.a = 0.0f;
    EXPECT_EQ(at(covered), &button);

    // Drawn later, the menu is in front.
    popupCanvas->sortingOrder = -1;
    panel.getComponent<engine::Image>()->color.a = 1.0f;
    EXPECT_EQ(at(covered), &button);
    button.getComponent<engine::Button>()->interactable = false;
    ASSERT_EQ(at(covered), &button);
    EXPECT_FALSE(play::spotAt(spots, covered)->live);
}

}  // namespace
}  // namespace play_test
