/*
 * Builds a complete gameplay scene in code and opens it for a test. openGameplay first writes the
 * chosen options into GameManager and the settings store, then registers and loads the scene,
 * whose builder creates the gameControler and hands it to helpers that fill its fields with
 * objects, labels, templates and materials. Levels are built before enemy sets, because the enemy
 * cars become children of the level objects. The accessors at the end read the live controller
 * back, so they need a scene that is already open.
 */
#include "tests/support/gameplay_fixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/VehicleController.h"
#include "game/play/fadingProcess.h"
#include "game/presentation/handleHighlighter.h"
#include "game/state/GameManager.h"
#include "game/state/gameConstants.h"

using namespace game;

namespace testing_support {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Scene;

// Of the 19 enemy sets, indexes 0 to 14 are campaign levels 1 to 15; the other four are one free
// mode set and three football arenas. Changing either number means changing levelObjectForSet and
// the arena loop in buildLevels as well.
constexpr int campaignLevels = 15;
constexpr int setCount = 19;

GameObject& object(Scene& scene, const std::string& name, GameObject* parent = nullptr,
                   bool active = true) {
    GameObject& made = scene.createObject(name, parent);
    made.setActive(active);
    return made;
}

Ref<engine::Text> label(Scene& scene, const std::string& name, GameObject& parent) {
    return object(scene, name, &parent).addComponent<engine::Text>();
}

Ref<engine::AudioSource> sound(Scene& scene, const std::string& name) {
    return object(scene, name).addComponent<engine::AudioSource>();
}

std::shared_ptr<engine::Material> material(const std::string& name) {
    auto made = std::make_shared<engine::Material>();
    made->setName(name);
    return made;
}

// Turns the mode and the 1-based level into an index into levelEnemies: campaign level 1 gives 0
// and level 15 gives 14. Football and None give -1, which equals no set index, so buildEnemySets
// then uses enemiesPerOtherSet throughout.
int playedSet(const GameplayOptions& options) {
    switch (options.mode) {
        case PlayMode::Campaign:
            // A stored level below 1 (a damaged store) has no set of its own.
            return options.level >= 1 ? options.level - 1 : -1;
        case PlayMode::Free:
            return gameControler::freeModeSet;
        default:
            return -1;
    }
}

// Plain pointers to objects made in the scene, needed only while it is being built. The vectors
// count from 0 and the object names from 1: level3 is campaign[2].
struct Levels {
    std::vector<GameObject*> campaign;
    std::vector<GameObject*> free;
    std::vector<GameObject*> football;
};

Levels buildLevels(Scene& scene, gameControler& controller) {
    Levels levels;
    GameObject& campaignParent = object(scene, "Levels");
    GameObject& freeParent = object(scene, "FreeLevels");
    GameObject& footballParent = object(scene, "FootballLevels");
    for (int level = 1; level <= campaignLevels; ++level) {
        levels.campaign.push_back(
            &object(scene, "level" + std::to_string(level), &campaignParent, false));
    }
    levels.free.push_back(&object(scene, "freeLevel1", &freeParent, false));
    for (int arena = 1; arena <= 3; ++arena) {
        levels.football.push_back(
            &object(scene, "arena" + std::to_string(arena), &footballParent, false));
    }
    controller.LevelsParent = campaignParent;
    controller.freeModeParent = freeParent;
    controller.rocketLeagueParent = footballParent;
    return levels;
}

// Expects a set from 0 to setCount - 1 and does no range check. Whatever is neither campaign nor
// free mode is taken as football and counted from firstFootballSet, so the first football set
// gives arena1.
GameObject& levelObjectForSet(const Levels& levels, int set) {
    if (set < campaignLevels) {
        return *levels.campaign[static_cast<size_t>(set)];
    }
    if (set == gameControler::freeModeSet) {
        return *levels.free[0];
    }
    return *levels.football[static_cast<size_t>(set - gameControler::firstFootballSet)];
}

void buildEnemySets(Scene& scene, gameControler& controller, const Levels& levels,
                    const GameplayOptions& options) {
    // Sized before the loop, since entry is a reference into this vector and growing it later
    // could leave that reference dangling.
    controller.levelEnemies.resize(setCount);
    for (int set = 0; set < setCount; ++set) {
        LevelEnemies& entry = controller.levelEnemies[static_cast<size_t>(set)];
        entry.levelSpeed = 60.0f;
        entry.slowSpeed = 20.0f;
        entry.playerDamageByBarrier = 5.0f;
        entry.enemyDamageByBarrier = 10.0f;
        const int count =
            set == playedSet(options) ? options.enemiesInPlayedSet : options.enemiesPerOtherSet;
        GameObject& level = levelObjectForSet(levels, set);
        for (int index = 0; index < count; ++index) {
            GameObject& car =
                makeCar(scene, "enemy" + std::to_string(set) + "_" + std::to_string(index), "Enemy",
                        &level);
            // Cars of a set stand 10 apart in x: -20, -10, 0 and so on. Neighbouring sets are only
            // 1 apart in z while a car box is 4 long, so cars of two level objects active together
            // would overlap.
            car.transform().setPosition(
                {-20.0f + 10.0f * static_cast<float>(index), 0.6f, 30.0f + set});
            car.getComponent<engine::VehicleController>()->maxSpeed = entry.levelSpeed;
            entry.eachLevelEnemies.push_back(car);
        }
    }
}

// playerCars, shirtMesh, carDamages and carArrows run in parallel: position i in each belongs to
// car i, so a pass must push to all four. The driver and arrow are added after makeCar returns,
// which keeps "body" as the first child.
void buildPlayerCars(Scene& scene, gameControler& controller) {
    GameObject& cars = object(scene, "PlayerCars");
    for (int index = 0; index < 6; ++index) {
        GameObject& car = makeCar(scene, "playerCar" + std::to_string(index), "Player", &cars);
        car.setActive(false);
        GameObject& driver = object(scene, "driver", &car);
        controller.carcontroler.shirtMesh.push_back(driver.addComponent<engine::Renderer>());
        controller.carcontroler.playerCars.push_back(car);
        controller.carcontroler.carDamages.push_back(2.0f);
        controller.carcontroler.carArrows.push_back(
            object(scene, "arrow" + std::to_string(index), &car, false));
    }
    for (int shirt = 0; shirt < 5; ++shirt) {
        controller.carcontroler.shirtsMat.push_back(material("shirt" + std::to_string(shirt)));
    }
    GameObject& poses = object(scene, "EnemyPoses");
    for (int index = 0; index < 20; ++index) {
        GameObject& pose = object(scene, "pose" + std::to_string(index), &poses);
        pose.transform().setPosition({5.0f * static_cast<float>(index) - 50.0f, 0.6f, 60.0f});
        controller.carcontroler.EnemyPoses.push_back(pose);
    }
    GameObject& aiPoses = object(scene, "AICarPoses");
    for (int index = 0; index < 3; ++index) {
        GameObject& pose = object(scene, "aiPose" + std::to_string(index), &aiPoses);
        pose.transform().setPosition({-10.0f + 10.0f * static_cast<float>(index), 0.6f, 20.0f});
        pose.transform().setEulerAngles({0, 180, 0});
        controller.AICarPoses.push_back(pose);
    }
}

// The vectors are filled in index order, and popup() and canvasShown() rely on that: popup3 is
// popUps[3]. Popups and highlights start inactive, while the canvases and unlockPopup start
// active.
void buildInterface(Scene& scene, gameControler& controller) {
    GameObject& ui = object(scene, "UI");
    for (int index = 0; index < 8; ++index) {
        controller.popUps.push_back(object(scene, "popup" + std::to_string(index), &ui, false));
    }
    for (int index = 0; index < 4; ++index) {
        controller.gameCanvas.push_back(
            object(scene, "canvas" + std::to_string(index), &ui).addComponent<engine::Canvas>());
    }
    GameObject& story = object(scene, "Story", &ui, false);
    controller.Story = story;
    controller.gameCountText = label(scene, "gameCountText", story);
    controller.targetText = label(scene, "targetText", ui);
    controller.storyText = label(scene, "storyText", ui);
    controller.playerGoalsText = label(scene, "playerGoalsText", ui);
    controller.AIGoalsText = label(scene, "AIGoalsText", ui);
    controller.timetxt = label(scene, "timetxt", ui);
    controller.rewardText = {label(scene, "reward0", ui), label(scene, "reward1", ui)};
    controller.slipImage = object(scene, "slipImage", &ui, false).addComponent<engine::Image>();
    controller.slowImage = object(scene, "slowImage", &ui, false).addComponent<engine::Image>();
    for (int index = 0; index < 3; ++index) {
        controller.highLighters.push_back(
            object(scene, "highlight" + std::to_string(index), &ui, false));
    }
    controller.unlockPopups.push_back(object(scene, "unlockPopup", &ui));
    GameObject& fade = object(scene, "fade", &ui);
    fade.addComponent<engine::Image>();
    auto& fading = fade.addComponent<fadingProcess>();
    fading.setEnabled(false);
    controller.fadingScript = fading;
    controller.swipeUpTutorial = object(scene, "swipeUpTutorial", &ui, false);
    controller.warningMsg = object(scene, "warningMsg", &ui, false);
}

void buildTrack(Scene& scene, gameControler& controller) {
    GameObject& ground = object(scene, "Ground");
    ground.setTag("Ground");
    // A box 1 high centred at y = -0.5 has its top at y = 0. A car box, also 1 high and placed at
    // y = 0.6, therefore starts 0.1 above the ground instead of inside it.
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<engine::BoxCollider>().size = {400.0f, 1.0f, 400.0f};
    for (const char* name : {"ground", "ice", "mud", "ground2", "ground4"}) {
        controller.groundMats.push_back(material(name));
    }
    GameObject& meshes = object(scene, "GroundMeshes");
    // The bound is inclusive, so there is one mesh for each set up to and including free mode; the
    // football sets get none.
    for (int index = 0; index <= gameControler::freeModeSet; ++index) {
        controller.groundMeshes.push_back(
            object(scene, "groundMesh" + std::to_string(index), &meshes)
                .addComponent<engine::Renderer>());
    }
    GameObject& powerPoses = object(scene, "PowerPoses");
    for (int level = 1; level <= campaignLevels; ++level) {
        GameObject& spots = object(scene, "powers" + std::to_string(level), &powerPoses);
        for (int spot = 0; spot < 3; ++spot) {
            object(scene, "spot" + std::to_string(spot), &spots)
                .transform()
                .setPosition({3.0f * spot, 0.5f, 5.0f});
        }
        controller.powerPoses.push_back(spots);
    }
}

void buildTemplates(gameControler& controller, const GameplayOptions& options) {
    // Repeats the layout of makeCar because a template is handed a root that already exists, while
    // makeCar creates its own. A change to the car's parts has to be made in both; the top speed
    // is 60 here against 80 there.
    controller.Enemies.push_back(
        std::make_shared<engine::ObjectTemplate>("waveCar", [](GameObject& root) {
            root.setTag("Enemy");
            root.scene().createObject("body", &root);
            root.addComponent<engine::Rigidbody>().mass = 1000.0f;
            root.addComponent<engine::BoxCollider>().size = {2.0f, 1.0f, 4.0f};
            root.addComponent<engine::VehicleController>().maxSpeed = 60.0f;
        }));
    // With withPowers false, Powers stays empty, which lets a test run the controller with no
    // pickup to spawn.
    if (options.withPowers) {
        controller.Powers.push_back(std::make_shared<engine::ObjectTemplate>(
            "pickup", [](GameObject& root) { root.setTag("Untagged"); }));
    }
    controller.deathParticle =
        std::make_shared<engine::ObjectTemplate>("deathParticle", [](GameObject&) {});
    controller.goalParticles =
        std::make_shared<engine::ObjectTemplate>("goalParticles", [](GameObject&) {});
    controller.damage2 = std::make_shared<engine::ObjectTemplate>("damage2", [](GameObject&) {});
}

void buildFootball(Scene& scene, gameControler& controller) {
    GameObject& ball = object(scene, "ball", nullptr, false);
    ball.setTag("Ball");
    ball.addComponent<engine::Rigidbody>().mass = 30.0f;
    ball.addComponent<engine::SphereCollider>().radius = 1.0f;
    controller.ball = ball;
    GameObject& direction = object(scene, "AIDirection");
    controller.AIDirection = direction;
}

// At most one of the three mode flags becomes true, and PlayMode::None clears all three. Values go
// in as given, without range checks, so a test can store a damaged level such as 0.
void storeChoices(const GameplayOptions& options) {
    GameManager& state = GameManager::Instance();
    state.carrierMode = options.mode == PlayMode::Campaign;
    state.freeMode = options.mode == PlayMode::Free;
    state.rocketLeagueMode = options.mode == PlayMode::Football;
    state.CarNumber = options.carNumber;
    engine::SettingsStore& store = gameConstants::store();
    store.setInt(gameConstants::currentLevel, options.level);
    // Filled in only when it reads 0, so a value that a test stored beforehand survives; the other
    // keys are overwritten on each call.
    if (store.getInt(gameConstants::Level) == 0) {
        store.setInt(gameConstants::Level, 1);
    }
    store.setInt(gameConstants::freeModeCurrentLevel, 1);
    store.setInt(gameConstants::rocketModeCurrentLevel, options.difficulty);
}

}  // namespace

engine::GameObject& makeCar(engine::Scene& scene, const std::string& name, const std::string& tag,
                            engine::GameObject* parent) {
    GameObject& car = scene.createObject(name, parent);
    car.setTag(tag);
    scene.createObject("body", &car);
    car.addComponent<engine::Rigidbody>().mass = 1000.0f;
    car.addComponent<engine::BoxCollider>().size = {2.0f, 1.0f, 4.0f};
    car.addComponent<engine::VehicleController>().maxSpeed = 80.0f;
    return car;
}

void buildGameplayScene(engine::Scene& scene, const GameplayOptions& options) {
    GameObject& controllerObject = scene.createObject("GameControler");
    auto& controller = controllerObject.addComponent<gameControler>();
    controller.totalPowerTime = options.totalPowerTime;
    controller.levelTargets = options.levelTargets;
    controller.levelTime = options.levelTime;
    controller.EnemyDamagesRate = std::vector<float>(campaignLevels, 1.0f);
    // No controller field is given these two sounds, nor playerPos and ballPos below, so they have
    // to be found by name; renaming them here would break such a lookup.
    sound(scene, "bgSound");
    sound(scene, "btnSound");
    controller.goalSound = sound(scene, "goalSound");
    controller.buzzerSound = sound(scene, "buzzerSound");
    controller.powerUpSound = sound(scene, "powerUpSound");
    object(scene, "playerPos").transform().setPosition({0, 0.6f, 0});
    object(scene, "ballPos").transform().setPosition({0, 0, 10});
    controller.playerCam = object(scene, "playerCam", nullptr, false);
    controller.levelAnimations.push_back(object(scene, "waveCutScene", nullptr, false));
    controller.gamePlayer = object(scene, "gamePlayer", nullptr, false);
    buildTrack(scene, controller);
    const Levels levels = buildLevels(scene, controller);
    buildEnemySets(scene, controller, levels, options);
    buildPlayerCars(scene, controller);
    buildInterface(scene, controller);
    buildTemplates(controller, options);
    buildFootball(scene, controller);
}

gameControler& GameplayTest::openGameplay(const GameplayOptions& chosen) {
    // Copied into the fixture because the scene builder below reads options at each load, when
    // chosen may be gone. A test that edits options and loads scene 6 again gets a scene built
    // from the edited values, but the stored choices stay as they were, since storeChoices does
    // not run again.
    options = chosen;
    storeChoices(options);
    app.scenes().add(0, "menu", [](engine::Scene&) {});
    app.scenes().add(6, "gameplay",
                     [this](engine::Scene& scene) { buildGameplayScene(scene, options); });
    app.scenes().load(6);
    return controller();
}

gameControler& GameplayTest::startGameplay(const GameplayOptions& chosen) {
    openGameplay(chosen);
    frames(1);
    return controller();
}

// Both indexes go through at(), which throws std::out_of_range for a set or car that was not
// built, so a wrong index fails the test instead of reading past the vector.
engine::GameObject& GameplayTest::enemy(int set, int index) {
    return *controller()
                .levelEnemies.at(static_cast<size_t>(set))
                .eachLevelEnemies.at(static_cast<size_t>(index));
}

engine::GameObject& GameplayTest::playerCar() {
    return *controller().playerCar();
}

engine::GameObject& GameplayTest::popup(int index) {
    return *controller().popUps.at(static_cast<size_t>(index));
}

bool GameplayTest::canvasShown(int index) {
    return controller().gameCanvas.at(static_cast<size_t>(index))->enabled();
}

}  // namespace testing_support
