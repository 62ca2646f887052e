#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/engine.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {

class fadingProcess;

// The player's cars and what goes with them.
struct CarControler {
    static void describe(engine::TypeBuilder<CarControler>& type);

    engine::Ref<engine::Slider> speedSlider;
    std::vector<engine::Ref<engine::GameObject>> playerCars;
    std::vector<float> carDamages;
    std::vector<engine::Ref<engine::GameObject>> EnemyPoses;
    std::vector<engine::Ref<engine::GameObject>> carArrows;
    std::vector<engine::Ref<engine::Renderer>> shirtMesh;
    std::vector<std::shared_ptr<engine::Material>> shirtsMat;
};

// One enemy set: a campaign level (0..14), free mode (15) or a football AI set (16..18).
struct LevelEnemies {
    static void describe(engine::TypeBuilder<LevelEnemies>& type);

    std::vector<engine::Ref<engine::GameObject>> eachLevelEnemies;
    float levelSpeed = 0.0f;
    float slowSpeed = 0.0f;
    float playerDamageByBarrier = 0.0f;
    float enemyDamageByBarrier = 0.0f;
};

// The level controller of the gameplay scene: builds the level of the chosen mode, runs the
// start sequences, the per-frame rules, the power-ups and the end of the level.
class gameControler : public engine::Behaviour<gameControler> {
public:
    static void describe(engine::TypeBuilder<gameControler>& type);

    // The controller of the open gameplay scene, or null.
    static gameControler* Instance();

    // Enemy sets after the 15 campaign levels.
    static constexpr int freeModeSet = 15;
    static constexpr int firstFootballSet = 16;

    void awake() override;
    void start() override;
    void update() override;

    // Level set-up.
    void Init();
    void resetCar();
    void changeShirt();
    void checkLimitForAICars();
    void GameStory();
    // A wave of cars for this count of destroyed enemies (the cut-scene); false when this count
    // has already brought one.
    bool requestWave(int enemyCount);
    engine::Task playAnimation();
    engine::Task counting();
    void hidegamestory();
    void generateCars(int startingPoint);
    void handleActivationOfAICars(bool activeState);
    void stopAICarAtEnd();
    void activeControlerPanel();
    void changeControler(int num);
    void hideControls();
    void showControls();
    void startGame();

    // Power-ups.
    engine::Task ActivePower();
    void ChangeBehaviour();
    // Clears the pending mark and spawns the next pickup 30 s later: after a timed power ends,
    // and after a pickup that starts none.
    void nextPowerCycle();

    // Results and buttons.
    void setGameOver();
    void gameOverFunc();
    void showResultAd();
    void gameWinFunc();
    // Stores the level's result (IncreaseLevel, activeStars) as one group of writes.
    void storeResult();
    void activeStars();
    engine::Task addScoreSlowly(int reward);
    void IncreaseLevel();
    void showWinPopup();
    void nextLevel();
    void pauseGame1();
    void resumeGame();
    void restart();
    void menuBtn();
    void rateUs();
    void notRate();
    void timezero();

    // The player's current car (element CarNumber of playerCars), or null.
    engine::GameObject* playerCar() const;
    // The enemy set of the campaign level or free mode being played, or null.
    LevelEnemies* currentEnemySet();

    // State flags.
    bool gameOver = false;
    bool gameWin = false;
    bool timeOver = false;
    bool gamePause = false;
    bool starttime = false;
    bool stopReapeat = false;
    bool playAnim = false;
    bool IsControlerEnabled = false;
    bool IsNextLevelLoaded = false;
    bool once = false;
    bool powerInUse = false;
    float totalPowerTime = 10.0f;
    float CurrentPowerTime = 0.0f;
    float Timer = 0.0f;
    int score = 0;

    // Design-time object references.
    engine::Ref<engine::GameObject> LevelsParent;
    engine::Ref<engine::GameObject> freeModeParent;
    engine::Ref<engine::GameObject> rocketLeagueParent;
    engine::Ref<engine::GameObject> gamePlayer;
    engine::Ref<engine::GameObject> Story;
    engine::Ref<engine::Text> gameCountText;
    engine::Ref<engine::Text> targetText;
    engine::Ref<engine::Text> storyText;
    engine::Ref<engine::GameObject> playerCam;
    engine::Ref<fadingProcess> fadingScript;
    engine::Ref<engine::GameObject> ball;
    engine::Ref<engine::Text> playerGoalsText;
    engine::Ref<engine::Text> AIGoalsText;
    engine::Ref<engine::Text> timetxt;
    engine::Ref<engine::AudioSource> goalSound;
    engine::Ref<engine::AudioSource> buzzerSound;
    engine::Ref<engine::AudioSource> powerUpSound;
    std::shared_ptr<engine::ObjectTemplate> goalParticles;
    std::shared_ptr<engine::ObjectTemplate> deathParticle;
    engine::Ref<engine::GameObject> AIDirection;
    engine::Ref<engine::Image> slipImage;
    engine::Ref<engine::Image> slowImage;
    engine::Ref<engine::GameObject> swipeUpTutorial;
    engine::Ref<engine::GameObject> warningMsg;
    std::shared_ptr<engine::ObjectTemplate> damage2;

    // Design-time tables.
    CarControler carcontroler;
    std::vector<LevelEnemies> levelEnemies;
    std::vector<int> levelTargets;
    std::vector<std::shared_ptr<engine::ObjectTemplate>> Enemies;
    std::vector<float> EnemyDamagesRate;
    std::vector<float> levelTime;
    std::vector<engine::Ref<engine::GameObject>> AICarPoses;
    std::vector<engine::Ref<engine::GameObject>> carrierRaceObjects;
    std::vector<engine::Ref<engine::GameObject>> rocketRaceObjects;
    std::vector<engine::Ref<engine::GameObject>> levelAnimations;
    std::vector<engine::Ref<engine::GameObject>> highLighters;
    std::vector<engine::Ref<engine::GameObject>> popUps;
    std::vector<engine::Ref<engine::Canvas>> gameCanvas;
    std::vector<engine::Ref<engine::Text>> rewardText;
    std::vector<engine::Ref<engine::GameObject>> unlockPopups;
    std::vector<std::shared_ptr<engine::ObjectTemplate>> Powers;
    std::vector<engine::Ref<engine::GameObject>> powerPoses;
    std::vector<std::shared_ptr<engine::Material>> groundMats;
    std::vector<engine::Ref<engine::Renderer>> groundMeshes;
    std::vector<engine::Ref<engine::GameObject>> levelFinalPoints;
    std::vector<engine::Ref<engine::Animator>> popupAnim;
    std::vector<engine::Ref<engine::GameObject>> healthBars;

    // Built at creation from the three parents' children.
    std::vector<engine::Ref<engine::GameObject>> gameLevels;
    std::vector<engine::Ref<engine::GameObject>> freeModeGameLevels;
    std::vector<engine::Ref<engine::GameObject>> rocketLeagueGameLevels;

private:
    void applyPowerTimer();
    void endTimedPower();
    void applyEnemyCounterRule(const LevelEnemies& set);
    void applyFootballRules();
    void showClock();
    void restoreGround();
    void showPopup(int index, bool shown);
    // Shows the steering panel's highlight of scheme `num` alone (none for an unknown number).
    void highlightScheme(int num);
    void closeSteeringPanel();
    void showReward(int value);
    void setControlsShown(bool shown);
    void showInterstitialIfWanted();
    void clickIfWanted();
    void startFootball();
    void repairStoredLevels();
    void repairStoredLevel(std::string_view key, size_t count, int lowest);

    int lastWaveCount_ = -1;
    // Whether play was running when the pause came (not during a kick-off countdown).
    bool runningBeforePause_ = true;
};

}  // namespace game
