#include "game/combat/carDamageControler.h"

#include "engine/physics/Collider.h"
#include "engine/vehicle/VehicleController.h"
#include "game/combat/carHealth.h"
#include "game/combat/combat_shared.h"
#include "game/play/car_parking.h"
#include "game/play/gameControler.h"
#include "game/play/level_tables.h"
#include "game/state/GameManager.h"

namespace game {

namespace {

constexpr const char* self = "carDamageControler";

float ownSpeed(const engine::GameObject& car) {
    const auto* controller = car.getComponent<engine::VehicleController>();
    return controller != nullptr ? speedOf(*controller) : 0.0f;
}

// The enemy set whose parked cars are released one by one, or null in football.
const LevelEnemies* releasingSet(gameControler& level) {
    const GameManager& state = GameManager::Instance();
    if (state.carrierMode) {
        return &currentLevelEntry(level);
    }
    if (state.freeMode) {
        return &tableEntry(level.levelEnemies, gameControler::freeModeSet,
                           "gameControler.levelEnemies");
    }
    return nullptr;
}

}  // namespace

void carDamageControler::describe(engine::TypeBuilder<carDamageControler>& type) {
    type.name("carDamageControler")
        .field("enemyCurrentLevelDamageRate", &carDamageControler::enemyCurrentLevelDamageRate)
        .method("PlayerGameOver", &carDamageControler::PlayerGameOver)
        .method("checkToActivateNextAICar", &carDamageControler::checkToActivateNextAICar)
        .method("correctTimeScale", &carDamageControler::correctTimeScale);
}

void carDamageControler::start() {
    if (GameManager::Instance().rocketLeagueMode) {
        return;
    }
    enemyCurrentLevelDamageRate = tableEntry(levelControler(self).EnemyDamagesRate,
                                             currentLevelIndex(), "gameControler.EnemyDamagesRate");
}

carHealth& carDamageControler::ownHealth() const {
    carHealth* health = getComponent<carHealth>();
    if (health == nullptr) {
        throw engine::Error("carDamageControler on \"" + gameObject().path() +
                            "\": the car has no carHealth");
    }
    return *health;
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
    if (other.getComponent<engine::VehicleController>() == nullptr) {
        return;
    }
    gameControler& level = levelControler(self);
    takeHit(other, level);
    dealHit(other);
    if (level.powerInUse) {
        makeSlowMoEffect(enemyCar->gameObject());
    }
}

void carDamageControler::takeHit(const engine::GameObject& enemy, gameControler& level) {
    const auto& enemyCar = *enemy.getComponent<engine::VehicleController>();
    if (speedOf(enemyCar) <= minimumHitSpeed) {
        return;
    }
    carHealth& health = ownHealth();
    if (health.alive()) {
        health.currentHealth -= speedRatio(enemyCar) * enemyCurrentLevelDamageRate;
    } else if (!level.gameWin) {
        PlayerGameOver();
    }
}

void carDamageControler::dealHit(const engine::GameObject& enemy) {
    const auto* ownCar = getComponent<engine::VehicleController>();
    if (ownCar == nullptr || speedOf(*ownCar) <= minimumHitSpeed) {
        return;
    }
    carHealth* enemyHealth = healthOf(enemy);
    if (enemyHealth == nullptr) {
        return;
    }
    if (enemyHealth->alive()) {
        const float damage =
            tableEntry(levelControler(self).carcontroler.carDamages,
                       GameManager::Instance().CarNumber, "gameControler.carcontroler.carDamages");
        enemyHealth->currentHealth -= speedRatio(*ownCar) * damage;
    } else if (engine::VehicleController* enemyCar = controllerOf(enemy)) {
        deactivateEnemyAI(enemyCar->gameObject());
    }
}

void carDamageControler::deactivateEnemyAI(engine::GameObject& car) {
    // Only a car still hunting is retired: a second retirement would count it twice.
    if (!car.compareTag("Enemy")) {
        return;
    }
    if (auto* controller = car.getComponent<engine::VehicleController>()) {
        controller->canControl = false;
        controller->engineRunning = false;
    }
    if (engine::GameObject* first = car.child(0)) {
        first->setActive(false);
    }
    car.setTag("Untagged");
    spawnDeathEffect(levelControler(self), car);
    GameManager::Instance().enemyCounter += 1;
    checkToActivateNextAICar();
}

void carDamageControler::checkToActivateNextAICar() {
    const LevelEnemies* set = releasingSet(levelControler(self));
    if (set == nullptr) {
        return;
    }
    GameManager& state = GameManager::Instance();
    const auto& cars = set->eachLevelEnemies;
    if (cars.size() < 3 || !hasEntry(cars, state.nextAICarNumber)) {
        return;
    }
    engine::GameObject& car =
        required(cars[static_cast<size_t>(state.nextAICarNumber)], "a parked enemy car");
    if (state.freeMode) {
        car.setActive(true);
    }
    releaseCar(car);
    state.nextAICarNumber += 1;
}

void carDamageControler::PlayerGameOver() {
    gameControler& level = levelControler(self);
    // The loss is already under way: running it again would repeat the popup and the ad.
    if (level.gameOver) {
        return;
    }
    if (!level.gameWin) {
        level.gameOver = true;
    }
    if (engine::GameObject* car = level.playerCar()) {
        spawnDeathEffect(level, *car);
    }
    if (!level.gameWin) {
        level.setGameOver();
    }
    log().debug("PlayerGame Over");
}

void carDamageControler::makeSlowMoEffect(engine::GameObject& enemyCar) {
    const engine::GameObject* player = levelControler(self).playerCar();
    const float playerSpeed = player != nullptr ? ownSpeed(*player) : 0.0f;
    if (playerSpeed > slowMoPlayerSpeed || ownSpeed(enemyCar) > slowMoEnemySpeed) {
        time().timeScale = slowMoScale;
        invoke("correctTimeScale", slowMoLength);
    }
}

void carDamageControler::correctTimeScale() {
    time().timeScale = 1.0f;
}

void carDamageControler::onDestroy() {
    if (isInvoking("correctTimeScale")) {
        correctTimeScale();
    }
}

}  // namespace game
