#include "game/play/gameControler.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/audio/AudioSystem.h"
#include "engine/core/instance_slot.h"
#include "engine/device/DisplaySettings.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/vehicle_settings.h"
#include "game/play/car_parking.h"
#include "game/play/fadingProcess.h"
#include "game/play/level_slots.h"
#include "game/play/level_tables.h"
#include "game/presentation/handleHighlighter.h"
#include "game/services/AdService.h"
#include "game/services/leaderBoardHandler.h"
#include "game/state/GameManager.h"
#include "game/state/gameConstants.h"

namespace game {

namespace {

constexpr int campaignReward = 250;
constexpr int campaignLevelCount = gameControler::freeModeSet;
constexpr int normalPreset = 1;
constexpr int slipperyPreset = 3;

int stored(std::string_view key) {
    return gameConstants::store().getInt(key);
}

// A stored level number as a table index. Stored values come from outside: the lowest int must
// not wrap around (it reads as no entry, like any level below 1).
int storedIndex(std::string_view key) {
    const int value = stored(key);
    return value > std::numeric_limits<int>::min() ? value - 1 : -1;
}

void setActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* target = object.get()) {
        target->setActive(active);
    }
}

void setText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* target = label.get()) {
        target->text = text;
    }
}

void setBehaviourPreset(int index) {
    engine::App::current().service<engine::VehicleSettings>().behaviourPreset = index;
}

void setMaxSpeed(const LevelEnemies& set, float speed) {
    for (const auto& car : set.eachLevelEnemies) {
        if (car) {
            if (auto* controller = car->getComponent<engine::VehicleController>()) {
                controller->maxSpeed = speed;
            }
        }
    }
}

void showBar(const engine::Ref<engine::Image>& bar, bool shown) {
    if (engine::Image* image = bar.get()) {
        image->gameObject().setActive(shown);
    }
}

void fillBar(const engine::Ref<engine::Image>& bar, float amount) {
    if (engine::Image* image = bar.get()) {
        image->setFillAmount(amount);
    }
}

AdService* adService() {
    return AdService::instance();
}

// The ground material a campaign level has when no power is running.
int normalGroundMaterial(int level) {
    if (level == 2) {
        return groundMat::ground2;
    }
    if (level == 9 || level == 10 || (level >= 12 && level <= 15)) {
        return groundMat::ground4;
    }
    return groundMat::ground;
}

}  // namespace

void CarControler::describe(engine::TypeBuilder<CarControler>& type) {
    type.name("CarControler")
        .field("speedSlider", &CarControler::speedSlider)
        .field("playerCars", &CarControler::playerCars)
        .field("carDamages", &CarControler::carDamages)
        .field("EnemyPoses", &CarControler::EnemyPoses)
        .field("carArrows", &CarControler::carArrows)
        .field("shirtMesh", &CarControler::shirtMesh)
        .field("shirtsMat", &CarControler::shirtsMat);
}

void LevelEnemies::describe(engine::TypeBuilder<LevelEnemies>& type) {
    type.name("LevelEnemies")
        .field("eachLevelEnemies", &LevelEnemies::eachLevelEnemies)
        .field("levelSpeed", &LevelEnemies::levelSpeed)
        .field("slowSpeed", &LevelEnemies::slowSpeed)
        .field("playerDamageByBarrier", &LevelEnemies::playerDamageByBarrier)
        .field("enemyDamageByBarrier", &LevelEnemies::enemyDamageByBarrier);
}

void gameControler::describe(engine::TypeBuilder<gameControler>& type) {
    type.name("gameControler")
        .field("gameOver", &gameControler::gameOver)
        .field("gameWin", &gameControler::gameWin)
        .field("timeOver", &gameControler::timeOver)
        .field("gamePause", &gameControler::gamePause)
        .field("starttime", &gameControler::starttime)
        .field("stopReapeat", &gameControler::stopReapeat)
        .field("playAnim", &gameControler::playAnim)
        .field("IsControlerEnabled", &gameControler::IsControlerEnabled)
        .field("IsNextLevelLoaded", &gameControler::IsNextLevelLoaded)
        .field("once", &gameControler::once)
        .field("powerInUse", &gameControler::powerInUse)
        .field("totalPowerTime", &gameControler::totalPowerTime)
        .field("CurrentPowerTime", &gameControler::CurrentPowerTime)
        .field("Timer", &gameControler::Timer)
        .field("score", &gameControler::score)
        .field("LevelsParent", &gameControler::LevelsParent)
        .field("freeModeParent", &gameControler::freeModeParent)
        .field("rocketLeagueParent", &gameControler::rocketLeagueParent)
        .field("gamePlayer", &gameControler::gamePlayer)
        .field("Story", &gameControler::Story)
        .field("gameCountText", &gameControler::gameCountText)
        .field("targetText", &gameControler::targetText)
        .field("storyText", &gameControler::storyText)
        .field("playerCam", &gameControler::playerCam)
        .field("fadingScript", &gameControler::fadingScript)
        .field("ball", &gameControler::ball)
        .field("playerGoalsText", &gameControler::playerGoalsText)
        .field("AIGoalsText", &gameControler::AIGoalsText)
        .field("timetxt", &gameControler::timetxt)
        .field("goalSound", &gameControler::goalSound)
        .field("buzzerSound", &gameControler::buzzerSound)
        .field("powerUpSound", &gameControler::powerUpSound)
        .field("goalParticles", &gameControler::goalParticles)
        .field("deathParticle", &gameControler::deathParticle)
        .field("AIDirection", &gameControler::AIDirection)
        .field("slipImage", &gameControler::slipImage)
        .field("slowImage", &gameControler::slowImage)
        .field("swipeUpTutorial", &gameControler::swipeUpTutorial)
        .field("warningMsg", &gameControler::warningMsg)
        .field("damage2", &gameControler::damage2)
        .field("carcontroler", &gameControler::carcontroler)
        .field("levelEnemies", &gameControler::levelEnemies)
        .field("levelTargets", &gameControler::levelTargets)
        .field("Enemies", &gameControler::Enemies)
        .field("EnemyDamagesRate", &gameControler::EnemyDamagesRate)
        .field("levelTime", &gameControler::levelTime)
        .field("AICarPoses", &gameControler::AICarPoses)
        .field("carrierRaceObjects", &gameControler::carrierRaceObjects)
        .field("rocketRaceObjects", &gameControler::rocketRaceObjects)
        .field("levelAnimations", &gameControler::levelAnimations)
        .field("highLighters", &gameControler::highLighters)
        .field("popUps", &gameControler::popUps)
        .field("gameCanvas", &gameControler::gameCanvas)
        .field("rewardText", &gameControler::rewardText)
        .field("unlockPopups", &gameControler::unlockPopups)
        .field("Powers", &gameControler::Powers)
        .field("powerPoses", &gameControler::powerPoses)
        .field("groundMats", &gameControler::groundMats)
        .field("groundMeshes", &gameControler::groundMeshes)
        .field("levelFinalPoints", &gameControler::levelFinalPoints)
        .field("popupAnim", &gameControler::popupAnim)
        .field("healthBars", &gameControler::healthBars)
        .method("GameStory", &gameControler::GameStory)
        .method("resetCar", &gameControler::resetCar)
        .method("handleActivationOfAICars", &gameControler::handleActivationOfAICars)
        .method("hidegamestory", &gameControler::hidegamestory)
        .method("activeControlerPanel", &gameControler::activeControlerPanel)
        .method("changeControler", &gameControler::changeControler)
        .method("hideControls", &gameControler::hideControls)
        .method("showControls", &gameControler::showControls)
        .method("startGame", &gameControler::startGame)
        .method("ChangeBehaviour", &gameControler::ChangeBehaviour)
        .method("setGameOver", &gameControler::setGameOver)
        .method("gameOverFunc", &gameControler::gameOverFunc)
        .method("showResultAd", &gameControler::showResultAd)
        .method("gameWinFunc", &gameControler::gameWinFunc)
        .method("nextLevel", &gameControler::nextLevel)
        .method("pauseGame1", &gameControler::pauseGame1)
        .method("resumeGame", &gameControler::resumeGame)
        .method("restart", &gameControler::restart)
        .method("menuBtn", &gameControler::menuBtn)
        .method("rateUs", &gameControler::rateUs)
        .method("notRate", &gameControler::notRate)
        .method("timezero", &gameControler::timezero);
}

gameControler* gameControler::Instance() {
    return engine::currentInstance<gameControler>();
}

engine::GameObject* gameControler::playerCar() const {
    const int index = GameManager::Instance().CarNumber;
    return hasEntry(carcontroler.playerCars, index)
               ? carcontroler.playerCars[static_cast<size_t>(index)].get()
               : nullptr;
}

LevelEnemies* gameControler::currentEnemySet() {
    const GameManager& state = GameManager::Instance();
    if (state.carrierMode) {
        const int index = storedIndex(gameConstants::currentLevel);
        return hasEntry(levelEnemies, index) ? &levelEnemies[static_cast<size_t>(index)] : nullptr;
    }
    if (state.freeMode) {
        return hasEntry(levelEnemies, freeModeSet) ? &levelEnemies[freeModeSet] : nullptr;
    }
    return nullptr;
}

// ---- Level set-up ----

void gameControler::awake() {
    GameManager& state = GameManager::Instance();
    state.playerGoals = 0;
    state.enemyGoals = 0;
    state.gennextpower = false;
    state.nextAICarNumber = 2;
    CurrentPowerTime = totalPowerTime;
    state.enemyCounter = 0;
    state.checkPointHit = false;
    state.gameChances = 0;

    auto& display = app().require<engine::DisplaySettings>();
    display.setQualityLevel(5, true);
    engine::setCurrentInstance(this);
    display.targetFrameRate = 60;
    gameConstants::gameStarted() = true;

    score = 0;
    IsControlerEnabled = false;
    playAnim = false;
    time().timeScale = 1.0f;
    powerInUse = false;

    Init();
    setActive(playerCam, true);
    required(tableEntry(carcontroler.playerCars, state.CarNumber, "carcontroler.playerCars"),
             "the chosen player car")
        .setActive(true);

    if (state.carrierMode) {
        setActive(tableEntry(gameLevels, storedIndex(gameConstants::currentLevel), "gameLevels"),
                  true);
        checkLimitForAICars();
        startCoroutine(ActivePower());
        for (const auto& object : carrierRaceObjects) {
            setActive(object, true);
        }
    } else if (state.freeMode) {
        setActive(tableEntry(freeModeGameLevels, storedIndex(gameConstants::freeModeCurrentLevel),
                             "freeModeGameLevels"),
                  true);
        checkLimitForAICars();
        startCoroutine(ActivePower());
        for (const auto& object : carrierRaceObjects) {
            setActive(object, true);
        }
    } else if (state.rocketLeagueMode) {
        startFootball();
    }

    resetCar();
    setBehaviourPreset(normalPreset);
    changeShirt();
}

void gameControler::startFootball() {
    const int difficulty = storedIndex(gameConstants::rocketModeCurrentLevel);
    setActive(tableEntry(rocketLeagueGameLevels, difficulty, "rocketLeagueGameLevels"), true);
    setActive(ball, true);
    // Vehicle 4 is not switched on beside the chosen car: a second player car would stand on the
    // kick-off spot, and the chosen car would be put back into it after every goal.
    engine::GameObject* kickOff = scene().find("ballPos");
    if (kickOff == nullptr) {
        throw engine::Error("level build: the football scene has no active object \"ballPos\"");
    }
    placeObject(required(ball, "ball"), kickOff->transform().position() + glm::vec3(0, 2, 0),
                engine::quatFromEuler(kickOff->transform().eulerAngles()));
    for (const auto& object : rocketRaceObjects) {
        setActive(object, true);
    }
    Timer = tableEntry(levelTime, difficulty, "levelTime");
    setActive(tableEntry(carcontroler.carArrows, GameManager::Instance().CarNumber,
                         "carcontroler.carArrows"),
              true);
    // Every car, the player's too, waits for the countdown's "GO", as after a goal.
    handleActivationOfAICars(false);
}

void gameControler::Init() {
    const GameManager& state = GameManager::Instance();
    auto fill = [](std::vector<engine::Ref<engine::GameObject>>& list,
                   const engine::Ref<engine::GameObject>& parent) {
        if (parent) {
            for (engine::GameObject* child : parent->children()) {
                list.push_back(child);
            }
        }
    };
    if (state.carrierMode) {
        fill(gameLevels, LevelsParent);
    } else if (state.freeMode) {
        fill(freeModeGameLevels, freeModeParent);
    }
    if (state.rocketLeagueMode) {
        fill(rocketLeagueGameLevels, rocketLeagueParent);
    }
}

void gameControler::resetCar() {
    engine::GameObject* start = scene().find("playerPos");
    if (start == nullptr) {
        throw engine::Error("level build: the gameplay scene has no active object \"playerPos\"");
    }
    if (engine::GameObject* car = playerCar()) {
        placeObject(*car, start->transform().position(),
                    engine::quatFromEuler(start->transform().eulerAngles()));
    }
}

void gameControler::changeShirt() {
    const int colour = GameManager::Instance().shirtColor;
    for (const auto& mesh : carcontroler.shirtMesh) {
        required(mesh, "carcontroler.shirtMesh entry")
            .setMaterial(tableEntry(carcontroler.shirtsMat, colour, "carcontroler.shirtsMat"));
    }
}

void gameControler::checkLimitForAICars() {
    const GameManager& state = GameManager::Instance();
    LevelEnemies* set = nullptr;
    if (state.carrierMode) {
        set = &tableEntry(levelEnemies, storedIndex(gameConstants::currentLevel), "levelEnemies");
    } else if (state.freeMode) {
        set = &tableEntry(levelEnemies, freeModeSet, "levelEnemies");
    }
    if (set == nullptr || set->eachLevelEnemies.size() < 3) {
        return;
    }
    for (size_t index = 2; index < set->eachLevelEnemies.size(); ++index) {
        engine::GameObject& car = required(set->eachLevelEnemies[index], "levelEnemies car");
        parkCar(car);
        if (!state.carrierMode) {
            car.setActive(false);
        }
    }
}

bool gameControler::requestWave(int enemyCount) {
    // The same count can be reported by several wrecks: it brings one wave. A later count brings
    // its own, even while the cut-scene of the one before still runs.
    if (enemyCount == lastWaveCount_) {
        return false;
    }
    lastWaveCount_ = enemyCount;
    playAnim = true;
    GameStory();
    return true;
}

void gameControler::GameStory() {
    if (playAnim) {
        startCoroutine(playAnimation());
    } else if (!GameManager::Instance().rocketLeagueMode) {
        hidegamestory();
    } else {
        setActive(Story, true);
        setText(gameCountText, "3");
        startCoroutine(counting());
    }
}

engine::Task gameControler::counting() {
    co_await engine::wait(1.0f);
    setText(gameCountText, "2");
    co_await engine::wait(1.0f);
    setText(gameCountText, "1");
    co_await engine::wait(1.0f);
    setText(gameCountText, "GO");
    stopReapeat = false;
    hidegamestory();
    handleActivationOfAICars(true);
}

void gameControler::hidegamestory() {
    if (stopReapeat) {
        return;
    }
    starttime = true;
    stopReapeat = true;
    setActive(Story, false);
    showControls();
}

engine::Task gameControler::playAnimation() {
    setActive(tableEntry(levelAnimations, 0, "levelAnimations"), true);
    generateCars(GameManager::Instance().enemyCounter);
    co_await engine::wait(3.0f);
    if (fadingProcess* fade = fadingScript.get()) {
        fade->setEnabled(true);
    }
    co_await engine::wait(2.0f);
    setActive(levelAnimations[0], false);
    setActive(playerCam, true);
    playAnim = false;
    GameStory();
}

void gameControler::generateCars(int startingPoint) {
    const int target =
        tableEntry(levelTargets, storedIndex(gameConstants::currentLevel), "levelTargets");
    for (int offset = 0; offset < 3; ++offset) {
        const int index = startingPoint + offset;
        if (index >= target) {
            return;
        }
        if (Enemies.empty()) {
            throw engine::Error("level build: Enemies holds no enemy car template");
        }
        const auto& recipe =
            Enemies[static_cast<size_t>(random().range(0, static_cast<int>(Enemies.size())))];
        engine::GameObject& pose =
            required(tableEntry(carcontroler.EnemyPoses, index, "carcontroler.EnemyPoses"),
                     "an enemy spawn point");
        scene().instantiate(*recipe, pose.transform().position(), pose.transform().rotation());
    }
}

void gameControler::handleActivationOfAICars(bool activeState) {
    for (int set = firstFootballSet; set < firstFootballSet + 3; ++set) {
        const auto& cars = tableEntry(levelEnemies, set, "levelEnemies").eachLevelEnemies;
        for (size_t index = 0; index < cars.size(); ++index) {
            engine::GameObject& car = required(cars[index], "football AI car");
            setCarDrive(car, activeState);
            setCarKinematic(car, !activeState);
            stopCarBody(car);
            engine::GameObject& pose =
                required(tableEntry(AICarPoses, static_cast<int>(index), "AICarPoses"),
                         "an AI car start pose");
            placeObject(car, pose.transform().position(),
                        engine::quatFromEuler(pose.transform().eulerAngles()));
        }
    }
    if (engine::GameObject* car = playerCar()) {
        setCarDrive(*car, activeState);
        stopCarBody(*car);
        setCarKinematic(*car, !activeState);
    }
}

void gameControler::stopAICarAtEnd() {
    for (int set = firstFootballSet; set < firstFootballSet + 2; ++set) {
        for (const auto& car : tableEntry(levelEnemies, set, "levelEnemies").eachLevelEnemies) {
            parkCar(required(car, "football AI car"));
        }
    }
}

void gameControler::activeControlerPanel() {
    if (gameWin || gameOver || gamePause || IsControlerEnabled) {
        return;
    }
    IsControlerEnabled = true;
    hideControls();
    showPopup(popup::steeringPanel, true);
}

void gameControler::changeControler(int num) {
    if (num >= 1 && num <= 3) {
        // The steering type is the vehicle controller's, shared by every car of the run.
        app().service<engine::VehicleSettings>().mobileControl =
            static_cast<engine::MobileControl>(num);
    }
    GameManager::Instance().controlerNumber = num;
    for (const auto& highlight : highLighters) {
        setActive(highlight, false);
    }
    // Only the three steering types have a highlight; any other number highlights nothing.
    if (num >= 1 && num <= 3) {
        required(tableEntry(highLighters, num - 1, "highLighters"), "a highLighters entry")
            .setActive(true);
    }
    IsControlerEnabled = false;
    showPopup(popup::steeringPanel, false);
    showControls();
}

void gameControler::hideControls() {
    setControlsShown(false);
}

void gameControler::showControls() {
    setControlsShown(true);
}

void gameControler::setControlsShown(bool shown) {
    for (int index : {canvas::controls, canvas::steering}) {
        required(tableEntry(gameCanvas, index, "gameCanvas"), "a gameCanvas entry")
            .setEnabled(shown);
    }
}

void gameControler::startGame() {
    app().require<engine::AudioSystem>().setPaused(false);
}

void gameControler::start() {
    app().require<engine::DisplaySettings>().sleepTimeout = engine::DisplaySettings::neverSleep;
    starttime = false;
    hideControls();
    GameStory();
    if (stored(gameConstants::rateText) == 0) {
        gameConstants::store().setInt(gameConstants::rateText, 1);
    }
    if (gameConstants::playBgSound()) {
        engine::GameObject* music = scene().find("bgSound");
        engine::AudioSource* source =
            music != nullptr ? music->getComponent<engine::AudioSource>() : nullptr;
        if (source == nullptr) {
            throw engine::Error(
                "level build: the gameplay scene has no active \"bgSound\" audio source");
        }
        source->volume = 0.5f;
    }
    GameManager& state = GameManager::Instance();
    state.checkPointCounter = 0;
    state.targetDead = false;
    app().require<engine::AudioSystem>().setPaused(false);
    IsNextLevelLoaded = false;
    if (gameConstants::showAds() && adService() != nullptr) {
        adService()->HideBanner();
    }
    playAnim = false;
}

// ---- Power-ups and per-frame rules ----

engine::Task gameControler::ActivePower() {
    co_await engine::wait(30.0f);
    GameManager& state = GameManager::Instance();
    if (Powers.empty() || state.gennextpower) {
        co_return;
    }
    // Free mode can run before any campaign level was ever stored: then there is no table of
    // spawn points to use. A stored level without spawn points is a broken level build.
    const int level = storedIndex(gameConstants::currentLevel);
    if (level < 0 || level >= campaignLevelCount) {
        co_return;
    }
    engine::GameObject& spawns =
        required(tableEntry(powerPoses, level, "powerPoses"), "a powerPoses entry");
    if (spawns.childCount() == 0) {
        throw engine::Error("level build: powerPoses entry " + std::to_string(level) + " (\"" +
                            spawns.name() + "\") has no spawn point");
    }
    state.gennextpower = true;
    const auto& spots = spawns.children();
    engine::GameObject* spot =
        spots[static_cast<size_t>(random().range(0, static_cast<int>(spots.size())))];
    const auto& recipe =
        Powers[static_cast<size_t>(random().range(0, static_cast<int>(Powers.size())))];
    scene().instantiate(*recipe, spot->transform().position(), glm::quat(1, 0, 0, 0));
}

void gameControler::ChangeBehaviour() {
    log().debug("ChangeBehaviourFunction");
    const std::string& power = GameManager::Instance().power;
    if (power == "slip") {
        setBehaviourPreset(slipperyPreset);
        showBar(slipImage, true);
        powerInUse = true;
    } else if (power == "slowdown") {
        LevelEnemies* set = currentEnemySet();
        if (set == nullptr) {
            return;
        }
        setMaxSpeed(*set, set->slowSpeed);
        if (!set->eachLevelEnemies.empty()) {
            showBar(slowImage, true);
            powerInUse = true;
        }
    }
}

void gameControler::update() {
    if (powerInUse) {
        applyPowerTimer();
    }
    const GameManager& state = GameManager::Instance();
    if (state.carrierMode) {
        applyEnemyCounterRule(
            tableEntry(levelEnemies, storedIndex(gameConstants::currentLevel), "levelEnemies"));
    } else if (state.freeMode) {
        applyEnemyCounterRule(tableEntry(levelEnemies, freeModeSet, "levelEnemies"));
    } else {
        applyFootballRules();
    }
}

void gameControler::applyPowerTimer() {
    CurrentPowerTime -= time().deltaTime;
    fillBar(slipImage, CurrentPowerTime / totalPowerTime);
    fillBar(slowImage, CurrentPowerTime / totalPowerTime);
    if (CurrentPowerTime <= 0.0f) {
        endTimedPower();
    }
}

void gameControler::endTimedPower() {
    GameManager& state = GameManager::Instance();
    powerInUse = false;
    state.gennextpower = false;
    startCoroutine(ActivePower());
    CurrentPowerTime = totalPowerTime;
    showBar(slipImage, false);
    showBar(slowImage, false);
    fillBar(slipImage, 1.0f);
    fillBar(slowImage, 1.0f);
    if (!state.carrierMode && !state.freeMode) {
        return;
    }
    const LevelEnemies* set = currentEnemySet();
    if (set != nullptr) {
        setMaxSpeed(*set, set->levelSpeed);
    }
    state.power.clear();
    setBehaviourPreset(slipperyPreset);
    if (engine::GameObject* car = playerCar()) {
        if (auto* highlighter = car->getComponentInChildren<handleHighlighter>()) {
            highlighter->removeHighlighter();
        }
    }
    restoreGround();
}

void gameControler::restoreGround() {
    const bool campaign = GameManager::Instance().carrierMode;
    const int level = stored(gameConstants::currentLevel);
    const int meshIndex = campaign ? storedIndex(gameConstants::currentLevel) : freeModeSet;
    const int materialIndex = campaign ? normalGroundMaterial(level) : groundMat::ground4;
    required(tableEntry(groundMeshes, meshIndex, "groundMeshes"), "a groundMeshes entry")
        .setMaterial(tableEntry(groundMats, materialIndex, "groundMats"));
}

void gameControler::applyEnemyCounterRule(const LevelEnemies& set) {
    const int enemies = static_cast<int>(set.eachLevelEnemies.size());
    const int destroyed = GameManager::Instance().enemyCounter;
    setText(targetText, std::to_string(destroyed) + "/" + std::to_string(enemies));
    // Reaching the set size wins, also when two cars are counted in one frame and step past it.
    if (destroyed >= enemies && !once && !gameOver && !gameWin) {
        once = true;
        gameWin = true;
        hideControls();
        invoke("gameWinFunc", 3.0f);
    }
}

void gameControler::applyFootballRules() {
    const GameManager& state = GameManager::Instance();
    setText(AIGoalsText, std::to_string(state.enemyGoals));
    setText(playerGoalsText, std::to_string(state.playerGoals));
    if (Timer < 1.0f) {
        if (!starttime) {
            return;
        }
        starttime = false;
        stopAICarAtEnd();
        if (state.playerGoals > state.enemyGoals && !gameWin && !gameOver) {
            gameWin = true;
            invoke("gameWinFunc", 3.0f);
        }
        if (state.playerGoals <= state.enemyGoals && !gameWin && !gameOver) {
            gameOver = true;
            invoke("gameOverFunc", 3.0f);
        }
    }
    if (starttime) {
        Timer -= time().deltaTime;
        const int minutes = static_cast<int>(std::floor(Timer / 60.0f));
        const int seconds = static_cast<int>(std::floor(std::fmod(Timer, 60.0f)));
        char label[32];
        std::snprintf(label, sizeof label, "%02d:%02d", minutes, seconds);
        setText(timetxt, label);
    }
}

// ---- Results and buttons ----

void gameControler::showPopup(int index, bool shown) {
    required(tableEntry(popUps, index, "popUps"), "a popUps entry").setActive(shown);
}

void gameControler::showInterstitialIfWanted() {
    if (gameConstants::showAds() && adService() != nullptr) {
        adService()->ShowInterstitial();
        adService()->LoadInterstitial();
    }
}

void gameControler::clickIfWanted() {
    if (gameConstants::playBgSound()) {
        gameConstants::playBtnSound();
    }
}

void gameControler::setGameOver() {
    invoke("gameOverFunc", 1.0f);
}

void gameControler::gameOverFunc() {
    if (gamePause || gameWin) {
        return;
    }
    if (gameOver) {
        showPopup(popup::levelFailed, true);
    } else if (timeOver) {
        showPopup(popup::timeOver, true);
    }
    hideControls();
    invoke("showResultAd", 0.5f);
}

void gameControler::showResultAd() {
    showInterstitialIfWanted();
    time().timeScale = 0.0f;
}

void gameControler::gameWinFunc() {
    if (gamePause || gameOver || timeOver || !gameWin) {
        return;
    }
    GameManager& state = GameManager::Instance();
    if (state.countRates <= 1) {
        ++state.countRates;
    } else if (stored(gameConstants::rateText) == 1) {
        showPopup(popup::rateUs, true);
    }
    hideControls();
    storeResult();
    app().require<engine::AudioSystem>().setPaused(true);
    showInterstitialIfWanted();
    if (state.rocketLeagueMode && leaderBoardHandler::Instance() != nullptr) {
        leaderBoardHandler::Instance()->AddScoreInLeaderBoard();
    }
}

// The result of a level (the unlock, the flags, the coins) is stored whole or not at all: a store
// that fails half-way (a full disk) must not unlock the next level without paying for this one.
void gameControler::storeResult() {
    try {
        gameConstants::store().transaction([this] {
            IncreaseLevel();
            activeStars();
        });
    } catch (const engine::StoreError& error) {
        log().error(std::string("the level's result could not be stored: ") + error.what());
        throw;
    }
}

void gameControler::IncreaseLevel() {
    const GameManager& state = GameManager::Instance();
    engine::SettingsStore& store = gameConstants::store();
    auto unlockNext = [&](std::string_view currentKey, std::string_view highestKey,
                          size_t levelCount) {
        const int highest = store.getInt(highestKey);
        if (store.getInt(currentKey) == highest && highest < static_cast<int>(levelCount)) {
            store.setInt(highestKey, highest + 1);
        }
    };
    if (state.carrierMode) {
        unlockNext(gameConstants::currentLevel, gameConstants::Level, gameLevels.size());
    } else if (state.freeMode) {
        unlockNext(gameConstants::freeModeCurrentLevel, gameConstants::freeModeLevel,
                   freeModeGameLevels.size());
    } else if (state.rocketLeagueMode) {
        if (leaderBoardHandler::Instance() != nullptr) {
            leaderBoardHandler::Instance()->ShowLeaderboards();
        }
        unlockNext(gameConstants::rocketModeCurrentLevel, gameConstants::rocketModeLevel,
                   rocketLeagueGameLevels.size());
    }
    store.setInt(gameConstants::levelPassed, 2);
    showWinPopup();
}

void gameControler::showWinPopup() {
    const int level = stored(gameConstants::currentLevel);
    const bool moreLevels = level >= 1 && level < static_cast<int>(gameLevels.size());
    showPopup(moreLevels ? popup::levelComplete : popup::finalWin, true);
    required(tableEntry(unlockPopups, 0, "unlockPopups"), "unlockPopups entry 0").setActive(false);
}

void gameControler::showReward(int value) {
    for (int index : {0, 1}) {
        required(tableEntry(rewardText, index, "rewardText"), "a rewardText entry").text =
            std::to_string(value);
    }
}

void gameControler::activeStars() {
    showReward(campaignReward);
    startCoroutine(addScoreSlowly(campaignReward));
    gameConstants::updateCurrency(campaignReward);
}

engine::Task gameControler::addScoreSlowly(int reward) {
    co_await engine::wait(0.001f);
    score += 10;
    showReward(score);
    if (score < reward) {
        startCoroutine(addScoreSlowly(reward));
    }
}

void gameControler::pauseGame1() {
    if (gameWin || gamePause || gameOver || timeOver) {
        return;
    }
    clickIfWanted();
    gamePause = true;
    hideControls();
    starttime = false;
    showPopup(popup::pause, true);
    app().require<engine::AudioSystem>().setPaused(true);
    time().timeScale = 0.0f;
}

void gameControler::resumeGame() {
    if (!gamePause || timeOver || gameOver) {
        return;
    }
    showPopup(popup::pause, false);
    gamePause = false;
    app().require<engine::AudioSystem>().setPaused(false);
    showControls();
    starttime = true;
    time().timeScale = 1.0f;
    clickIfWanted();
}

void gameControler::restart() {
    time().timeScale = 1.0f;
    clickIfWanted();
    app().scenes().load(scene().buildIndex());
}

void gameControler::nextLevel() {
    gameConstants::playBtnSound();
    time().timeScale = 1.0f;
    if (IsNextLevelLoaded) {
        return;
    }
    IsNextLevelLoaded = true;
    engine::SettingsStore& store = gameConstants::store();
    store.setInt(gameConstants::nextPressed, 2);
    // The highest int stays itself (no such level either way) instead of wrapping around.
    const int current = store.getInt(gameConstants::currentLevel);
    store.setInt(gameConstants::currentLevel,
                 current < std::numeric_limits<int>::max() ? current + 1 : current);
    app().scenes().load(scene().buildIndex());
}

void gameControler::menuBtn() {
    clickIfWanted();
    showPopup(popup::loading, true);
    showInterstitialIfWanted();
    app().scenes().load(0);
}

void gameControler::rateUs() {
    clickIfWanted();
    gameConstants::store().setInt(gameConstants::rateText, 2);
    GameManager::Instance().countRates = 0;
    if (adService() != nullptr) {
        adService()->RateUs();
    }
    showPopup(popup::rateUs, false);
}

void gameControler::notRate() {
    clickIfWanted();
    GameManager::Instance().countRates = 0;
    showPopup(popup::rateUs, false);
}

void gameControler::timezero() {
    time().timeScale = 0.0f;
}

}  // namespace game
