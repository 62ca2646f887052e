/*
 * Publishes the game state record's members by name and gives access to the one record held by the
 * current App. Menus, levels and services share it through `Instance`, so a value written in one
 * scene is still there in the next. Nothing here resets the counters between levels.
 */
#include "game/state/GameManager.h"

#include "engine/core/app.h"
#include "engine/core/type_of.h"

namespace game {

// The strings are independent of the C++ identifiers, so renaming a member leaves its published
// name unchanged until the string is edited too.
void GameManager::describe(engine::TypeBuilder<GameManager>& type) {
    type.name("GameManager")
        .field("carrierMode", &GameManager::carrierMode)
        .field("freeMode", &GameManager::freeMode)
        .field("rocketLeagueMode", &GameManager::rocketLeagueMode)
        .field("CarNumber", &GameManager::CarNumber)
        .field("shirtColor", &GameManager::shirtColor)
        .field("gunNum", &GameManager::gunNum)
        .field("controlerNumber", &GameManager::controlerNumber)
        .field("CarRacing", &GameManager::CarRacing)
        .field("enemyCounter", &GameManager::enemyCounter)
        .field("nextAICarNumber", &GameManager::nextAICarNumber)
        .field("playerGoals", &GameManager::playerGoals)
        .field("enemyGoals", &GameManager::enemyGoals)
        .field("power", &GameManager::power)
        .field("gennextpower", &GameManager::gennextpower)
        .field("countRates", &GameManager::countRates)
        .field("checkPointCounter", &GameManager::checkPointCounter)
        .field("hoverBoardRespawnPos", &GameManager::hoverBoardRespawnPos)
        .field("checkPointHit", &GameManager::checkPointHit)
        .field("monsterTruckRespawnPos", &GameManager::monsterTruckRespawnPos)
        .field("monsterTruckRespawnRot", &GameManager::monsterTruckRespawnRot)
        .field("gameChances", &GameManager::gameChances)
        .field("targetDead", &GameManager::targetDead)
        .field("FadeProcess", &GameManager::FadeProcess)
        .field("maxEnemyCarDamage", &GameManager::maxEnemyCarDamage)
        .field("maxPlayerCarDamage", &GameManager::maxPlayerCarDamage)
        .field("threatBarLimit", &GameManager::threatBarLimit)
        .field("firsttimetag", &GameManager::firsttimetag)
        .field("showtag", &GameManager::showtag);
}

// Needs a current App, as there is no null result to signal its absence. Callers get a reference
// to the shared record, so their writes are seen everywhere at once.
GameManager& GameManager::Instance() {
    return engine::App::current().service<GameManager>();
}

}  // namespace game
