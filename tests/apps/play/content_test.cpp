#include <algorithm>
#include <cctype>
#include <tuple>

#include <gmock/gmock.h>

#include "apps/play/content_build.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/sdk/platform.h"
#include "engine/sdk/simulated_analytics.h"
#include "engine/store/settings_store.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/VehicleController.h"
#include "game/combat/carHealth.h"
#include "game/combat/combat_shared.h"
#include "game/level/level_slots.h"
#include "game/play/gameControler.h"
#include "tests/apps/play/play_fixture.h"

using namespace game;

namespace play_test {
namespace {

// Each screen of the build is read, checked and built at its first load and run for a few frames,
// and the gameplay scene in every mode and level the menus can store.
TEST_F(PlayTest, EveryScreenAndEveryLevelLoadsAndStarts) {
    open();
    const auto build = play::readBuildList(CARCOMBAT_CONTENT_DIR);
    // The screens 0..7 reach each other by index +- 1; mission levels follow apart.
    ASSERT_GE(build.size(), 8u);
    for (const play::BuildEntry& entry : build) {
        SCOPED_TRACE(entry.file.string());
        if (entry.index < 8) {
            EXPECT_EQ(entry.index, static_cast<int>(&entry - build.data()));
        }
        session->loadScene(entry.index);
        session->frames(2);
        EXPECT_EQ(session->app().scene().buildIndex(), entry.index);
    }
    std::vector<std::string> plays;
    for (int level = 1; level <= 15; ++level) {
        plays.push_back("set-state carrierMode true\nset-key currentLevel int " +
                        std::to_string(level));
    }
    plays.push_back(
        "set-state carrierMode false\nset-state freeMode true\n"
        "set-key freeModeCurrentLevel int 1");
    for (int difficulty = 1; difficulty <= 3; ++difficulty) {
        plays.push_back(
            "set-state freeMode false\nset-state rocketLeagueMode true\n"
            "set-key rocketModeCurrentLevel int " +
            std::to_string(difficulty));
    }
    for (const std::string& choice : plays) {
        SCOPED_TRACE(choice);
        run("set-state CarNumber 0\n" + choice + "\nscene 6\nframes 2");
        gameControler* level = gameControler::Instance();
        ASSERT_NE(level, nullptr);
        EXPECT_FALSE(level->gameOver);
        EXPECT_TRUE(session->app().scene().find("PlayerCars/car0") != nullptr);
    }
}

TEST_F(PlayTest, HarderLevelsBringMoreAndFasterEnemies) {
    open();
    run("set-state carrierMode true\nset-state CarNumber 0\nset-key currentLevel int 1\nscene 6");
    const gameControler& level = *gameControler::Instance();
    ASSERT_EQ(level.levelEnemies.size(), 19u);
    const LevelEnemies& first = level.levelEnemies[0];
    const LevelEnemies& last = level.levelEnemies[14];
    EXPECT_LT(first.eachLevelEnemies.size(), last.eachLevelEnemies.size());
    EXPECT_LT(first.levelSpeed, last.levelSpeed);
    EXPECT_LT(first.playerDamageByBarrier, last.playerDamageByBarrier);
    EXPECT_LT(level.EnemyDamagesRate.front(), level.EnemyDamagesRate.back());
    EXPECT_LE(level.levelTargets.front(), level.levelTargets.back());
    EXPECT_LT(level.levelTime[0], level.levelTime[2]);
    for (size_t index = 0; index + 1 < 15; ++index) {
        EXPECT_LE(level.levelEnemies[index].levelSpeed, level.levelEnemies[index + 1].levelSpeed);
    }
}

// Waves bring cars up to the level's target; the win comes at the size of the set. Both must be
// the same number, or the HUD shows a target the level never asks for.
TEST_F(PlayTest, EveryLevelTargetIsTheSizeOfItsEnemySet) {
    open();
    run("set-state carrierMode true\nset-state CarNumber 0\nset-key currentLevel int 1\nscene 6");
    const gameControler& level = *gameControler::Instance();
    ASSERT_EQ(level.levelTargets.size(), 15u);
    for (size_t index = 0; index < 15; ++index) {
        EXPECT_EQ(static_cast<size_t>(level.levelTargets[index]),
                  level.levelEnemies[index].eachLevelEnemies.size())
            << "level " << index + 1;
        EXPECT_GE(level.carcontroler.EnemyPoses.size(),
                  static_cast<size_t>(level.levelTargets[index]));
    }
}

// The damage flash of the real content fades and removes itself; before, six barrier hits left
// the screen almost entirely red.
TEST_F(PlayTest, DamageIndicatorRemovesItself) {
    open();
    run("set-state carrierMode true\nset-state CarNumber 0\nset-key currentLevel int 3\nscene 6");
    gameControler& level = *gameControler::Instance();
    engine::GameObject& canvas = level.gameCanvas[0]->gameObject();
    const size_t before = canvas.childCount();
    for (int hit = 0; hit < 6; ++hit) {
        showDamageIndicator(level);
    }
    EXPECT_EQ(canvas.childCount(), before + 6);
    session->seconds(1.0);
    EXPECT_EQ(canvas.childCount(), before);
}

// The real arenas hold a hard shot: before, a ball at 97 m/s passed the 1-unit north wall and
// fell forever while the match played on without it.
TEST_F(PlayTest, FootballArenasHoldAHardShot) {
    open();
    for (int difficulty = 1; difficulty <= 3; ++difficulty) {
        SCOPED_TRACE(difficulty);
        run("set-state carrierMode false\nset-state rocketLeagueMode true\nset-state CarNumber 0\n"
            "set-key rocketModeCurrentLevel int " +
            std::to_string(difficulty) + "\nscene 6");
        engine::GameObject& ball = *gameControler::Instance()->ball;
        auto& body = *ball.getComponent<engine::Rigidbody>();
        for (const glm::vec3& shot : {glm::vec3(0, 5, 97), glm::vec3(97, 8, 0), glm::vec3(0, 97, 0),
                                      glm::vec3(-60, 30, -70)}) {
            body.place({20.0f, 2.0f, 40.0f}, glm::quat(1, 0, 0, 0));
            body.setVelocity(shot);
            session->seconds(1.5);
            const glm::vec3 at = ball.transform().position();
            EXPECT_LT(std::max(std::abs(at.x), std::abs(at.z)), 70.0f) << at.x << " " << at.z;
            EXPECT_GT(at.y, -1.0f);
            EXPECT_LT(at.y, 14.0f);
        }
    }
    EXPECT_FALSE(session->app().log().contains("out of play"));
}

// With real physics an enemy car's root collider and its four part volumes (all tagged "Enemy")
// enter the fire: it is one pass and costs the level's amount once (before, five times).
TEST_F(PlayTest, DrivingThroughFireCostsTheAmountOnce) {
    open();
    run("set-state carrierMode true\nset-state CarNumber 0\nset-key currentLevel int 6\nscene 6");
    gameControler& level = *gameControler::Instance();
    for (const auto& car : level.levelEnemies[5].eachLevelEnemies) {
        car->getComponent<engine::VehicleController>()->canControl = false;
    }
    engine::GameObject& fire = *session->app().scene().find("Levels/level6/hazards/fire1");
    engine::GameObject& car = *level.levelEnemies[5].eachLevelEnemies[0];
    auto& body = *car.getComponent<engine::Rigidbody>();
    const glm::vec3 at = fire.transform().position();
    session->seconds(1.0);
    body.place({at.x, 0.6f, at.z - 8.0f}, glm::quat(1, 0, 0, 0));
    body.setVelocity({0.0f, 0.0f, 12.0f});
    auto& health = *car.getComponent<carHealth>();
    const float before = health.currentHealth;
    session->seconds(1.5);
    ASSERT_GT(car.transform().position().z, at.z + 2.0f) << "the car drove through";
    EXPECT_FLOAT_EQ(before - health.currentHealth, level.levelEnemies[5].enemyDamageByBarrier);
}

// The tables' slots are named in game/level/level_slots.h and the generator orders the tables by
// those names: each slot holds the object of its name.
TEST_F(PlayTest, TableSlotsHoldTheObjectsTheyAreNamedFor) {
    open();
    run("set-state carrierMode true\nset-state CarNumber 0\nset-key currentLevel int 1\nscene 6");
    const gameControler& level = *gameControler::Instance();
    const std::pair<int, const char*> popups[] = {{popup::levelComplete, "levelComplete"},
                                                  {popup::timeOver, "timeOver"},
                                                  {popup::levelFailed, "levelFailed"},
                                                  {popup::pause, "pause"},
                                                  {popup::finalWin, "finalWin"},
                                                  {popup::rateUs, "rateUs"},
                                                  {popup::loading, "loading"},
                                                  {popup::steeringPanel, "steeringPanel"}};
    ASSERT_EQ(level.popUps.size(), std::size(popups));
    for (const auto& [slot, name] : popups) {
        EXPECT_EQ(level.popUps[static_cast<size_t>(slot)]->name(), name);
    }
    // Every popup that ends or halts play offers the way back to the menu (time over had none).
    for (const int slot : {popup::levelComplete, popup::timeOver, popup::levelFailed, popup::pause,
                           popup::finalWin}) {
        const engine::GameObject* menu =
            level.popUps[static_cast<size_t>(slot)]->findChild("menuButton");
        EXPECT_TRUE(menu != nullptr && menu->getComponent<engine::Button>() != nullptr)
            << level.popUps[static_cast<size_t>(slot)]->name();
    }
    const std::pair<int, const char*> canvases[] = {{canvas::controls, "controls"},
                                                    {canvas::hud, "hud"},
                                                    {canvas::popups, "popups"},
                                                    {canvas::steering, "steering"}};
    ASSERT_EQ(level.gameCanvas.size(), std::size(canvases));
    for (const auto& [slot, name] : canvases) {
        EXPECT_EQ(level.gameCanvas[static_cast<size_t>(slot)]->gameObject().name(), name);
    }
    EXPECT_EQ(level.groundMats.size(), 5u);
}

// What the level shows at its start: the briefing typed for the level and cleared from the
// screen soon after, the loading text ready, analytics started; football shows no enemy counter.
TEST_F(PlayTest, LevelsStartWithTheirBriefingLoadingTextAndAnalytics) {
    open();
    run("set-state carrierMode true\nset-state CarNumber 0\nset-key currentLevel int 3\nscene 6\n"
        "wait 3");
    gameControler& level = *gameControler::Instance();
    EXPECT_EQ(level.storyText->text, "Mind the barriers: they hurt you too");
    EXPECT_EQ(level.popUps[6]->findChild("title")->getComponent<engine::Text>()->text,
              "Please Wait ... ");
    EXPECT_TRUE(level.targetText->gameObject().activeInHierarchy());
    EXPECT_TRUE(session->app().require<engine::sdk::Platform>().simulatedAnalytics().initialized());
    // The briefing is read and gone: it stayed over the track for the whole level.
    EXPECT_TRUE(level.storyText->gameObject().activeInHierarchy());
    run("wait 3");
    EXPECT_FALSE(level.storyText->gameObject().activeInHierarchy());
    run("set-state carrierMode false\nset-state rocketLeagueMode true\n"
        "set-key rocketModeCurrentLevel int 1\nscene 6");
    EXPECT_FALSE(gameControler::Instance()->targetText->gameObject().activeInHierarchy());
}

// A level's briefing warns only of hazards the level has: levels 2 and 7 warned of spikes, which
// come from level 9 on, and level 3 of fire, which comes from level 6 on.
TEST_F(PlayTest, EachBriefingWarnsOnlyOfHazardsItsLevelHas) {
    struct Hazard {
        std::string word;
        std::string object;
    };
    const std::vector<Hazard> hazards = {
        {"spike", "spikes1"}, {"fire", "fire1"}, {"barrier", "barrier1"}};
    open();
    for (int number = 1; number <= 15; ++number) {
        SCOPED_TRACE(number);
        run("set-state carrierMode true\nset-state CarNumber 0\nset-key currentLevel int " +
            std::to_string(number) + "\nscene 6\nwait 3");
        std::string said = gameControler::Instance()->storyText->text;
        std::transform(said.begin(), said.end(), said.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        ASSERT_FALSE(said.empty());
        for (const Hazard& hazard : hazards) {
            if (said.find(hazard.word) != std::string::npos) {
                const std::string path =
                    "Levels/level" + std::to_string(number) + "/hazards/" + hazard.object;
                EXPECT_NE(session->app().scene().find(path), nullptr) << said;
            }
        }
    }
}

// What the garage tells a buyer about each vehicle is what the vehicle drives like: its top
// speed, and stars that rise with the damage it rams with (they promised armour, which no
// vehicle has more of than another).
TEST_F(PlayTest, GarageDetailsDescribeTheVehiclesAsTheyDrive) {
    open();
    run("scene 2");
    std::vector<std::string> speeds;
    std::vector<std::string> stars;
    for (int car = 0; car < 4; ++car) {
        const std::string panel = "Canvas/carDetails/details" + std::to_string(car) + "/";
        const auto textAt = [&](const std::string& name) {
            const engine::GameObject* label =
                session->app().scene().findIncludingInactive(panel + name);
            return label != nullptr ? label->getComponent<engine::Text>()->text : "no " + name;
        };
        speeds.push_back(textAt("speed"));
        stars.push_back(textAt("power"));
    }
    run("set-state carrierMode true\nset-state CarNumber 0\nset-key currentLevel int 1\nscene 6");
    const gameControler& level = *gameControler::Instance();
    for (size_t car = 0; car < speeds.size(); ++car) {
        SCOPED_TRACE(car);
        const auto* vehicle =
            level.carcontroler.playerCars[car]->getComponent<engine::VehicleController>();
        EXPECT_EQ(speeds[car],
                  "Top speed " + std::to_string(static_cast<int>(vehicle->maxSpeed)) + " km/h");
        EXPECT_EQ(level.carcontroler.playerCars[car]->getComponent<carHealth>()->maxHealth,
                  level.carcontroler.playerCars[0]->getComponent<carHealth>()->maxHealth);
        if (car > 0) {
            EXPECT_GT(level.carcontroler.carDamages[car], level.carcontroler.carDamages[car - 1]);
            EXPECT_GT(stars[car].size(), stars[car - 1].size());
        }
    }
}

// Each vehicle wears a paint of its own, the same in the garage and on the track, and none the
// enemies' red: all wore one blue, so stepping through the garage showed the same picture
// each time and a bought vehicle looked like the first.
TEST_F(PlayTest, EachVehicleWearsItsOwnPaintInTheGarageAndOnTheTrack) {
    const auto paint = [this](const std::string& path) {
        const engine::GameObject* body = session->app().scene().findIncludingInactive(path);
        EXPECT_NE(body, nullptr) << path;
        const auto* renderer = body ? body->getComponent<engine::Renderer>() : nullptr;
        EXPECT_TRUE(renderer != nullptr && !renderer->materials.empty()) << path;
        const engine::Color c = renderer && !renderer->materials.empty()
                                    ? renderer->materials[0]->color
                                    : engine::Color{};
        return glm::vec3(c.r, c.g, c.b);
    };
    constexpr int garageVehicles = 4;
    open();
    run("scene 2");
    std::vector<glm::vec3> garage;
    for (int i = 0; i < garageVehicles; ++i) {
        garage.push_back(paint("Vehicles/vehicle" + std::to_string(i) + "/body"));
    }
    run("set-state carrierMode true\nset-state CarNumber 0\nset-key currentLevel int 1\nscene 6");
    const glm::vec3 enemy = paint("Levels/level1/enemies/enemy1/body");
    for (int i = 0; i < garageVehicles; ++i) {
        SCOPED_TRACE(i);
        const glm::vec3 track = paint("PlayerCars/car" + std::to_string(i) + "/body");
        EXPECT_LT(glm::distance(track, garage[static_cast<size_t>(i)]), 1e-4f);
        EXPECT_GT(glm::distance(track, enemy), 0.4f);
        for (int j = 0; j < i; ++j) {
            EXPECT_GT(glm::distance(garage[static_cast<size_t>(i)], garage[static_cast<size_t>(j)]),
                      0.4f)
                << "vehicles " << j << " and " << i;
        }
    }
}

// The rate buttons of the main menu and of the rating popup open the game's store page. The
// content's link began "market://", which no link opener here accepts: rating did nothing.
TEST_F(PlayTest, TheRateButtonsOpenTheGamesStorePage) {
    open();
    const std::string page = "https://play.google.com/store/apps/details?id=com.carcombat.game";
    auto* links = session->app().require<engine::sdk::Platform>().recordedLinks();
    ASSERT_NE(links, nullptr);
    session->app().require<engine::SettingsStore>().setInt("Privacy", 2);
    for (const auto& [scene, popup, button] :
         {std::tuple{0, "", "Canvas/playBox/rateButton"},
          std::tuple{6, "UI/popups/rateUs", "UI/popups/rateUs/rateButton"}}) {
        SCOPED_TRACE(button);
        session->loadScene(scene);
        engine::Scene& shown = session->app().scene();
        if (*popup != '\0') {
            engine::GameObject* dialog = shown.findIncludingInactive(popup);
            ASSERT_NE(dialog, nullptr);
            dialog->setActive(true);
        }
        engine::GameObject* object = shown.find(button);
        ASSERT_NE(object, nullptr);
        const size_t before = links->opened().size();
        ASSERT_TRUE(object->getComponent<engine::Button>()->click());
        session->app().tick(1.0f / 60.0f);
        ASSERT_EQ(links->opened().size(), before + 1);
        EXPECT_EQ(links->opened().back(), page);
    }
}

// Controls a player taps and the panels shown beside them keep apart on screen; before, the
// garage's details panel covered half of the "<" arrow, and the continue button the Red shirt's
// buy button.
TEST_F(PlayTest, MenuControlsAndPanelsShownTogetherDoNotOverlap) {
    struct Case {
        int scene;
        const char* first;
        const char* second;
    };
    const auto overlap = [](const engine::UiRect& a, const engine::UiRect& b) {
        return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y &&
               b.min.y < a.max().y;
    };
    open();
    for (const Case& c : {Case{2, "Canvas/carDetails", "Canvas/rightBtn"},
                          Case{2, "Canvas/carDetails", "Canvas/leftBtn"},
                          Case{2, "Canvas/carDetails", "Canvas/prices/vehicle1/priceTag"},
                          Case{2, "Canvas/videoButton", "Canvas/leftBtn"},
                          // The Red shirt's buy button sat under the continue button.
                          Case{1, "Canvas/colours/colour4/priceTag", "Canvas/continueButton"},
                          Case{1, "Canvas/colours/colour0/priceTag", "Canvas/backButton"}}) {
        SCOPED_TRACE(std::string(c.first) + " / " + c.second);
        if (session->app().scene().buildIndex() != c.scene) {
            session->loadScene(c.scene);
        }
        const engine::Scene& scene = session->app().scene();
        const engine::GameObject* first = scene.findIncludingInactive(c.first);
        const engine::GameObject* second = scene.findIncludingInactive(c.second);
        ASSERT_TRUE(first != nullptr && second != nullptr);
        EXPECT_FALSE(overlap(engine::RectTransform::canvasRect(*first),
                             engine::RectTransform::canvasRect(*second)));
    }
}

}  // namespace
}  // namespace play_test
