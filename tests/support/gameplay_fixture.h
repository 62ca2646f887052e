#pragma once

#include <string>
#include <vector>

#include "game/play/gameControler.h"
#include "tests/support/game_test.h"

namespace testing_support {

enum class PlayMode { None, Campaign, Free, Football };

struct GameplayOptions {
    PlayMode mode = PlayMode::Campaign;
    int level = 1;               // stored "currentLevel" (campaign)
    int difficulty = 1;          // stored "rocketModeCurrentLevel" (football)
    int carNumber = 1;           // GameManager::CarNumber
    int enemiesInPlayedSet = 2;  // cars in the enemy set of the played level (or free mode)
    int enemiesPerOtherSet = 2;  // cars in every other set, football sets included
    std::vector<int> levelTargets = std::vector<int>(15, 6);
    std::vector<float> levelTime{60.0f, 90.0f, 120.0f};
    float totalPowerTime = 10.0f;
    bool withPowers = true;
};

// A gameplay scene (build index 6) built in code with everything the level controller needs:
// "playerPos", "ballPos", "bgSound", "btnSound", popups 0-7, canvases 0-3, labels, the three
// level parents with their level objects, enemy sets 0-18 (cars with bodies, colliders and
// vehicle controllers, children of their level objects), six player cars, spawn points,
// templates for enemy cars, pickups and particles, ground meshes and materials. Scene 0 is an
// empty main menu. The cars stand on a static ground box, so real physics runs too.
class GameplayTest : public GameTest {
protected:
    // Sets the menu choices and stored keys for the options, registers the scenes and loads 6.
    game::gameControler& openGameplay(const GameplayOptions& options = {});
    // One frame, so that start() (the first frame) has run.
    game::gameControler& startGameplay(const GameplayOptions& options = {});

    game::gameControler& controller() { return *game::gameControler::Instance(); }
    engine::GameObject& enemy(int set, int index);
    engine::GameObject& playerCar();
    engine::GameObject& popup(int index);
    bool canvasShown(int index);

    GameplayOptions options;
};

// Builds the scene; exposed for tests that reload or build it by hand.
void buildGameplayScene(engine::Scene& scene, const GameplayOptions& options);
// A car object like the scene's cars: tag, first child "body", body, box collider, controller.
engine::GameObject& makeCar(engine::Scene& scene, const std::string& name, const std::string& tag,
                            engine::GameObject* parent);

}  // namespace testing_support
