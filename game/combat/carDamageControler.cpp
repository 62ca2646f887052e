/*
 * Handles whole-car collisions with enemy cars. onCollisionEnter filters the contact, then takeHit
 * charges this car for the enemy's speed and dealHit charges the enemy for this car's speed, so
 * one collision can hurt both. A car found dead at the time of a hit is not charged again: the
 * player's loss or the enemy's retirement follows instead. While the level's powerInUse is set, a
 * fast hit also slows the game, and a delayed correctTimeScale restores it. Car football turns the
 * collision handling off.
 */
#include "game/combat/carDamageControler.h"

#include "engine/physics/Collider.h"
#include "engine/vehicle/VehicleController.h"
#include "game/combat/carHealth.h"
#include "game/combat/combat_shared.h"
#include "game/level/level_tables.h"
#include "game/play/gameControler.h"
#include "game/state/GameManager.h"

namespace game {

namespace {

constexpr const char* self = "carDamageControler";

// A car without a controller counts as standing still, so it cannot pass a slow-motion threshold.
float ownSpeed(const engine::GameObject& car) {
    const auto* controller = car.getComponent<engine::VehicleController>();
    return controller != nullptr ? speedOf(*controller) : 0.0f;
}

}  // namespace

void carDamageControler::describe(engine::TypeBuilder<carDamageControler>& type) {
    type.name("carDamageControler")
        .field("enemyCurrentLevelDamageRate", &carDamageControler::enemyCurrentLevelDamageRate)
        .method("PlayerGameOver", &carDamageControler::PlayerGameOver)
        .method("checkToActivateNextAICar", &carDamageControler::checkToActivateNextAICar)
        .method("correctTimeScale", &carDamageControler::correctTimeScale);
}

// The rate is read once, for the level current at start. In car football it is left untouched, as
// no collision uses it there.
void carDamageControler::start() {
    if (GameManager::Instance().rocketLeagueMode) {
        return;
    }
    enemyCurrentLevelDamageRate = tableEntry(levelControler(self).EnemyDamagesRate,
                                             currentLevelIndex(), "gameControler.EnemyDamagesRate");
}

void carDamageControler::onCollisionEnter(const engine::Collision& collision) {
    if (GameManager::Instance().rocketLeagueMode || collision.gameObject == nullptr) {
        return;
    }
    const engine::GameObject& other = *collision.gameObject;
    engine::VehicleController* enemyCar = controllerOf(other);
    if (enemyCar == nullptr || !enemyCar->gameObject().compareTag("Enemy")) {
        return;
    }
    // controllerOf may find the controller on another object, but takeHit dereferences the one on
    // the reported object without a check, so it must exist there.
    if (other.getComponent<engine::VehicleController>() == nullptr) {
        return;
    }
    gameControler* level = levelInPlay(log(), self);
    if (level == nullptr) {
        return;
    }
    takeHit(other, *level);
    dealHit(other, *level);
    if (level->powerInUse) {
        makeSlowMoEffect(enemyCar->gameObject());
    }
}

void carDamageControler::takeHit(const engine::GameObject& enemy, gameControler& level) {
    const auto& enemyCar = *enemy.getComponent<engine::VehicleController>();
    // The limit itself is excluded: at exactly 3 km/h the enemy does no damage.
    if (speedOf(enemyCar) <= minimumHitSpeed) {
        return;
    }
    carHealth* health = getComponent<carHealth>();
    if (health == nullptr) {
        reportOnce(log(), "carDamageControler on \"" + gameObject().path() +
                              "\": the car has no carHealth; it takes no damage");
        return;
    }
    // Life is tested before the deduction, so one collision either costs health or ends the level,
    // not both. The hit that uses up the health leaves the car in play until a later hit finds it
    // dead. A level already won is not turned into a loss.
    if (health->alive()) {
        health->currentHealth -= speedRatio(enemyCar) * enemyCurrentLevelDamageRate;
    } else if (!level.gameWin) {
        PlayerGameOver();
    }
}

void carDamageControler::dealHit(const engine::GameObject& enemy, gameControler& level) {
    const auto* ownCar = getComponent<engine::VehicleController>();
    if (ownCar == nullptr || speedOf(*ownCar) <= minimumHitSpeed) {
        return;
    }
    carHealth* enemyHealth = healthOf(enemy);
    if (enemyHealth == nullptr) {
        return;
    }
    if (enemyHealth->alive()) {
        // The damage comes from the table entry of the selected car and is scaled by this car's
        // speed, not by the enemy's.
        const float damage =
            tableEntry(level.carcontroler.carDamages, GameManager::Instance().CarNumber,
                       "gameControler.carcontroler.carDamages");
        enemyHealth->currentHealth -= speedRatio(*ownCar) * damage;
    } else if (engine::VehicleController* enemyCar = controllerOf(enemy)) {
        retireEnemyCar(level, enemyCar->gameObject());
    }
}

void carDamageControler::deactivateEnemyAI(engine::GameObject& car) {
    if (gameControler* level = levelInPlay(log(), self)) {
        retireEnemyCar(*level, car);
    }
}

void carDamageControler::checkToActivateNextAICar() {
    if (gameControler* level = levelInPlay(log(), self)) {
        releaseNextParkedCar(*level);
    }
}

void carDamageControler::PlayerGameOver() {
    if (gameControler* level = levelInPlay(log(), self)) {
        playerLoses(*level);
    }
}

void carDamageControler::makeSlowMoEffect(engine::GameObject& enemyCar) {
    gameControler* level = levelInPlay(log(), self);
    const engine::GameObject* player = level != nullptr ? level->playerCar() : nullptr;
    const float playerSpeed = player != nullptr ? ownSpeed(*player) : 0.0f;
    // One fast car is enough: a player at 25 km/h with a standing enemy qualifies, while 15 and 8
    // km/h do not.
    if (playerSpeed > slowMoPlayerSpeed || ownSpeed(enemyCar) > slowMoEnemySpeed) {
        if (slowTheGame(time(), slowMoScale)) {
            // The delay runs in slowed game time: 0.2 seconds at scale 0.2 last about one real
            // second. Only a call for which slowTheGame returned true schedules the restore.
            invoke("correctTimeScale", slowMoLength);
        }
    }
}

void carDamageControler::correctTimeScale() {
    restoreGameSpeed(time());
}

void carDamageControler::onDestroy() {
    // A pending restore marks a burst this component started; without one, the time scale is not
    // touched.
    if (isInvoking("correctTimeScale")) {
        correctTimeScale();
    }
}

}  // namespace game
