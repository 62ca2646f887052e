// The desktop window in a virtual X server (run by xvfb-run): what a player sees and what a
// click and F1 do. The screenshots are written to $CARCOMBAT_SCREENSHOTS for a person to look at.

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "apps/desktop/desktop_app.h"
#include "engine/input/Input.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/sdk/platform.h"
#include "engine/store/settings_store.h"
#include "engine/ui/Image.h"
#include "engine/vehicle/VehicleController.h"
#include "game/combat/playerHealthBar.h"

namespace desktop_test {
namespace {

using desktop::Picture;
using desktop::ScreenItem;

std::filesystem::path shotFolder() {
    const char* folder = std::getenv("CARCOMBAT_SCREENSHOTS");
    std::filesystem::path path = folder != nullptr ? folder : "screenshots";
    std::filesystem::create_directories(path);
    return path;
}

glm::vec3 pixel(const Picture& picture, int x, int y) {
    const size_t at =
        (static_cast<size_t>(y) * static_cast<size_t>(picture.width) + static_cast<size_t>(x)) * 3;
    return glm::vec3(picture.rgb[at], picture.rgb[at + 1], picture.rgb[at + 2]) / 255.0f;
}

// Pixels within the rectangle (window pixels from the top left) that pass `wanted`.
int countPixels(const Picture& picture, glm::vec2 min, glm::vec2 max,
                const std::function<bool(const glm::vec3&)>& wanted) {
    int count = 0;
    for (int y = std::max(0, static_cast<int>(min.y));
         y < std::min(picture.height, static_cast<int>(max.y)); ++y) {
        for (int x = std::max(0, static_cast<int>(min.x));
             x < std::min(picture.width, static_cast<int>(max.x)); ++x) {
            count += wanted(pixel(picture, x, y)) ? 1 : 0;
        }
    }
    return count;
}

int distinctColours(const Picture& picture) {
    std::vector<uint32_t> seen;
    for (size_t at = 0; at + 2 < picture.rgb.size(); at += 3 * 97) {
        seen.push_back((uint32_t{picture.rgb[at]} << 16) | (uint32_t{picture.rgb[at + 1]} << 8) |
                       picture.rgb[at + 2]);
    }
    std::sort(seen.begin(), seen.end());
    return static_cast<int>(std::unique(seen.begin(), seen.end()) - seen.begin());
}

std::optional<ScreenItem> textItem(const std::vector<ScreenItem>& items, const std::string& path) {
    for (const ScreenItem& item : items) {
        if (item.kind == ScreenItem::Kind::Text && item.object->path() == path) {
            return item;
        }
    }
    return std::nullopt;
}

class WindowTest : public ::testing::Test {
protected:
    desktop::DesktopApp& open(desktop::DesktopOptions chosen) {
        chosen.frameStep = 1.0f / 60.0f;
        window.emplace(chosen, transcript);
        window->keepPictures(true);
        return *window;
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(window->frame());
        }
    }

    // A campaign level whose health bar, no longer fed by the car, shows `fill`; where it is drawn.
    std::optional<ScreenItem> healthBarFilledTo(float fill) {
        open({});
        frames(2);
        engine::GameObject* bar = window->app().scene().find("UI/hud/playerHealth");
        if (bar == nullptr) {
            ADD_FAILURE() << "no health bar";
            return std::nullopt;
        }
        bar->getComponent<game::playerHealthBar>()->setEnabled(false);
        bar->getComponent<engine::Image>()->setFillAmount(fill);
        frames(2);
        return item(ScreenItem::Kind::Image, "playerHealth");
    }

    const Picture& shot(const std::string& name) {
        const Picture& picture = window->lastPicture();
        desktop::writePng(shotFolder() / (name + ".png"), picture);
        return picture;
    }

    // Text pixels (light on the dark shadow) inside a laid-out label's rectangle.
    int textPixels(const Picture& picture, const std::string& path) {
        const auto item = textItem(window->screen(), path);
        EXPECT_TRUE(item) << "no text " << path << " on the screen";
        if (!item) {
            return 0;
        }
        return countPixels(picture, item->min, item->max, [](const glm::vec3& c) {
            return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f;
        });
    }

    // Pixels of the player car's paint (blue, lit or shaded) near the middle of the screen.
    int carPixels(const Picture& picture) {
        const glm::vec2 size(static_cast<float>(picture.width), static_cast<float>(picture.height));
        return countPixels(
            picture, size * glm::vec2(0.35f, 0.35f), size * glm::vec2(0.65f, 0.9f),
            [](const glm::vec3& c) { return c.b > 0.5f && c.b > c.r + 0.35f && c.b > c.g + 0.2f; });
    }

    void mouse(Uint32 type, const glm::vec2& at) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = static_cast<int>(at.x);
            event.motion.y = static_cast<int>(at.y);
        } else {
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.x = static_cast<int>(at.x);
            event.button.y = static_cast<int>(at.y);
        }
        SDL_PushEvent(&event);
    }

    std::optional<ScreenItem> item(ScreenItem::Kind kind, const std::string& name) {
        for (const ScreenItem& shown : window->screen()) {
            if (shown.kind == kind && shown.object->name() == name) {
                return shown;
            }
        }
        return std::nullopt;
    }

    void click(const glm::vec2& at) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = static_cast<int>(at.x);
        event.motion.y = static_cast<int>(at.y);
        SDL_PushEvent(&event);
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event press{};
            press.type = type;
            press.button.button = SDL_BUTTON_LEFT;
            press.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            press.button.x = static_cast<int>(at.x);
            press.button.y = static_cast<int>(at.y);
            SDL_PushEvent(&press);
            frames(2);
        }
    }

    std::ostringstream transcript;
    std::optional<desktop::DesktopApp> window;
};

TEST_F(WindowTest, MainMenuShowsItsScreen) {
    desktop::DesktopOptions options;
    options.scene = 0;
    open(options);
    frames(20);
    const Picture& picture = shot("main_menu");
    EXPECT_GT(distinctColours(picture), 3);
    EXPECT_FALSE(window->panelsShown()) << "the tool panels start hidden";
    EXPECT_FALSE(window->screen().empty());
}

TEST_F(WindowTest, CampaignLevelShowsTheCarTheArenaAndTheCounter) {
    open({});
    frames(120);
    const Picture& picture = shot("campaign_level");
    EXPECT_GT(distinctColours(picture), 20);
    EXPECT_GT(textPixels(picture, "UI/hud/targetText"), 100) << "the enemy counter";
    EXPECT_GT(carPixels(picture), 2000) << "the player's car";
}

// The level's own camera stays on beside the car's chase camera; what it sees must not show
// through the chase view's sky. Turned to look straight down, it sees only grass.
TEST_F(WindowTest, AnEarlierFullScreenCameraDoesNotShowThroughTheSky) {
    open({});
    frames(30);
    engine::GameObject* levelCamera = window->app().scene().find("playerCam");
    ASSERT_NE(levelCamera, nullptr);
    levelCamera->transform().setLocalEulerAngles({90.0f, 0.0f, 0.0f});
    frames(2);
    const Picture& picture = shot("campaign_sky");
    // Above the far wall, between the health bar, the minimap and the enemy counter.
    EXPECT_EQ(
        countPixels(picture, {360, 100}, {560, 145}, [](const glm::vec3& c) { return c.g > c.b; }),
        0)
        << "grass seen by the level's camera in the sky";
}

// A bar filled to nothing draws nothing: a dead car's health bar showed a green sliver.
TEST_F(WindowTest, AnEmptyBarShowsNoSliver) {
    const std::optional<ScreenItem> shown = healthBarFilledTo(0.0f);
    ASSERT_TRUE(shown);
    const Picture& picture = shot("campaign_empty_health");
    EXPECT_EQ(countPixels(picture, shown->min - glm::vec2(4.0f), shown->max + glm::vec2(4.0f),
                          [](const glm::vec3& c) { return c.g > c.b + 0.1f; }),
              0)
        << "green of the empty health bar";
}

// Half a health bar looked like a short full one: the empty half shows as a dark track.
TEST_F(WindowTest, AHalfBarShowsItsEmptyHalfAsATrack) {
    const std::optional<ScreenItem> shown = healthBarFilledTo(0.5f);
    ASSERT_TRUE(shown);
    const Picture& picture = shot("campaign_half_health");
    const glm::vec2 middle{(shown->min.x + shown->max.x) * 0.5f, shown->min.y};
    const glm::vec2 inset{8.0f, 6.0f};
    const int area = static_cast<int>((shown->max.x - middle.x - 2.0f * inset.x) *
                                      (shown->max.y - shown->min.y - 2.0f * inset.y));
    EXPECT_GT(countPixels(picture, middle + inset, shown->max - inset,
                          [](const glm::vec3& c) { return c.r + c.g + c.b < 1.2f; }),
              area * 9 / 10)
        << "the empty half is dark";
}

TEST_F(WindowTest, FootballMatchShowsTheScoreAndTheClock) {
    desktop::DesktopOptions options;
    options.mode = play::PlayMode::Football;
    open(options);
    frames(300);  // past the countdown
    const Picture& picture = shot("football_match");
    EXPECT_GT(textPixels(picture, "UI/hud/footballScore/timetxt"), 100) << "the match clock";
    EXPECT_GT(countPixels(picture, glm::vec2(0.0f), glm::vec2(1280, 720),
                          [](const glm::vec3& c) { return c.b > 0.8f && c.r < 0.45f; }),
              0);
    EXPECT_GT(carPixels(picture), 2000) << "the player's car";
}

TEST_F(WindowTest, AClickOnTheButtonsRectanglePressesIt) {
    open({});
    frames(60);
    const std::optional<ScreenItem> pause = item(ScreenItem::Kind::Button, "pauseButton");
    ASSERT_TRUE(pause);
    engine::GameObject* popup = window->app().scene().findIncludingInactive("UI/popups/pause");
    ASSERT_NE(popup, nullptr);
    click({pause->min.x - 30.0f, pause->max.y + 30.0f});
    EXPECT_FALSE(popup->activeInHierarchy()) << "a click beside it does nothing";
    window->takeLandings();
    click((pause->min + pause->max) * 0.5f);
    EXPECT_TRUE(popup->activeInHierarchy());
    // The monkey reads where each press went.
    const std::vector<desktop::DesktopApp::Landing> landings = window->takeLandings();
    ASSERT_EQ(landings.size(), 1u);
    EXPECT_EQ(landings[0].object.get(), pause->object);
    EXPECT_EQ(landings[0].takenBy, "");
    frames(2);
    shot("campaign_paused");
}

// With the pause popup open, a click on the HUD's Steering button, under the popup's sheet,
// opens nothing; the popup's own Resume button still takes its click.
TEST_F(WindowTest, AClickBehindAnOpenPopupDoesNothing) {
    open({});
    frames(60);
    const std::optional<ScreenItem> steering = item(ScreenItem::Kind::Button, "steeringButton");
    const std::optional<ScreenItem> pause = item(ScreenItem::Kind::Button, "pauseButton");
    ASSERT_TRUE(steering && pause);
    click((pause->min + pause->max) * 0.5f);
    engine::Scene& scene = window->app().scene();
    ASSERT_TRUE(scene.find("UI/popups/pause") != nullptr) << "paused";
    click((steering->min + steering->max) * 0.5f);
    frames(2);
    shot("campaign_paused_steering_tapped");
    EXPECT_EQ(scene.find("UI/popups/steeringPanel"), nullptr) << "the steering panel opened";
    const std::optional<ScreenItem> resume = item(ScreenItem::Kind::Button, "resumeButton");
    ASSERT_TRUE(resume);
    click((resume->min + resume->max) * 0.5f);
    EXPECT_EQ(scene.find("UI/popups/pause"), nullptr) << "resumed";
}

// The leaderboard display the game opens covers the menu: a click closes it and reaches nothing
// below, so the Play button under it does not start the game.
TEST_F(WindowTest, AClickClosesTheLeaderboardDisplayAndGoesNoFurther) {
    desktop::DesktopOptions options;
    options.scene = 0;
    open(options);
    window->app().require<engine::SettingsStore>().setInt("Privacy", 2);
    window->app().scenes().load(0);
    frames(5);
    const std::optional<ScreenItem> play = item(ScreenItem::Kind::Button, "playButton");
    ASSERT_TRUE(play);
    window->app().require<engine::sdk::Platform>().simulatedGamesServices().showLeaderboards();
    frames(2);
    ASSERT_TRUE(window->platformSheets().leaderboardOpen());
    shot("main_menu_leaderboard");
    window->takeLandings();
    click((play->min + play->max) * 0.5f);
    EXPECT_FALSE(window->platformSheets().leaderboardOpen());
    const std::vector<desktop::DesktopApp::Landing> landings = window->takeLandings();
    ASSERT_EQ(landings.size(), 1u);
    EXPECT_EQ(landings[0].takenBy, "the leaderboard display");
    frames(90);
    EXPECT_EQ(window->app().scene().buildIndex(), 0) << "the click reached the Play button";
}

// --press taps where the button is drawn, as a player would: the pause button opens the pause
// popup, and then the HUD's Steering button, under the popup's sheet, is not pressed.
TEST_F(WindowTest, PressTapsTheButtonWhereItIsDrawnAndNotUnderADialog) {
    desktop::DesktopOptions options;
    options.press = {"UI/hud/pauseButton", "UI/hud/steeringButton", "UI/popups/pause/resumeButton"};
    open(options);
    frames(31 + 1);
    engine::Scene& scene = window->app().scene();
    EXPECT_NE(scene.find("UI/popups/pause"), nullptr) << "paused";
    frames(60);
    EXPECT_EQ(scene.find("UI/popups/steeringPanel"), nullptr) << "the steering panel opened";
    EXPECT_TRUE(window->app().log().contains(
        "--press: the button at UI/hud/steeringButton lies under UI/popups/pause"));
    frames(60);
    EXPECT_EQ(scene.find("UI/popups/pause"), nullptr) << "resumed";
}

// A touch that begins on the leaderboard display closes it and, to its end, never reaches the
// game; the next touch does.
TEST_F(WindowTest, ATouchOnTheLeaderboardDisplayIsItsOwn) {
    open({});
    frames(5);
    const auto finger = [](Uint32 type, SDL_FingerID id) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.fingerId = id;
        event.tfinger.x = 0.5f;
        event.tfinger.y = 0.5f;
        SDL_PushEvent(&event);
    };
    auto& input = window->app().require<engine::Input>();
    window->app().require<engine::sdk::Platform>().simulatedGamesServices().showLeaderboards();
    frames(2);
    ASSERT_TRUE(window->platformSheets().leaderboardOpen());
    finger(SDL_FINGERDOWN, 7);
    frames(1);
    EXPECT_FALSE(window->platformSheets().leaderboardOpen());
    finger(SDL_FINGERMOTION, 7);
    frames(1);
    EXPECT_EQ(input.touchCount(), 0) << "the game saw the display's touch";
    finger(SDL_FINGERUP, 7);
    frames(1);
    finger(SDL_FINGERDOWN, 8);
    frames(1);
    EXPECT_EQ(input.touchCount(), 1);
}

TEST_F(WindowTest, HoldingTheOnScreenPedalDrivesTheCar) {
    open({});
    frames(60);
    const std::optional<ScreenItem> pedal = item(ScreenItem::Kind::Button, "accelerateButton");
    ASSERT_TRUE(pedal);
    const glm::vec2 middle = (pedal->min + pedal->max) * 0.5f;
    mouse(SDL_MOUSEMOTION, middle);
    mouse(SDL_MOUSEBUTTONDOWN, middle);
    frames(120);
    engine::GameObject* car = desktop::playerCar(window->app());
    ASSERT_NE(car, nullptr);
    EXPECT_GT(car->getComponent<engine::VehicleController>()->speed, 10.0f);
    mouse(SDL_MOUSEBUTTONUP, middle);
    frames(2);
    EXPECT_EQ(car->getComponent<engine::VehicleController>()->throttleInput, 0.0f);
}

TEST_F(WindowTest, F1ShowsAndHidesTheToolPanels) {
    open({});
    frames(5);
    const Picture before = window->lastPicture();
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F1;
    key.key.keysym.scancode = SDL_SCANCODE_F1;
    SDL_PushEvent(&key);
    frames(2);
    EXPECT_TRUE(window->panelsShown());
    const Picture& withPanels = shot("campaign_panels");
    int changed = 0;
    for (size_t at = 0; at < before.rgb.size(); ++at) {
        changed += before.rgb[at] != withPanels.rgb[at] ? 1 : 0;
    }
    EXPECT_GT(changed, 10000) << "the panels are drawn";
    SDL_PushEvent(&key);
    frames(1);
    EXPECT_FALSE(window->panelsShown());
}

}  // namespace
}  // namespace desktop_test
