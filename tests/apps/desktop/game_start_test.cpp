#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>

#include <gtest/gtest.h>

#include "apps/desktop/chase_camera.h"
#include "apps/desktop/desktop_options.h"
#include "apps/desktop/keyboard_drive.h"
#include "apps/desktop/scene_boxes.h"
#include "apps/desktop/ui_overlay.h"
#include "apps/desktop/ui_screen.h"
#include "apps/play/session.h"
#include "engine/core/temporary_folder.h"
#include "engine/render/Camera.h"
#include "engine/render/SceneLighting.h"
#include "engine/store/settings_store.h"
#include "engine/ui/Button.h"
#include "game/play/gameControler.h"

namespace desktop_test {
namespace {

constexpr int gameplayScene = 6;

// The real content opened the way the desktop app opens it.
class GameStartTest : public ::testing::Test {
protected:
    play::Session& open() {
        play::SessionOptions options;
        options.dataDir = folder_.path();
        session_ = std::make_unique<play::Session>(options, transcript_);
        return *session_;
    }

    engine::TemporaryFolder folder_;
    std::ostringstream transcript_;
    std::unique_ptr<play::Session> session_;
};

// A box at least `across` wide in x and z: the ground of an arena.
bool hasGround(const std::vector<desktop::DrawBox>& boxes, float across) {
    return std::any_of(boxes.begin(), boxes.end(), [across](const desktop::DrawBox& box) {
        return glm::length(glm::vec3(box.model[0])) >= across &&
               glm::length(glm::vec3(box.model[2])) >= across;
    });
}

const desktop::ScreenItem* shownItem(const std::vector<desktop::ScreenItem>& items,
                                     desktop::ScreenItem::Kind kind, const std::string& name) {
    for (const desktop::ScreenItem& item : items) {
        if (item.kind == kind && item.object->name() == name) {
            return &item;
        }
    }
    return nullptr;
}

// Each mode opens on a drivable car, with ground under it and the game's UI up.
TEST_F(GameStartTest, EveryModeOpensWithThePlayersCarGroundAndUi) {
    struct Case {
        play::PlayMode mode;
        int level;
        int car;
    };
    for (const Case c : {Case{play::PlayMode::Campaign, 3, 0}, Case{play::PlayMode::Free, 1, 0},
                         Case{play::PlayMode::Football, 2, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        play::Session& session = open();
        desktop::DesktopOptions options;
        options.mode = c.mode;
        options.level = c.level;
        options.difficulty = c.level;
        play::chooseLikeTheMenus(options);
        session.app().scenes().load(gameplayScene);
        session.app().tick(1.0f / 60.0f);

        engine::GameObject* car = desktop::playerCar(session.app());
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(car->name(), "car0");
        const auto boxes = desktop::sceneBoxes(session.app().scene());
        EXPECT_GT(boxes.size(), 10u);
        EXPECT_TRUE(hasGround(boxes, 50.0f));
        EXPECT_FALSE(desktop::collectUi(session.app().scene()).empty());
        session_.reset();
    }
}

// The mission levels show their ground, and the volumes the car drives through at their size and
// seen through. Before, a one-unit mesh drew the ground, the water and every volume as a small
// cube: the cars drove on nothing.
TEST_F(GameStartTest, EveryMissionShowsItsGroundAndItsVolumesSeenThrough) {
    struct Case {
        int scene;
        std::string volume;
        float across;
    };
    for (const Case& c :
         {Case{10, "point1", 10.0f}, Case{11, "redZone", 10.0f}, Case{12, "finishLine", 14.0f}}) {
        SCOPED_TRACE(c.scene);
        play::Session& session = open();
        session.loadScene(c.scene);
        const auto boxes = desktop::sceneBoxes(session.app().scene());
        EXPECT_TRUE(hasGround(boxes, 100.0f));
        const auto volume = std::find_if(boxes.begin(), boxes.end(), [&](const auto& box) {
            return box.owner != nullptr && box.owner->name() == c.volume;
        });
        ASSERT_NE(volume, boxes.end());
        EXPECT_TRUE(volume->translucent);
        EXPECT_GE(std::max(glm::length(glm::vec3(volume->model[0])),
                           glm::length(glm::vec3(volume->model[2]))),
                  c.across);
        session_.reset();
    }
}

// The course's start banner is an arch across the road, as the race's gates are: it was a
// one-unit cube hanging in the air, which read as nothing.
TEST_F(GameStartTest, TheCourseStartBannerSpansTheRoad) {
    play::Session& session = open();
    session.loadScene(10);
    const auto boxes = desktop::sceneBoxes(session.app().scene());
    const auto beam = std::find_if(boxes.begin(), boxes.end(), [](const desktop::DrawBox& box) {
        return box.owner != nullptr && box.owner->path() == "banners/startBanner/beam";
    });
    ASSERT_NE(beam, boxes.end());
    EXPECT_GE(std::abs(glm::vec3(beam->model[2]).x), 12.0f) << "the beam runs across the road";
}

// The course mission's camera, switched on at the third point for the rest of the course,
// keeps what is left of it in the picture, clear of the screen's edges where the controls sit.
// It looked at bare ground behind the third point: the car drove on out of sight.
TEST_F(GameStartTest, TheCourseCameraShowsTheRestOfTheCourse) {
    play::Session& session = open();
    session.loadScene(10);
    engine::GameObject* cameraObject = session.app().scene().findIncludingInactive("courseCam");
    ASSERT_NE(cameraObject, nullptr);
    const auto* camera = cameraObject->getComponent<engine::Camera>();
    ASSERT_NE(camera, nullptr);
    const glm::mat4 seen = desktop::cameraView(*camera).viewProjection(16.0f / 9.0f);
    for (const char* point : {"course/point3", "course/point4", "course/point5"}) {
        SCOPED_TRACE(point);
        engine::GameObject* object = session.app().scene().findIncludingInactive(point);
        ASSERT_NE(object, nullptr);
        const glm::vec4 clip = seen * glm::vec4(object->transform().position(), 1.0f);
        ASSERT_GT(clip.w, 0.0f) << "behind the camera";
        EXPECT_LT(std::abs(clip.x / clip.w), 0.75f);
        EXPECT_LT(std::abs(clip.y / clip.w), 0.7f);
    }
}

// The course and the escape count down the points still to collect on screen, and the race
// shows the lap: the points were written into a hidden label, so a player never saw how many
// were left, and no lap showed at all.
TEST_F(GameStartTest, MissionsShowThePointsLeftOrTheLap) {
    struct Case {
        int scene;
        std::string left;
    };
    for (const Case& c : {Case{10, "5"}, Case{11, "3"}, Case{12, "Lap 1/2"}}) {
        SCOPED_TRACE(c.scene);
        play::Session& session = open();
        session.loadScene(c.scene);
        session.app().tick(1.0f / 60.0f);
        const auto items = desktop::layoutScreen(session.app().scene(), {1280.0f, 720.0f});
        const desktop::ScreenItem* counter =
            shownItem(items, desktop::ScreenItem::Kind::Text, "targetText");
        ASSERT_NE(counter, nullptr);
        EXPECT_EQ(counter->text, c.left);
        EXPECT_GE(counter->min.y, 0.0f);
        EXPECT_LE(counter->max.x, 1280.0f);
        session_.reset();
    }
}

// The briefing line keeps clear of the minimap in the corner at every window shape: a long line
// ran over the map's top corner.
TEST_F(GameStartTest, TheBriefingKeepsClearOfTheMinimap) {
    play::Session& session = open();
    desktop::DesktopOptions options;
    options.level = 9;
    play::chooseLikeTheMenus(options);
    session.app().scenes().load(gameplayScene);
    for (int frame = 0; frame < 3 * 60; ++frame) {
        session.app().tick(1.0f / 60.0f);
    }
    engine::GameObject* mapObject =
        session.app().scene().findIncludingInactive("minimap/minimapCam");
    ASSERT_NE(mapObject, nullptr);
    const auto* map = mapObject->getComponent<engine::Camera>();
    ASSERT_NE(map, nullptr);
    for (const glm::vec2 window : {glm::vec2(1280, 720), glm::vec2(1920, 1080), glm::vec2(800, 480),
                                   glm::vec2(800, 600), glm::vec2(2400, 1080)}) {
        SCOPED_TRACE(std::to_string(window.x) + " x " + std::to_string(window.y));
        const auto items = desktop::layoutScreen(session.app().scene(), window);
        const desktop::ScreenItem* line =
            shownItem(items, desktop::ScreenItem::Kind::Text, "storyText");
        ASSERT_NE(line, nullptr);
        // Viewports count from the bottom left; the screen from the top left.
        const glm::vec2 mapMin(map->viewportMin.x * window.x,
                               (1.0f - map->viewportMin.y - map->viewportSize.y) * window.y);
        const glm::vec2 mapMax = mapMin + map->viewportSize * window;
        EXPECT_TRUE(line->min.x >= mapMax.x || line->max.x <= mapMin.x || line->min.y >= mapMax.y ||
                    line->max.y <= mapMin.y)
            << "line " << line->min.x << ", " << line->min.y << " .. " << line->max.x << ", "
            << line->max.y << "; map .. " << mapMax.x << ", " << mapMax.y;
    }
}

// What the player must steer around or may drive through is drawn: the spikes and the boosts were
// bare trigger volumes, so a player was told to drive around spikes nobody could see.
TEST_F(GameStartTest, SpikesAndBoostsOnTheTrackAreDrawn) {
    struct Case {
        play::PlayMode mode;
        int level;
        std::vector<std::string> shown;
    };
    for (const Case& c :
         {Case{play::PlayMode::Campaign, 12, {"spikes1", "spikes2", "boost"}},
          Case{play::PlayMode::Campaign, 2, {"boost"}}, Case{play::PlayMode::Free, 1, {"boost"}}}) {
        SCOPED_TRACE(c.level);
        play::Session& session = open();
        desktop::DesktopOptions options;
        options.mode = c.mode;
        options.level = c.level;
        play::chooseLikeTheMenus(options);
        session.app().scenes().load(gameplayScene);
        session.app().tick(1.0f / 60.0f);
        const auto boxes = desktop::sceneBoxes(session.app().scene());
        for (const std::string& name : c.shown) {
            EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(), [&](const desktop::DrawBox& box) {
                return box.owner != nullptr && box.owner->name() == name;
            })) << name;
        }
        session_.reset();
    }
}

// The match's score and clock stay readable over an open popup: they sat across its top edge.
TEST_F(GameStartTest, TheFootballScoreClearsThePopups) {
    play::Session& session = open();
    desktop::DesktopOptions options;
    options.mode = play::PlayMode::Football;
    play::chooseLikeTheMenus(options);
    session.app().scenes().load(gameplayScene);
    session.app().tick(1.0f / 60.0f);
    engine::GameObject* pause = session.app().scene().findIncludingInactive("UI/popups/pause");
    ASSERT_NE(pause, nullptr);
    pause->setActive(true);
    const auto items = desktop::layoutScreen(session.app().scene(), {1280.0f, 720.0f});
    // The popup's backing; the sheet under it covers the whole screen.
    const auto backing = std::find_if(items.begin(), items.end(), [](const auto& item) {
        return item.kind == desktop::ScreenItem::Kind::Image &&
               item.object->path() == "UI/popups/pause/box";
    });
    ASSERT_NE(backing, items.end());
    const desktop::ScreenItem* popup = &*backing;
    int scoreTexts = 0;
    for (const desktop::ScreenItem& item : items) {
        if (item.kind != desktop::ScreenItem::Kind::Text ||
            item.object->path().rfind("UI/hud/footballScore", 0) != 0) {
            continue;
        }
        ++scoreTexts;
        SCOPED_TRACE(item.object->path());
        EXPECT_TRUE(item.max.y <= popup->min.y || item.min.y >= popup->max.y ||
                    item.max.x <= popup->min.x || item.min.x >= popup->max.x);
    }
    EXPECT_EQ(scoreTexts, 3) << "both scores and the clock";
}

// The campaign's start light shows its lamp red, then green once 5 s of play have passed.
TEST_F(GameStartTest, TheStartLightShowsItsLampRedThenGreen) {
    play::Session& session = open();
    play::chooseLikeTheMenus(desktop::DesktopOptions{});
    session.app().scenes().load(gameplayScene);
    const auto lampColour = [&]() -> std::optional<glm::vec4> {
        for (const desktop::DrawBox& box : desktop::sceneBoxes(session.app().scene())) {
            if (box.owner != nullptr && box.owner->name() == "startLight" &&
                box.shape == desktop::Shape::Cylinder) {
                return box.color;
            }
        }
        return std::nullopt;
    };
    session.app().tick(1.0f / 60.0f);
    const std::optional<glm::vec4> first = lampColour();
    ASSERT_TRUE(first) << "the light shows a lamp";
    EXPECT_GT(first->r, 0.9f);
    EXPECT_LT(first->g, 0.1f);
    for (int frame = 0; frame < 6 * 60; ++frame) {
        session.app().tick(1.0f / 60.0f);
    }
    const std::optional<glm::vec4> later = lampColour();
    ASSERT_TRUE(later);
    EXPECT_GT(later->g, 0.9f);
    EXPECT_LT(later->r, 0.1f);
}

// A fire on the track burns in flame colours; it showed as white puffs, like snow.
TEST_F(GameStartTest, ATrackFireShowsFlames) {
    play::Session& session = open();
    desktop::DesktopOptions options;
    options.level = 6;
    play::chooseLikeTheMenus(options);
    session.app().scenes().load(gameplayScene);
    for (int frame = 0; frame < 30; ++frame) {
        session.app().tick(1.0f / 60.0f);
    }
    engine::GameObject* fire = session.app().scene().find("Levels/level6/hazards/fire1");
    ASSERT_NE(fire, nullptr);
    std::vector<desktop::DrawBox> boxes = desktop::sceneBoxes(session.app().scene());
    const desktop::SceneExtras extras = desktop::sceneExtras(session.app().scene(), boxes);
    int flames = 0;
    for (const desktop::DrawParticle& particle : extras.particles) {
        if (glm::distance(particle.position, fire->transform().position()) > 4.0f) {
            continue;
        }
        ++flames;
        EXPECT_GT(particle.color.r, particle.color.g + 0.3f);
        EXPECT_GT(particle.color.g, particle.color.b);
    }
    EXPECT_GT(flames, 5);
}

// The course mission's chances show as red discs in a row under the health bar; plain images, they
// drew as dark squares that read as nothing.
TEST_F(GameStartTest, TheCourseChancesShowAsRedDiscs) {
    play::Session& session = open();
    session.loadScene(10);
    const auto items = desktop::layoutScreen(session.app().scene(), {1280.0f, 720.0f});
    const desktop::ScreenItem* health =
        shownItem(items, desktop::ScreenItem::Kind::Image, "playerHealth");
    ASSERT_NE(health, nullptr);
    for (int chance = 1; chance <= 3; ++chance) {
        SCOPED_TRACE(chance);
        const desktop::ScreenItem* disc =
            shownItem(items, desktop::ScreenItem::Kind::Image, "chance" + std::to_string(chance));
        ASSERT_NE(disc, nullptr);
        EXPECT_EQ(disc->text, "circle");
        EXPECT_GT(disc->color.r, disc->color.g + 0.5f);
        EXPECT_GE(disc->min.y, health->max.y) << "under the health bar";
        EXPECT_GE(disc->min.x, health->min.x);
    }
}

// The menus that show something in 3D light it from the camera's side: with no sun of their own
// the faces toward the camera were lit from behind and drew at half their colour (the blue shirt
// navy, the rose one dusky).
TEST_F(GameStartTest, MenuShowcasesAreLitFromTheCamerasSide) {
    for (const int scene : {1, 2, 7}) {
        SCOPED_TRACE(scene);
        play::Session& session = open();
        session.loadScene(scene);
        const engine::Light* sun = session.app().scene().findObjectOfType<engine::Light>();
        ASSERT_NE(sun, nullptr);
        EXPECT_EQ(sun->lightType(), engine::LightType::Directional);
        const engine::GameObject* camera = session.app().scene().find("Main Camera");
        ASSERT_NE(camera, nullptr);
        // The faces toward the camera face back along its view; the sun shines along its own.
        EXPECT_GT(glm::dot(camera->transform().forward(), sun->transform().forward()), 0.3f);
        session_.reset();
    }
}

// The mode screen shows which mode is chosen: its button wears the selected look and no other
// does. The selected sprite had no look of its own, so every mode button looked the same.
TEST_F(GameStartTest, TheChosenModeShowsSelected) {
    play::Session& session = open();
    session.loadScene(3);
    const std::vector<std::string> modes = {"campaignButton", "footballButton", "freeModeButton"};
    for (size_t chosen = 0; chosen < modes.size(); ++chosen) {
        SCOPED_TRACE(modes[chosen]);
        engine::GameObject* button = session.app().scene().find("Canvas/modes/" + modes[chosen]);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->getComponent<engine::Button>()->click());
        session.app().tick(1.0f / 60.0f);
        const auto items = desktop::layoutScreen(session.app().scene(), {1280.0f, 720.0f});
        for (size_t other = 0; other < modes.size(); ++other) {
            const auto* shown = shownItem(items, desktop::ScreenItem::Kind::Button, modes[other]);
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->selected, other == chosen) << modes[other];
        }
    }
}

std::vector<std::string> buttonsShown(engine::Scene& scene) {
    std::vector<std::string> buttons;
    for (const desktop::UiCanvas& canvas : desktop::collectUi(scene)) {
        for (const desktop::UiItem& item : canvas.items) {
            if (item.kind == desktop::UiItem::Kind::Button && item.interactable) {
                buttons.push_back(item.text);
            }
        }
    }
    return buttons;
}

// The window opened on a menu screen (--scene) shows that screen's buttons, clickable.
// The in-level steering panel shows which scheme is in use: its highlight rims that scheme's
// button. The highlights had no picture or place, so the panel showed none.
TEST_F(GameStartTest, TheSteeringPanelRimsTheSchemeInUse) {
    play::Session& session = open();
    play::chooseLikeTheMenus(desktop::DesktopOptions{});
    session.app().scenes().load(gameplayScene);
    session.app().tick(1.0f / 60.0f);
    const std::vector<std::string> buttons = {"buttonsButton", "wheelButton", "tiltButton"};
    for (int scheme = 1; scheme <= 3; ++scheme) {
        SCOPED_TRACE(scheme);
        game::gameControler::Instance()->changeControler(scheme);
        auto* open = session.app().scene().find("UI/hud/steeringButton");
        ASSERT_NE(open, nullptr);
        ASSERT_TRUE(open->getComponent<engine::Button>()->click());
        session.app().tick(1.0f / 60.0f);
        const auto items = desktop::layoutScreen(session.app().scene(), {1280.0f, 720.0f});
        const auto* button = shownItem(items, desktop::ScreenItem::Kind::Button,
                                       buttons[static_cast<size_t>(scheme - 1)]);
        ASSERT_NE(button, nullptr) << "the panel is open";
        for (int other = 1; other <= 3; ++other) {
            const auto* glow = shownItem(items, desktop::ScreenItem::Kind::Image,
                                         "highlight" + std::to_string(other));
            if (other != scheme) {
                EXPECT_EQ(glow, nullptr) << "highlight " << other;
                continue;
            }
            ASSERT_NE(glow, nullptr);
            EXPECT_LT(glow->min.x, button->min.x);
            EXPECT_LT(glow->min.y, button->min.y);
            EXPECT_GT(glow->max.x, button->max.x);
            EXPECT_GT(glow->max.y, button->max.y);
        }
    }
}

TEST_F(GameStartTest, MenuScreensShowTheirButtons) {
    struct Case {
        int scene;
        bool consentStored;
        std::vector<std::string> buttons;
    };
    const std::vector<Case> cases = {
        {0, false, {"Accept", "Decline", "Read it"}},
        {0, true, {"Play", "Controls", "Rate us", "Leaderboard", "Sign in", "Privacy", "Exit"}},
        {2, false, {">", "Video: +100", "Choose", "Back", "Free video: +100"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        play::Session& session = open();
        if (c.consentStored) {
            session.app().require<engine::SettingsStore>().setInt("Privacy", 2);
        }
        session.loadScene(c.scene);
        EXPECT_EQ(buttonsShown(session.app().scene()), c.buttons);
        session_.reset();
    }
}

// The chosen shirt, difficulty or level is rimmed, its face left as it is: a see-through cover
// over it greyed it like a switched-off button.
TEST_F(GameStartTest, AChosenItemsHighlightLeavesItsFaceUncovered) {
    for (const int scene : {1, 4, 5}) {
        SCOPED_TRACE(scene);
        play::Session& session = open();
        session.loadScene(scene);
        const auto items = desktop::layoutScreen(session.app().scene(), {1280.0f, 720.0f});
        int rims = 0;
        for (const desktop::ScreenItem& item : items) {
            // The highlight's own picture, or one of its sides.
            const engine::GameObject* glow =
                item.object->name() == "highlight" ? item.object : item.object->parent();
            if (item.kind != desktop::ScreenItem::Kind::Image || glow == nullptr ||
                glow->name() != "highlight") {
                continue;
            }
            ++rims;
            const auto* chosen =
                shownItem(items, desktop::ScreenItem::Kind::Button, glow->parent()->name());
            ASSERT_NE(chosen, nullptr);
            EXPECT_FALSE(item.contains((chosen->min + chosen->max) * 0.5f)) << item.object->path();
        }
        EXPECT_GT(rims, 0) << "a chosen item shows";
        session_.reset();
    }
}

// An open dialog is modal: a tap on a control around or behind it lands on the dialog's
// see-through sheet and does nothing, while the dialog's own buttons take theirs. Before, the
// level tiles stayed tappable beside the level screen's privacy dialog and the HUD's Steering
// button opened its panel over a result popup.
TEST_F(GameStartTest, AnOpenDialogTakesTheTapsAroundAndBehindIt) {
    struct Case {
        int scene;
        std::string dialog;
        std::string own;
        std::vector<std::string> behind;
        // Shown before the dialog opens (the more-games button shows once a list has come).
        std::string reveal = {};
    };
    const std::vector<Case> cases = {
        {0,
         "Canvas/privacyBox",
         "Canvas/privacyBox/acceptButton",
         {"ServerIconAD/moreGamesButton", "Canvas/playBox/playButton"},
         "ServerIconAD/moreGamesButton"},
        {0, "Canvas/exitBox", "Canvas/exitBox/noButton", {"Canvas/playBox/playButton"}},
        {0,
         "Canvas/soundSetting",
         "Canvas/soundSetting/closeButton",
         {"Canvas/playBox/exitButton", "Canvas/playBox/privacyButton"}},
        {0,
         "ServerIconAD/AdsPanel",
         "ServerIconAD/AdsPanel/closeButton",
         {"Canvas/playBox/exitButton"}},
        {1, "Canvas/successMsg", "Canvas/successMsg/cancelButton", {"Canvas/continueButton"}},
        {3, "Canvas/popup", "Canvas/popup/crossButton", {"Canvas/playButton", "Canvas/backButton"}},
        {5,
         "Canvas/privacyBox",
         "Canvas/privacyBox/acceptButton",
         {"Canvas/levelSelection/pages/page0/level1", "Canvas/levelSelection/pages/page0/level5",
          "Canvas/levelSelection/leftBtn", "Canvas/levelSelection/playButton"}},
        {gameplayScene,
         "UI/popups/levelComplete",
         "UI/popups/levelComplete/nextButton",
         {"UI/hud/steeringButton", "UI/hud/pauseButton", "UI/controls/accelerateButton"}},
        {gameplayScene,
         "UI/popups/pause",
         "UI/popups/pause/resumeButton",
         {"UI/hud/steeringButton", "UI/controls/leftButton"}},
        {gameplayScene,
         "UI/popups/steeringPanel",
         "UI/popups/steeringPanel/wheelButton",
         {"UI/hud/pauseButton", "UI/controls/brakeButton"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        play::Session& session = open();
        session.app().require<engine::SettingsStore>().setInt("Privacy", 2);
        if (c.scene == gameplayScene) {
            play::chooseLikeTheMenus(desktop::DesktopOptions{});
            session.app().scenes().load(gameplayScene);
            session.app().tick(1.0f / 60.0f);
        } else {
            session.loadScene(c.scene);
        }
        engine::Scene& scene = session.app().scene();
        if (!c.reveal.empty()) {
            engine::GameObject* revealed = scene.findIncludingInactive(c.reveal);
            ASSERT_NE(revealed, nullptr);
            revealed->setActive(true);
        }
        const auto centre = [&](const std::string& path) {
            const std::vector<desktop::ScreenItem> items =
                desktop::layoutScreen(scene, {1280.0f, 720.0f});
            for (const desktop::ScreenItem& item : items) {
                if (item.object->path() == path && item.kind != desktop::ScreenItem::Kind::Text) {
                    return std::optional<glm::vec2>((item.min + item.max) * 0.5f);
                }
            }
            return std::optional<glm::vec2>();
        };
        // Where each control is drawn while nothing covers it.
        std::vector<std::optional<glm::vec2>> spots;
        for (const std::string& path : c.behind) {
            spots.push_back(centre(path));
            EXPECT_TRUE(spots.back()) << path << " is on the screen";
        }
        engine::GameObject* dialog = scene.findIncludingInactive(c.dialog);
        ASSERT_NE(dialog, nullptr);
        dialog->setActive(true);
        const std::vector<desktop::ScreenItem> items =
            desktop::layoutScreen(scene, {1280.0f, 720.0f});
        for (size_t index = 0; index < c.behind.size(); ++index) {
            if (!spots[index]) {
                continue;
            }
            SCOPED_TRACE(c.behind[index]);
            // The sheet, or the dialog's backing where it lies over the control.
            const engine::GameObject* tapped = desktop::pressedAt(items, *spots[index]);
            ASSERT_NE(tapped, nullptr);
            EXPECT_TRUE(tapped == dialog || tapped->parent() == dialog) << tapped->path();
            EXPECT_EQ(tapped->getComponent<engine::Button>(), nullptr) << tapped->path();
        }
        const std::optional<glm::vec2> own = centre(c.own);
        ASSERT_TRUE(own);
        const engine::GameObject* tapped = desktop::pressedAt(items, *own);
        ASSERT_NE(tapped, nullptr);
        EXPECT_EQ(tapped->path(), c.own);
        session_.reset();
    }
}

// Every screen fits windows of any common shape, a phone's 20:9 and a tablet's 4:3 among them:
// each control and text shown lies inside the window. The screens were scaled to match width and
// height halfway, so at 2400 x 1080 the main menu's Exit button ran off the bottom and at 800 x 600
// the level screen's arrows off the sides.
TEST_F(GameStartTest, EveryScreenFitsWindowsOfEveryShape) {
    struct Screen {
        int scene;
        play::PlayMode mode;
    };
    const std::vector<glm::vec2> windows = {
        {1280, 720}, {800, 600}, {1024, 768}, {2400, 1080}, {1920, 1080}};
    for (const Screen& screen :
         {Screen{0, {}}, Screen{1, {}}, Screen{2, {}}, Screen{3, {}}, Screen{4, {}}, Screen{5, {}},
          Screen{7, {}}, Screen{gameplayScene, play::PlayMode::Campaign},
          Screen{gameplayScene, play::PlayMode::Football}}) {
        SCOPED_TRACE(screen.scene);
        play::Session& session = open();
        session.app().require<engine::SettingsStore>().setInt("Privacy", 2);
        if (screen.scene == gameplayScene) {
            desktop::DesktopOptions options;
            options.mode = screen.mode;
            play::chooseLikeTheMenus(options);
            session.app().scenes().load(gameplayScene);
            session.app().tick(1.0f / 60.0f);
        } else {
            session.loadScene(screen.scene);
        }
        for (const glm::vec2& window : windows) {
            SCOPED_TRACE(std::to_string(window.x) + " x " + std::to_string(window.y));
            for (const desktop::ScreenItem& item :
                 desktop::layoutScreen(session.app().scene(), window)) {
                if (item.kind != desktop::ScreenItem::Kind::Button &&
                    item.kind != desktop::ScreenItem::Kind::Text) {
                    continue;
                }
                EXPECT_TRUE(item.min.x >= -0.5f && item.min.y >= -0.5f &&
                            item.max.x <= window.x + 0.5f && item.max.y <= window.y + 0.5f)
                    << item.object->path() << " at " << item.min.x << ", " << item.min.y << " .. "
                    << item.max.x << ", " << item.max.y;
            }
        }
        session_.reset();
    }
}

// The menu screens show the banner ad across the top of the screen: nothing a player taps or
// reads lies under it, at any window shape. The titles, the coins, the video buttons and the
// more-games button sat in the banner's strip.
TEST_F(GameStartTest, NothingOnAMenuScreenLiesUnderTheBanner) {
    const std::vector<glm::vec2> windows = {{1280, 720}, {800, 600}, {2400, 1080}};
    for (const int scene : {0, 1, 2, 3, 4, 5, 7}) {
        SCOPED_TRACE(scene);
        play::Session& session = open();
        session.app().require<engine::SettingsStore>().setInt("Privacy", 2);
        session.loadScene(scene);
        engine::GameObject* more =
            session.app().scene().findIncludingInactive("ServerIconAD/moreGamesButton");
        ASSERT_NE(more, nullptr);
        more->setActive(true);
        for (const glm::vec2& window : windows) {
            SCOPED_TRACE(std::to_string(window.x) + " x " + std::to_string(window.y));
            const desktop::Strip banner = desktop::bannerStrip(window);
            for (const desktop::ScreenItem& item :
                 desktop::layoutScreen(session.app().scene(), window)) {
                if (item.kind != desktop::ScreenItem::Kind::Button &&
                    item.kind != desktop::ScreenItem::Kind::Text) {
                    continue;
                }
                EXPECT_GE(item.min.y, banner.max.y - 0.5f) << item.object->path();
            }
        }
        session_.reset();
    }
}

TEST_F(GameStartTest, ALockedCarOrAnOptionOutOfRangeIsRefused) {
    open();
    desktop::DesktopOptions options;
    options.car = 3;
    EXPECT_THROW(play::chooseLikeTheMenus(options), engine::Error);
    options.car = 9;
    EXPECT_THROW(play::chooseLikeTheMenus(options), engine::Error);
    for (auto broken : {+[](desktop::DesktopOptions& o) { o.level = 16; },
                        +[](desktop::DesktopOptions& o) { o.difficulty = 0; },
                        +[](desktop::DesktopOptions& o) { o.frameStep = 0.0f; },
                        +[](desktop::DesktopOptions& o) { o.frames = -1; },
                        +[](desktop::DesktopOptions& o) { o.width = 0; }}) {
        desktop::DesktopOptions bad;
        broken(bad);
        EXPECT_THROW(desktop::checkOptions(bad), engine::Error);
    }
    EXPECT_NO_THROW(desktop::checkOptions(desktop::DesktopOptions{}));
}

}  // namespace
}  // namespace desktop_test
