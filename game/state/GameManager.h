#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/types.h"

namespace game {

// The game state record: the menu choices and the running counters of the level being played,
// carried across scene loads for the whole run. Nothing in it is stored persistently.
class GameManager {
public:
    static void describe(engine::TypeBuilder<GameManager>& type);

    // The record of the current App, made with its creation values on first use.
    static GameManager& Instance();

    // Choices made in the menus.
    bool carrierMode = false;
    bool freeMode = false;
    bool rocketLeagueMode = false;
    int CarNumber = 1;
    int shirtColor = 0;
    int gunNum = 1;
    int controlerNumber = 1;
    bool CarRacing = false;

    // Counters and state of the level being played.
    int enemyCounter = 0;
    int nextAICarNumber = 2;
    int playerGoals = 0;
    int enemyGoals = 0;
    std::string power;
    bool gennextpower = false;
    int countRates = 0;
    int checkPointCounter = 0;
    glm::vec3 hoverBoardRespawnPos{0.0f};
    bool checkPointHit = false;
    glm::vec3 monsterTruckRespawnPos{0.0f};
    glm::vec3 monsterTruckRespawnRot{0.0f};
    int gameChances = 0;
    bool targetDead = false;
    bool FadeProcess = false;

    // Tuning values.
    float maxEnemyCarDamage = 4.0f;
    float maxPlayerCarDamage = 2.0f;
    float threatBarLimit = 0.4f;
    bool firsttimetag = true;
    bool showtag = false;
};

}  // namespace game
