/*
 * Builds a gameplay level for the mode held in GameManager and runs its opening. awake clears the
 * per-level counts, lists and checks the levels, then switches on the scenery, car and opponents;
 * start hides the controls and enters GameStory. GameStory leads to a wave cut-scene, a football
 * countdown or straight to play, and the first two also end in hidegamestory. Later waves enter
 * through requestWave. A missing start spot stops the build with an error, while a damaged stored
 * level number is replaced and play goes on.
 */
#include "game/play/gameControler.h"

#include <cstdint>
#include <limits>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/instance_slot.h"
#include "engine/device/DisplaySettings.h"
#include "game/level/car_parking.h"
#include "game/level/level_slots.h"
#include "game/level/level_tables.h"
#include "game/play/controller_detail.h"
#include "game/play/fadingProcess.h"
#include "game/state/GameManager.h"

// The level controller: its registration and the set-up of the level (creation, first frame,
// start sequences, waves, football countdown, steering panel).

namespace game {

using namespace controller_detail;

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

// The strings are the names by which fields and methods are found at run time, as with the timed
// calls and tween callbacks of the mission scripts. Changing one breaks its users without a
// compile error, so the spellings must stay as they are.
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

// Gives the controller that awake registered. Callers must be ready for null, since there may be
// none yet.
gameControler* gameControler::Instance() {
    return engine::currentInstance<gameControler>();
}

// CarNumber counts from 0. A number outside the list or an empty slot gives null here, whereas
// awake treats a missing chosen car as an error.
engine::GameObject* gameControler::playerCar() const {
    const int index = GameManager::Instance().CarNumber;
    return hasEntry(carcontroler.playerCars, index)
               ? carcontroler.playerCars[static_cast<size_t>(index)].get()
               : nullptr;
}

// Campaign level 3 reads set 2, and free mode has one fixed set for all its levels. Football gives
// null because its cars are spread over several sets. A missing set is also null, so callers must
// check.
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

void gameControler::awake() {
    GameManager& state = GameManager::Instance();
    // GameManager is shared beyond this level, so values left by the one before are cleared before
    // anything reads them.
    state.playerGoals = 0;
    state.enemyGoals = 0;
    state.gennextpower = false;
    // Cars 0 and 1 of a set start active and checkLimitForAICars parks those from 2 on, so 2 is
    // the first one waiting.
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
    // The panel opens on the scheme in use, chosen in the main menu or an earlier level.
    if (hasEntry(highLighters, state.controlerNumber - 1)) {
        // Schemes count from 1 and highlights from 0: scheme 1 needs entry 0.
        highlightScheme(state.controlerNumber);
    }
    playAnim = false;
    time().timeScale = 1.0f;
    powerInUse = false;

    // Init must come before the repair, which takes the lengths of the lists as its upper limits.
    // The repair in turn must come before the table reads below, which would fail on a damaged
    // level number.
    Init();
    repairStoredLevels();
    setActive(playerCam, true);
    // Unlike playerCar, this stops the build when the chosen car is missing, since no mode can be
    // played without it.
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
        // Free mode uses the same race objects as the campaign.
        for (const auto& object : carrierRaceObjects) {
            setActive(object, true);
        }
    } else if (state.rocketLeagueMode) {
        startFootball();
    }

    // Placed after the mode's own set-up, so in football too the car starts from "playerPos".
    resetCar();
    // The preset lives in an application-wide service, so a slippery one still set from earlier
    // play would carry over into this level.
    setBehaviourPreset(normalPreset);
    changeShirt();
}

// A stored level that names no level of this game (a damaged store) is stored as the first, with
// a warning, before any part of the level reads it: the run goes on on the first level.
void gameControler::repairStoredLevels() {
    const GameManager& state = GameManager::Instance();
    // The cars read the campaign's level in every mode, and read one below 1 as the first.
    const size_t campaignLevels = LevelsParent ? LevelsParent->children().size() : 0;
    // Outside the campaign there is no lower limit: a stored 0 stays 0 in free mode but becomes 1
    // in the campaign. A number above the level count is replaced in either case.
    repairStoredLevel(gameConstants::currentLevel, campaignLevels,
                      state.carrierMode ? 1 : std::numeric_limits<int>::min());
    if (state.freeMode) {
        repairStoredLevel(gameConstants::freeModeCurrentLevel, freeModeGameLevels.size(), 1);
    }
    if (state.rocketLeagueMode) {
        repairStoredLevel(gameConstants::rocketModeCurrentLevel, rocketLeagueGameLevels.size(), 1);
    }
}

// A table with no levels is broken content, which the level's build reports by name.
void gameControler::repairStoredLevel(std::string_view key, size_t count, int lowest) {
    const int value = stored(key);
    // With 15 levels and a lowest of 1, the value 15 passes while 0 and 16 are replaced. Both
    // sides are widened to a signed type because comparing a negative int with a size_t would turn
    // it into a huge number.
    if (count == 0 ||
        (value >= lowest && static_cast<int64_t>(value) <= static_cast<int64_t>(count))) {
        return;
    }
    log().warning("stored \"" + std::string(key) + "\" = " + std::to_string(value) +
                  " names no level of this game: the first is played");
    gameConstants::store().setInt(key, 1);
}

// Sets the pitch up in its waiting state: the chosen difficulty, the ball, the clock and the cars
// held in place. The clock starts running only once the countdown calls hidegamestory.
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
    // The ball starts 2 units above the spot and drops onto it.
    placeObject(required(ball, "ball"), kickOff->transform().position() + glm::vec3(0, 2, 0),
                engine::quatFromEuler(kickOff->transform().eulerAngles()));
    for (const auto& object : rocketRaceObjects) {
        setActive(object, true);
    }
    // Timer must be filled before showClock, which would otherwise show an old value.
    Timer = tableEntry(levelTime, difficulty, "levelTime");
    // The match length shows through the countdown; the label said "00:00", as at time up.
    showClock();
    setActive(tableEntry(carcontroler.carArrows, GameManager::Instance().CarNumber,
                         "carcontroler.carArrows"),
              true);
    // Every car, the player's too, waits for the countdown's "GO", as after a goal.
    handleActivationOfAICars(false);
}

// Lists the levels in the order of the parent's children, so a level's place there decides its
// number: the first child is level 1 at index 0. Lists of modes not being played stay empty. A
// missing parent also leaves its list empty, and the later table read reports that.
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

// Puts the chosen car back at the start pose, and is registered by name so it can be called again
// during play. A missing start spot is an error, but a missing car is passed over.
void gameControler::resetCar() {
    engine::GameObject* start = scene().find("playerPos");
    if (start == nullptr) {
        throw engine::Error("level build: the gameplay scene has no active object \"playerPos\"");
    }
    if (engine::GameObject* car = playerCar()) {
        // placeObject leaves the body's velocity alone, so a moving car arrives still moving.
        placeObject(*car, start->transform().position(),
                    engine::quatFromEuler(start->transform().eulerAngles()));
    }
}

// Gives each listed mesh the one material picked by shirtColor, which counts from 0. An empty mesh
// slot or a colour with no material is treated as broken content.
void gameControler::changeShirt() {
    const int colour = GameManager::Instance().shirtColor;
    for (const auto& mesh : carcontroler.shirtMesh) {
        required(mesh, "carcontroler.shirtMesh entry")
            .setMaterial(tableEntry(carcontroler.shirtsMat, colour, "carcontroler.shirtsMat"));
    }
}

// Leaves the first two opponents running and holds the rest back: in a set of five, cars 2, 3 and
// 4 are parked. The start index has to agree with the nextAICarNumber set in awake, or a car would
// be skipped or released twice.
void gameControler::checkLimitForAICars() {
    const GameManager& state = GameManager::Instance();
    LevelEnemies* set = nullptr;
    if (state.carrierMode) {
        set = &tableEntry(levelEnemies, storedIndex(gameConstants::currentLevel), "levelEnemies");
    } else if (state.freeMode) {
        set = &tableEntry(levelEnemies, freeModeSet, "levelEnemies");
    }
    // Football has no set here, and a set of one or two cars has nothing to hold back.
    if (set == nullptr || set->eachLevelEnemies.size() < 3) {
        return;
    }
    for (size_t index = 2; index < set->eachLevelEnemies.size(); ++index) {
        engine::GameObject& car = required(set->eachLevelEnemies[index], "levelEnemies car");
        parkCar(car);
        // In free mode waiting cars are hidden completely; in the campaign they stay in view,
        // parked.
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
    // This flag is what makes GameStory take the cut-scene branch instead of going straight to
    // play.
    playAnim = true;
    GameStory();
    return true;
}

// The crossroads of the opening, entered from start and requestWave and once more when a cut-scene
// ends. playAnim is tested first, so a wave takes precedence over the countdown.
void gameControler::GameStory() {
    if (playAnim) {
        startCoroutine(playAnimation());
    } else if (!GameManager::Instance().rocketLeagueMode) {
        hidegamestory();
    } else {
        setActive(Story, true);
        // Shown here because counting begins with a wait and first writes "2".
        setText(gameCountText, "3");
        startCoroutine(counting());
    }
}

// Takes 3 s from "3" to "GO", with the cars frozen until the last line.
engine::Task gameControler::counting() {
    co_await engine::wait(1.0f);
    setText(gameCountText, "2");
    co_await engine::wait(1.0f);
    setText(gameCountText, "1");
    co_await engine::wait(1.0f);
    setText(gameCountText, "GO");
    // hidegamestory does nothing while this is set, so without lowering it a countdown after a
    // goal would not restart the clock or bring back the controls.
    stopReapeat = false;
    hidegamestory();
    handleActivationOfAICars(true);
}

// Starts play once: the first call runs the clock and shows the controls, and repeats return early
// until a countdown lowers stopReapeat. A wave that ends in mid-level therefore changes nothing
// here.
void gameControler::hidegamestory() {
    if (stopReapeat) {
        return;
    }
    starttime = true;
    stopReapeat = true;
    setActive(Story, false);
    showControls();
}

// Plays the wave cut-scene for 5 s in all, with the new cars already placed behind it.
engine::Task gameControler::playAnimation() {
    setActive(tableEntry(levelAnimations, 0, "levelAnimations"), true);
    // enemyCounter is read now, at the start, so enemies lost during the cut-scene do not shift
    // the spawn points.
    generateCars(GameManager::Instance().enemyCounter);
    co_await engine::wait(3.0f);
    if (fadingProcess* fade = fadingScript.get()) {
        // The overlay is black about 0.7 s after this and has barely begun to clear when the view
        // changes 2 s later, which hides the cut.
        fade->setEnabled(true);
    }
    co_await engine::wait(2.0f);
    // Plain indexing is enough because the tableEntry call above has already checked entry 0.
    setActive(levelAnimations[0], false);
    setActive(playerCam, true);
    // Must be lowered before GameStory, or that call would start the cut-scene again and never
    // reach play.
    playAnim = false;
    GameStory();
}

// Adds up to three enemies, numbered on from startingPoint and never past the level's target. With
// a target of 7, a start of 3 creates cars 3, 4 and 5, while a start of 6 creates only car 6.
void gameControler::generateCars(int startingPoint) {
    const int target =
        tableEntry(levelTargets, storedIndex(gameConstants::currentLevel), "levelTargets");
    for (int offset = 0; offset < 3; ++offset) {
        const int index = startingPoint + offset;
        if (index >= target) {
            return;
        }
        // Checked before the draw, since an empty list leaves no index to choose.
        if (Enemies.empty()) {
            throw engine::Error("level build: Enemies holds no enemy car template");
        }
        // The upper bound is not drawn, so the index stays inside the list. Each car draws for
        // itself, and the same template can come up more than once.
        const auto& recipe =
            Enemies[static_cast<size_t>(random().range(0, static_cast<int>(Enemies.size())))];
        // The spawn point follows the enemy's number in the level, not its place in the wave, so
        // EnemyPoses needs an entry for each enemy up to the target.
        engine::GameObject& pose =
            required(tableEntry(carcontroler.EnemyPoses, index, "carcontroler.EnemyPoses"),
                     "an enemy spawn point");
        scene().instantiate(*recipe, pose.transform().position(), pose.transform().rotation());
    }
}

// Freezes the football cars when false and lets them go when true. Either way the AI cars return
// to their start poses, so the call before the countdown and the one at "GO" both leave them lined
// up.
void gameControler::handleActivationOfAICars(bool activeState) {
    for (int set = firstFootballSet; set < firstFootballSet + 3; ++set) {
        const auto& cars = tableEntry(levelEnemies, set, "levelEnemies").eachLevelEnemies;
        for (size_t index = 0; index < cars.size(); ++index) {
            engine::GameObject& car = required(cars[index], "football AI car");
            setCarDrive(car, activeState);
            // The opposite of the drive: a held car is kinematic so that nothing can push it off
            // its spot.
            setCarKinematic(car, !activeState);
            // Moving a car keeps its velocity, so it has to be stopped separately or it would roll
            // off its start pose.
            stopCarBody(car);
            // Poses go by place within a set, so AICarPoses must be at least as long as the
            // longest set.
            engine::GameObject& pose =
                required(tableEntry(AICarPoses, static_cast<int>(index), "AICarPoses"),
                         "an AI car start pose");
            placeObject(car, pose.transform().position(),
                        engine::quatFromEuler(pose.transform().eulerAngles()));
        }
    }
    // The player's car is frozen or released with the others but not moved; resetCar does that.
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

// Clears the old highlight first so that at most one stays lit.
void gameControler::highlightScheme(int num) {
    for (const auto& highlight : highLighters) {
        setActive(highlight, false);
    }
    // Only the three steering types have a highlight; any other number highlights nothing.
    if (num >= 1 && num <= 3) {
        required(tableEntry(highLighters, num - 1, "highLighters"), "a highLighters entry")
            .setActive(true);
    }
}

// Opens the steering panel over a running level. IsControlerEnabled marks it as open, so a second
// press is ignored until changeControler closes it.
void gameControler::activeControlerPanel() {
    if (gameWin || gameOver || gamePause || IsControlerEnabled) {
        return;
    }
    IsControlerEnabled = true;
    hideControls();
    showPopup(popup::steeringPanel, true);
}

// Applies the choice made in the panel and closes it. A number outside 1 to 3 leaves the steering
// type as it was, yet is still stored and closes the panel.
void gameControler::changeControler(int num) {
    if (num >= 1 && num <= 3) {
        // The steering type is the vehicle controller's, shared by every car of the run.
        app().service<engine::VehicleSettings>().mobileControl =
            static_cast<engine::MobileControl>(num);
    }
    GameManager::Instance().controlerNumber = num;
    highlightScheme(num);
    IsControlerEnabled = false;
    showPopup(popup::steeringPanel, false);
    // The level played on while the panel was open; a result or the pause hid the controls.
    if (!gameWin && !gameOver && !timeOver && !gamePause) {
        showControls();
    }
}

void gameControler::hideControls() {
    setControlsShown(false);
}

void gameControler::showControls() {
    setControlsShown(true);
}

// Switches the two driving canvases together so they cannot get out of step. A missing canvas is
// an error rather than a level without controls.
void gameControler::setControlsShown(bool shown) {
    for (int index : {canvas::controls, canvas::steering}) {
        required(tableEntry(gameCanvas, index, "gameCanvas"), "a gameCanvas entry")
            .setEnabled(shown);
    }
}

void gameControler::startGame() {
    app().require<engine::AudioSystem>().setPaused(false);
}

// Runs after awake, when the level is already in place, and begins the opening.
void gameControler::start() {
    app().require<engine::DisplaySettings>().sleepTimeout = engine::DisplaySettings::neverSleep;
    // The clock and the controls must be off before GameStory: outside football it may turn both
    // on at once, and a later reset would undo that.
    starttime = false;
    hideControls();
    GameStory();
    if (stored(gameConstants::rateText) == 0) {
        // Moves the stored value off 0 on the first level played; other values are kept.
        gameConstants::store().setInt(gameConstants::rateText, 1);
    }
    if (gameConstants::playBgSound()) {
        engine::GameObject* music = scene().find("bgSound");
        engine::AudioSource* source =
            music != nullptr ? music->getComponent<engine::AudioSource>() : nullptr;
        // The music is looked up only when it is switched on, so a scene without it fails only
        // then.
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
    // There may be no ad service, and then there is no banner to hide.
    if (gameConstants::showAds() && adService() != nullptr) {
        adService()->HideBanner();
    }
    playAnim = false;
}

}  // namespace game
