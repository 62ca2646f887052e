/*
 * Handles contacts between single car parts. onTriggerEnter looks up the damage for the two part
 * names, disarms the volume through once and calls deductHealth, which charges the enemy, then
 * this car, then tries the slow-motion burst. A car whose health is already used up is wrecked
 * instead of charged; for this car that also ends the level. Timed calls to onceFalse and
 * correctTimeScale arm the volume again and restore the game speed.
 */
#include "game/combat/carDamageHandler.h"

#include "engine/physics/Collider.h"
#include "engine/vehicle/VehicleController.h"
#include "game/combat/carHealth.h"
#include "game/combat/combat_shared.h"
#include "game/play/gameControler.h"
#include "game/state/GameManager.h"

namespace game {

namespace {

constexpr const char* self = "carDamageHandler";

bool isSidePart(const std::string& name) {
    return name == "2" || name == "3" || name == "4";
}

// A missing car or controller counts as speed 0, so callers need no null check.
float speedOfCar(const engine::GameObject* car) {
    const auto* controller =
        car != nullptr ? car->getComponent<engine::VehicleController>() : nullptr;
    return controller != nullptr ? speedOf(*controller) : 0.0f;
}

}  // namespace

void carDamageHandler::describe(engine::TypeBuilder<carDamageHandler>& type) {
    type.name("carDamageHandler")
        .field("carHealthScript", &carDamageHandler::carHealthScript)
        .field("once", &carDamageHandler::once)
        .method("onceFalse", &carDamageHandler::onceFalse)
        .method("correctTimeScale", &carDamageHandler::correctTimeScale);
}

// A part with no carHealth to charge is a setup error, so it throws here instead of failing at the
// first contact.
void carDamageHandler::start() {
    once = false;
    carHealthScript = healthOf(gameObject());
    if (!carHealthScript) {
        throw engine::Error("carDamageHandler on \"" + gameObject().path() +
                            "\": no carHealth on the part or above it");
    }
}

// Front on front costs both cars a quarter of maxEnemyCarDamage: with 40, each loses 10. Own "1"
// on "3" costs the enemy the full 40 and this car 3. Own "3" against "1" costs the enemy 3 and
// this car half of maxPlayerCarDamage. Parts "2" to "4" touching each other do nothing, and damage
// is then left unset.
bool carDamageHandler::partDamage(const std::string& own, const std::string& other,
                                  PartDamage& damage) const {
    const GameManager& state = GameManager::Instance();
    if (own == "1" && other == "1") {
        damage = {state.maxEnemyCarDamage * 0.25f, state.maxEnemyCarDamage * 0.25f};
    } else if (own == "1" && isSidePart(other)) {
        damage = {state.maxEnemyCarDamage, 3.0f};
    } else if (isSidePart(own) && other == "1") {
        damage = {3.0f, state.maxPlayerCarDamage * 0.5f};
    } else {
        return false;
    }
    return true;
}

void carDamageHandler::onTriggerEnter(engine::Collider& other) {
    const engine::GameObject& part = other.gameObject();
    if (once || !carHealthScript || !part.compareTag("Enemy")) {
        return;
    }
    PartDamage damage;
    carHealth* enemyHealth = healthOf(part);
    if (!partDamage(gameObject().name(), part.name(), damage) || enemyHealth == nullptr) {
        return;
    }
    // Set only once a contact counts, so a pairing without damage leaves the volume armed.
    once = true;
    deductHealth(*enemyHealth, carHealthScript->currentHealth, damage.toOther, damage.toOwn);
    invoke(&carDamageHandler::onceFalse, rearmDelay);
}

void carDamageHandler::deductHealth(carHealth& enemyHealth, float myHealth, float enemyDamage,
                                    float myDamage) {
    damageEnemy(enemyHealth, enemyDamage);
    damageOwnCar(myHealth, myDamage);
    makeSlowMoEffect(enemyHealth);
}

void carDamageHandler::damageEnemy(carHealth& enemyHealth, float enemyDamage) {
    // The hit that uses up the health does not wreck the car; a later hit that finds it dead does.
    if (enemyHealth.alive()) {
        enemyHealth.currentHealth -= enemyDamage;
    } else {
        wreck(enemyHealth);
    }
}

void carDamageHandler::damageOwnCar(float myHealth, float myDamage) {
    carHealth& own = *carHealthScript;
    // The new health is computed from the value read before the contact: 50 with a damage of 3 is
    // stored as 47, whatever currentHealth holds by now.
    if (myHealth > 0.0f) {
        own.currentHealth = myHealth - myDamage;
        return;
    }
    gameControler* level = levelInPlay(log(), self);
    // Once the level is won or lost, a dead own car is neither reported again nor wrecked.
    if (level == nullptr || level->gameWin || level->gameOver) {
        return;
    }
    log().debug("PlayerDead");
    level->gameOver = true;
    level->setGameOver();
    wreck(own);
}

// The car is replaced by its wreck. A car already on its way out (another part wrecked it in
// this step) is not wrecked twice. A hunting enemy's wreck frees its place as a retirement does:
// the next parked car is released, or a level whose hunters were all wrecked could never end.
void carDamageHandler::wreck(carHealth& health) {
    engine::GameObject& car = health.gameObject();
    if (car.destroyQueued()) {
        return;
    }
    if (health.Replacement) {
        // The wreck takes the car's position but not its rotation: it appears with the identity
        // rotation.
        scene().instantiate(*health.Replacement, car.transform().position(),
                            glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    } else {
        reportOnce(log(), "carHealth on \"" + car.path() + "\": Replacement is not set");
    }
    // The tag is read before the car is handed to destroy, because it decides below whether a
    // parked car is released.
    const bool hunting = car.compareTag("Enemy");
    scene().destroy(car);
    if (hunting) {
        if (gameControler* level = levelInPlay(log(), self)) {
            releaseNextParkedCar(*level);
        }
    }
}

void carDamageHandler::makeSlowMoEffect(carHealth& enemyHealth) {
    gameControler* level = levelInPlay(log(), self);
    const float playerSpeed = speedOfCar(level != nullptr ? level->playerCar() : nullptr);
    // Either car can trigger the burst: a player at 35 km/h does so alone, while 25 km/h against
    // an enemy at 55 does not. The player's speed is that of the level's player car.
    if (playerSpeed > slowMoPlayerSpeed ||
        speedOfCar(&enemyHealth.gameObject()) > slowMoEnemySpeed) {
        if (slowTheGame(time(), slowMoScale)) {
            invoke("correctTimeScale", slowMoLength);
        }
    }
}

void carDamageHandler::onceFalse() {
    once = false;
}

void carDamageHandler::correctTimeScale() {
    restoreGameSpeed(time());
}

void carDamageHandler::onDestroy() {
    // Destroying the car would otherwise drop the pending call that restores the speed. With none
    // pending, the time scale is left alone.
    if (isInvoking("correctTimeScale")) {
        correctTimeScale();
    }
}

}  // namespace game
