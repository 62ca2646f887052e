/*
 * Checks the UI components without drawing anything: value ranges, button clicks, canvas groups,
 * rect layout and sprites. The click tests share one fixture, in which a button under "Canvas"
 * calls methods of a Receiver on "Menu" by name, and the Receiver keeps the calls in order for
 * comparison. Bindings reach the button in two ways, built in code by binding() or read from scene
 * text made by menuWith(). A bad binding built in code is logged at the click, while one in a file
 * already fails the parse.
 */
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/scene_file.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/ui_types.h"
#include "tests/support/test_app.h"

namespace {

using engine::ArgumentKind;
using engine::ButtonBinding;

// Records the by-name calls a button makes.
class Receiver : public engine::Behaviour<Receiver> {
public:
    // Bindings find methods by the names registered here, so a method left out could not be called
    // from a button.
    static void describe(engine::TypeBuilder<Receiver>& type) {
        type.name("Receiver")
            .method("ping", &Receiver::ping)
            .method("pick", &Receiver::pick)
            .method("say", &Receiver::say);
    }
    void ping() { calls.push_back("ping"); }
    void pick(int number) { calls.push_back("pick " + std::to_string(number)); }
    void say(std::string words) { calls.push_back("say " + words); }

    std::vector<std::string> calls;
};

class UiTest : public testing_support::AppTest {
protected:
    // The member initialisers further down run before this body, so the fixture's components exist
    // before their types are registered. Reading scene files needs the registration, and that
    // happens later, inside the tests.
    UiTest() {
        engine::registerUiTypes(app.types());
        app.types().add<Receiver>();
    }

    ButtonBinding binding(std::string component, std::string method,
                          ArgumentKind kind = ArgumentKind::None) {
        // Fills all three values whatever the kind, so a recorded call shows which one was picked:
        // 7 for Int, 2 for Float, "hi" for String.
        ButtonBinding made;
        made.target = &receiverObject;
        made.component = std::move(component);
        made.method = std::move(method);
        made.argument.kind = kind;
        made.argument.intValue = 7;
        made.argument.floatValue = 2.0f;
        made.argument.stringValue = "hi";
        return made;
    }

    // Returns the object's group and adds one at the first call, so repeated calls for the same
    // object change the same group.
    static engine::CanvasGroup& group(engine::GameObject& object) {
        auto* found = object.getComponent<engine::CanvasGroup>();
        return found != nullptr ? *found : object.addComponent<engine::CanvasGroup>();
    }

    engine::GameObject& receiverObject = make("Menu");
    Receiver& receiver = receiverObject.addComponent<Receiver>();
    engine::GameObject& buttonObject = make("Canvas");
    // Being a child of "Canvas", the button has the path Canvas/PlayBtn, which the log test looks
    // for.
    engine::Button& button = make("PlayBtn", &buttonObject).addComponent<engine::Button>();
};

TEST_F(UiTest, FillAmountAndSliderValueStayInRange) {
    struct Case {
        float given;
        float fill;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // NaN needs a case of its own: comparisons with it are false, so a plain clamp could let it
    // through. It has to come out as 0.
    const std::vector<Case> cases = {{-0.5f, 0.0f}, {0.25f, 0.25f}, {1.5f, 1.0f},
                                     {inf, 1.0f},   {-inf, 0.0f},   {std::nanf(""), 0.0f}};
    auto& image = make("bar").addComponent<engine::Image>();
    for (const Case& one : cases) {
        image.setFillAmount(one.given);
        EXPECT_EQ(image.fillAmount(), one.fill) << one.given;
    }

    auto& slider = make("slider").addComponent<engine::Slider>();
    slider.minValue = 2.0f;
    slider.maxValue = 4.0f;
    // 9 is cut to the maximum 4, and (4 - 2) / (4 - 2) gives the normalised 1. Below the range, -1
    // becomes 2.
    slider.setValue(9.0f);
    EXPECT_EQ(slider.value(), 4.0f);
    EXPECT_EQ(slider.normalizedValue(), 1.0f);
    slider.setValue(-1.0f);
    EXPECT_EQ(slider.value(), 2.0f);
}

TEST_F(UiTest, ClickCallsBindingsWithTheirArgumentsThenListeners) {
    // The second binding hands a float to a method that takes an int and arrives as 2. The last
    // hands an int to a method without parameters, which is called all the same.
    button.onClick.bindings = {binding("Receiver", "pick", ArgumentKind::Int),
                               binding("Receiver", "pick", ArgumentKind::Float),
                               binding("Receiver", "say", ArgumentKind::String),
                               binding("Receiver", "ping", ArgumentKind::Int)};
    button.addListener([&] { receiver.calls.push_back("listener"); });

    EXPECT_TRUE(button.click());
    EXPECT_EQ(receiver.calls,
              (std::vector<std::string>{"pick 7", "pick 2", "say hi", "ping", "listener"}));
    // Neither the converted float nor the unused int counts as a broken binding.
    EXPECT_TRUE(app.log().lines().empty());
}

TEST_F(UiTest, BrokenBindingLogsPathComponentAndMethodAndTheRestStillRun) {
    struct Case {
        ButtonBinding broken;
        std::string expected;
    };
    ButtonBinding noTarget = binding("Receiver", "ping");
    // With no target there is no object path to print, so the expected text starts at the
    // component name.
    noTarget.target = nullptr;
    const std::vector<Case> cases = {
        {binding("Missing", "ping"), "Menu Missing.ping"},
        {binding("Receiver", "pong"), "Menu Receiver.pong"},
        {binding("Receiver", "say", ArgumentKind::Int), "Menu Receiver.say"},
        {noTarget, "Receiver.ping: the target object is missing"},
    };
    for (const Case& one : cases) {
        // Both records start empty for each case, since the checks below expect exactly one log
        // line and one call.
        app.log().clear();
        receiver.calls.clear();
        // The working binding comes second, so its ping proves that the broken one before it did
        // not end the click.
        button.onClick.bindings = {one.broken, binding("Receiver", "ping")};
        button.click();
        ASSERT_EQ(app.log().lines().size(), 1u) << one.expected;
        const std::string& line = app.log().lines()[0].text;
        EXPECT_NE(line.find("Button Canvas/PlayBtn"), std::string::npos) << line;
        EXPECT_NE(line.find(one.expected), std::string::npos) << line;
        EXPECT_EQ(receiver.calls, std::vector<std::string>{"ping"});
    }
}

// A menu scene with a button bound to the receiver on "target".
std::string menuWith(const std::string& binding) {
    // The text goes inside the bindings array, so it may hold one JSON object or several separated
    // by commas.
    return R"({"objects": [{"name": "target", "components": [{"type": "Receiver"}]},
      {"name": "button", "components": [{"type": "Button", "fields": {"onClick": {"bindings": [)" +
           binding + "]}}}]}]}";
}

TEST_F(UiTest, BindingsLoadedFromAFileCallWithTheirArguments) {
    // Parsing checks the text against the registered types and build() then fills the scene. Kind
    // 1 passes intValue and kind 2 passes floatValue, which pick receives as the int 2.
    engine::io::SceneFile::parse(
        menuWith(R"({"target": {"object": "target"}, "component": "Receiver", "method": "pick",
                     "argument": {"kind": 1, "intValue": 3}},
                    {"target": {"object": "target"}, "component": "Receiver", "method": "pick",
                     "argument": {"kind": 2, "floatValue": 2}})"),
        "menu.json", app.types())
        ->build(scene());
    frames(1);
    EXPECT_TRUE(scene().find("button")->getComponent<engine::Button>()->click());
    EXPECT_EQ(scene().find("target")->getComponent<Receiver>()->calls,
              (std::vector<std::string>{"pick 3", "pick 2"}));
}

// Checked when the file is read, so a menu never loads with a button that cannot work.
TEST_F(UiTest, BrokenBindingsFailTheLoadNamingTheField) {
    // Each row spoils one thing: the method name, the argument type, the target object, the
    // component type, the argument kind, or the target left out. In the third row "button" does
    // exist, but it carries a Button and no Receiver.
    const struct {
        const char* binding;
        const char* message;
    } cases[] = {
        {R"({"target": {"object": "target"}, "component": "Receiver", "method": "jump"})",
         "'Receiver' has no method 'jump'"},
        {R"({"target": {"object": "target"}, "component": "Receiver", "method": "pick",
             "argument": {"kind": 4, "stringValue": "x"}})",
         "'Receiver.pick' takes int, not string"},
        {R"({"target": {"object": "button"}, "component": "Receiver", "method": "ping"})",
         "object 'button' has no component 'Receiver'"},
        {R"({"target": {"object": "target"}, "component": "Nobody", "method": "ping"})",
         "unknown component type 'Nobody'"},
        {R"({"target": {"object": "target"}, "component": "Receiver", "method": "ping",
             "argument": {"kind": 9}})",
         "argument kind must be 0 (none)"},
        {R"({"component": "Receiver", "method": "ping"})", "needs \"target\""},
    };
    for (const auto& broken : cases) {
        SCOPED_TRACE(broken.binding);
        try {
            // There is no build() here, as the error has to come from parsing alone.
            engine::io::SceneFile::parse(menuWith(broken.binding), "menu.json", app.types());
            // Records the failure without leaving the loop, so the remaining rows are still tried.
            ADD_FAILURE() << "loaded without an error";
        } catch (const engine::Error& error) {
            const std::string message = error.what();
            // The prefix is the same for all rows and leads from the file down to the field. The
            // index is 0 because each menu holds a single binding.
            EXPECT_NE(message.find("menu.json: object 'button': component 'Button': field "
                                   "'onClick.bindings[0]': "),
                      std::string::npos)
                << message;
            EXPECT_NE(message.find(broken.message), std::string::npos) << message;
        }
    }
}

TEST_F(UiTest, InactiveDisabledOrNonInteractableButtonDoesNothing) {
    button.onClick.bindings = {binding("Receiver", "ping")};
    button.addListener([&] { receiver.calls.push_back("listener"); });
    // Each function switches one obstacle on or off. The first and last act on the button's
    // parent, so they also show that the button inherits the state from above.
    const std::vector<std::function<void(bool)>> blockers = {
        [&](bool on) { buttonObject.setActive(!on); },
        [&](bool on) { button.setEnabled(!on); },
        [&](bool on) { button.interactable = !on; },
        [&](bool on) { group(buttonObject).interactable = !on; },
    };
    for (const auto& block : blockers) {
        block(true);
        // Both ways to click are tried, the direct call and a press with release, and neither may
        // reach the binding or the listener.
        EXPECT_FALSE(button.click());
        engine::PointerEvent press;
        button.onPointerDown(press);
        button.onPointerUp(press);
        // Lifts this obstacle again so that the next one is tested on its own.
        block(false);
    }
    EXPECT_TRUE(receiver.calls.empty());
}

TEST_F(UiTest, PressAndReleaseOverTheButtonClicks) {
    button.addListener([&] { receiver.calls.push_back("listener"); });
    const engine::PointerEvent event;
    // A release with no press before it must not count as a click.
    button.onPointerUp(event);
    EXPECT_TRUE(receiver.calls.empty());
    button.onPointerDown(event);
    button.onPointerUp(event);
    EXPECT_EQ(receiver.calls, std::vector<std::string>{"listener"});
}

TEST_F(UiTest, NestedCanvasGroupsLockAndFadeTheirBranchUnlessOneIgnoresItsParents) {
    // This is the "Canvas" object, so outer sits one level above the button and inner on the
    // button itself.
    engine::GameObject& arrow = *button.gameObject().parent();
    engine::CanvasGroup& outer = group(arrow);
    engine::CanvasGroup& inner = group(button.gameObject());
    outer.setAlpha(0.5f);
    // NaN becomes 0, fully transparent, and does not spread into the product of the group alphas.
    inner.setAlpha(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(inner.alpha(), 0.0f);
    inner.setAlpha(0.5f);
    // Nested alphas multiply: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(engine::CanvasGroup::groupAlpha(button.gameObject()), 0.25f);

    outer.interactable = false;
    EXPECT_FALSE(button.acceptsClicks());
    // The walk up the parents now ends at inner, so outer's lock no longer applies and its alpha
    // drops out, leaving 0.5.
    inner.ignoreParentGroups = true;
    EXPECT_TRUE(button.acceptsClicks());
    EXPECT_FLOAT_EQ(engine::CanvasGroup::groupAlpha(button.gameObject()), 0.5f);
    inner.ignoreParentGroups = false;
    // outer is still set to non-interactable, but a disabled group has no say, so the click goes
    // through.
    outer.setEnabled(false);
    EXPECT_TRUE(button.click());
}

TEST_F(UiTest, RectsNestFromTheCanvasReferenceArea) {
    buttonObject.addComponent<engine::Canvas>().referenceResolution = {1000.0f, 500.0f};
    engine::GameObject& panel = make("panel", &buttonObject);
    engine::GameObject& item = make("item", &panel);
    auto& panelRect = panel.addComponent<engine::RectTransform>();
    // The right half of the screen, less 10 units at each side.
    panelRect.anchorMin = {0.5f, 0.0f};
    panelRect.anchorMax = {1.0f, 1.0f};
    // The anchors span x 500 to 1000 and y 0 to 500. A negative sizeDelta shrinks that span, 500 -
    // 20 = 480 each way, and the centred result starts at (510, 10).
    panelRect.sizeDelta = {-20.0f, -20.0f};
    auto& itemRect = item.addComponent<engine::RectTransform>();
    // 100 x 50, pinned by its top left corner to the panel's top left corner.
    itemRect.anchorMin = itemRect.anchorMax = {0.0f, 1.0f};
    itemRect.pivot = {0.0f, 1.0f};
    itemRect.sizeDelta = {100.0f, 50.0f};
    // y points up, so the panel's top left corner is (510, 490). The offset puts the item's corner
    // at (515, 485), and its height of 50 puts the lower edge at 435.
    itemRect.anchoredPosition = {5.0f, -5.0f};

    EXPECT_EQ(engine::RectTransform::canvasRect(panel),
              (engine::UiRect{{510.0f, 10.0f}, {480.0f, 480.0f}}));
    // A child without a rect of its own fills its parent's.
    engine::GameObject& plain = make("plain", &item);
    const engine::UiRect expected{{515.0f, 435.0f}, {100.0f, 50.0f}};
    EXPECT_EQ(engine::RectTransform::canvasRect(plain), expected);
    // The top left corner itself counts as inside, while a point one unit left of the edge does
    // not.
    EXPECT_TRUE(expected.contains({515.0f, 485.0f}));
    EXPECT_FALSE(expected.contains({514.0f, 460.0f}));
}

TEST_F(UiTest, SpriteKeepsOnlyPixelsThatMatchTheirSize) {
    auto picture = std::make_shared<engine::PixelImage>();
    picture->width = 2;
    picture->height = 3;
    // Four bytes for each pixel, 24 in all for 2 x 3.
    picture->rgba.assign(2 * 3 * 4, 0xff);
    const engine::Sprite whole(picture);
    EXPECT_TRUE(whole.hasPixels());
    EXPECT_EQ(whole.pixels().get(), picture.get()) << "shared, not copied";
    EXPECT_EQ(whole.width(), 2);
    EXPECT_EQ(whole.height(), 3);

    // A copy, so that dropping a byte leaves the picture held by whole intact. With 23 bytes for
    // 24 the sprite refuses the pixels.
    auto shortRows = std::make_shared<engine::PixelImage>(*picture);
    shortRows->rgba.pop_back();
    EXPECT_FALSE(engine::Sprite(shortRows).hasPixels());
    // An image of no size and a null pointer are both accepted as arguments and give a sprite
    // without pixels.
    EXPECT_FALSE(engine::Sprite(std::make_shared<engine::PixelImage>()).hasPixels());
    EXPECT_FALSE(engine::Sprite(nullptr).hasPixels());
    EXPECT_EQ(engine::Sprite().width(), 0);
}

}  // namespace
