/*
 * Tests the overlay in two stages: collectUi turns the scene's canvases into flat lists of items,
 * and drawUi shows those lists through Dear ImGui. The first three tests build small object trees
 * and compare the collected lists, so they need no ImGui context. The last one sends a simulated
 * mouse press through ImGui and follows it back to the engine button's listener. The fixture's
 * helpers build the trees, and a child's place in its parent is part of what is tested.
 */
#include <functional>

#include <gmock/gmock.h>
#include <imgui.h>

#include "apps/desktop/ui_overlay.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/support/test_app.h"

namespace desktop_test {
namespace {

using engine::GameObject;
using Kind = desktop::UiItem::Kind;

class UiOverlayTest : public testing_support::AppTest {
protected:
    GameObject& canvas(const std::string& name, int order = 0) {
        GameObject& object = make(name);
        object.addComponent<engine::Canvas>().sortingOrder = order;
        return object;
    }

    GameObject& label(const std::string& name, const std::string& text, GameObject& parent) {
        GameObject& object = make(name, &parent);
        object.addComponent<engine::Text>().text = text;
        return object;
    }

    // The caption sits on a child object, as the button component holds no text here, so the
    // collector has to look below the button to name it.
    GameObject& button(const std::string& name, const std::string& text, GameObject& parent) {
        GameObject& object = make(name, &parent);
        object.addComponent<engine::Button>();
        label("label", text, object);
        return object;
    }
};

// Kind and text of every item, one string each, for compact expectations.
std::vector<std::string> lines(const desktop::UiCanvas& canvas) {
    std::vector<std::string> out;
    for (const desktop::UiItem& item : canvas.items) {
        const char* kind = item.kind == Kind::Heading  ? "heading"
                           : item.kind == Kind::Button ? "button"
                           : item.kind == Kind::Bar    ? "bar"
                                                       : "label";
        // Depth becomes a run of '>' before the text: a button "Next" one level down reads
        // "button:>Next".
        out.push_back(std::string(kind) + ":" + std::string(item.depth, '>') + item.text);
    }
    return out;
}

TEST_F(UiOverlayTest, ShowsActiveLabelsButtonsAndOpenPopupsOfShownCanvases) {
    GameObject& hud = canvas("hud");
    label("title", "Car Combat", hud);
    label("blank", "", hud);
    label("hiddenText", "secret", hud).setActive(false);
    button("pause", "||", hud);
    GameObject& speed = make("speed", &hud);
    speed.addComponent<engine::Slider>().setValue(0.25f);
    GameObject& popups = canvas("popups", 5);
    GameObject& won = make("levelComplete", &popups);
    label("title", "Level complete", won);
    // A button that can't be pressed is still listed; only its interactable flag tells it apart.
    button("next", "Next", won).getComponent<engine::Button>()->interactable = false;
    GameObject& lost = make("levelFailed", &popups);
    label("title", "Level failed", lost);
    lost.setActive(false);
    GameObject& off = canvas("off");
    label("title", "not shown", off);
    // Disables the component while the object stays active, so the canvas must be left out for
    // that reason alone.
    off.getComponent<engine::Canvas>()->setEnabled(false);

    const auto canvases = desktop::collectUi(scene());
    ASSERT_EQ(canvases.size(), 2u);
    EXPECT_EQ(canvases[0].name, "hud");
    EXPECT_THAT(lines(canvases[0]),
                ::testing::ElementsAre("label:Car Combat", "button:||", "bar:speed"));
    EXPECT_FLOAT_EQ(canvases[0].items[2].fraction, 0.25f);
    EXPECT_EQ(canvases[1].name, "popups");
    EXPECT_THAT(
        lines(canvases[1]),
        ::testing::ElementsAre("heading:levelComplete", "label:>Level complete", "button:>Next"));
    EXPECT_FALSE(canvases[1].items[2].interactable);
}

TEST_F(UiOverlayTest, ButtonsAreLabelledByTheirFirstActiveLabelAndClickTheirButton) {
    GameObject& menu = canvas("menu");
    GameObject& play = make("playButton", &menu);
    auto& playButton = play.addComponent<engine::Button>();
    // The search for a caption passes over the empty icon and the inactive "Start", then goes down
    // into the box and finds "Play" before it reaches "(free)". The caption is used up by the
    // button, while "(free)" stays an item of its own at depth 1. The exit button has no label at
    // all and falls back to its object name.
    label("icon", "", play);
    label("old", "Start", play).setActive(false);
    GameObject& box = make("box", &play);
    label("caption", "Play", box);
    label("note", "(free)", play);
    GameObject& bare = make("exitButton", &menu);
    bare.addComponent<engine::Button>();
    int clicks = 0;
    playButton.addListener([&clicks] { ++clicks; });

    const auto canvases = desktop::collectUi(scene());
    ASSERT_EQ(canvases.size(), 1u);
    EXPECT_THAT(lines(canvases[0]),
                ::testing::ElementsAre("button:Play", "label:>(free)", "button:exitButton"));
    ASSERT_TRUE(canvases[0].items[0].button);
    canvases[0].items[0].button->click();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiOverlayTest, CanvasesAreOrderedBySortingOrderAndANestedCanvasStandsAlone) {
    GameObject& top = canvas("top", 10);
    label("text", "on top", top);
    GameObject& base = canvas("base", 0);
    label("text", "below", base);
    GameObject& inner = make("inner", &base);
    // Order 3 puts the inner canvas between its parent at 0 and the top one at 10. Its text must
    // not appear among the parent's items too. The top canvas is created first, so creation order
    // alone would fail.
    inner.addComponent<engine::Canvas>().sortingOrder = 3;
    label("text", "inner text", inner);

    const auto canvases = desktop::collectUi(scene());
    ASSERT_EQ(canvases.size(), 3u);
    EXPECT_EQ(canvases[0].name, "base");
    EXPECT_THAT(lines(canvases[0]), ::testing::ElementsAre("label:below"));
    EXPECT_EQ(canvases[1].name, "inner");
    EXPECT_EQ(canvases[2].name, "top");
}

// Dear ImGui without a window or renderer: frames are built from a mouse position and button.
class HeadlessImGui {
public:
    HeadlessImGui() {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        // Stops ImGui from loading or saving window positions, which would carry layout from one
        // run to the next.
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(800.0f, 600.0f);
        unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        // Called for its side effect: it builds the font atlas, which has to exist before a frame
        // starts when no renderer does it. The pixels themselves are not used.
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    }
    ~HeadlessImGui() { ImGui::DestroyContext(); }

    // The mouse state has to be set before NewFrame, which turns it into hovers and clicks.
    // EndFrame is enough because nothing reads the draw data.
    void frame(ImVec2 mouse, bool down, const std::function<void()>& draw) {
        ImGuiIO& io = ImGui::GetIO();
        io.DeltaTime = 1.0f / 60.0f;
        io.MousePos = mouse;
        io.MouseDown[0] = down;
        ImGui::NewFrame();
        draw();
        ImGui::EndFrame();
    }

    // Moves the mouse up the screen from below until an item is under it: the lowest item, so
    // not the title bar's collapse arrow.
    std::optional<ImVec2> findLowestItem(const std::function<void()>& draw) {
        // Tries a grid of 3 pixel steps, left to right in each row, at up to 67 rows of 134
        // points, with one whole frame per point. The button stays up throughout, so the search
        // itself can't click anything. An item outside x 200 to 600 or below y 200 is not found.
        for (float y = 200.0f; y > 0.0f; y -= 3.0f) {
            for (float x = 200.0f; x < 600.0f; x += 3.0f) {
                frame({x, y}, false, draw);
                if (ImGui::IsAnyItemHovered()) {
                    return ImVec2(x, y);
                }
            }
        }
        return std::nullopt;
    }
};

// A click on the overlay is posted to the main queue: it runs inside the next frame (so a scene
// load it asks for happens at that frame's end), not while the overlay is drawn.
TEST_F(UiOverlayTest, PressedOverlayButtonClicksInsideTheNextFrame) {
    GameObject& menu = canvas("menu");
    auto& play = button("play", "Play", menu).getComponent<engine::Button>()[0];
    std::vector<bool> clickedInFrame;
    play.addListener([&] { clickedInFrame.push_back(app.inFrame()); });
    HeadlessImGui imgui;
    // Collects the scene afresh for each frame, as the application's own loop would have to after
    // a change.
    const auto draw = [this] { desktop::drawUi(app, desktop::collectUi(scene())); };

    const std::optional<ImVec2> at = imgui.findLowestItem(draw);
    ASSERT_TRUE(at.has_value());
    // ImGui reports a button as clicked on release over the item that was pressed, so it takes two
    // frames at the same point.
    imgui.frame(*at, true, draw);
    imgui.frame(*at, false, draw);
    EXPECT_TRUE(clickedInFrame.empty());
    frames(1);
    // One entry proves a single click, and its value proves that the listener ran while the app
    // was inside a frame.
    EXPECT_THAT(clickedInFrame, ::testing::ElementsAre(true));
}

}  // namespace
}  // namespace desktop_test
