/*
 * Holds the rules the combat components share: finding a car from a collider, applying hazard
 * damage, ending a car and changing the game speed. A hazard hit goes through hurtByHazard, which
 * lowers health while the car is alive and otherwise passes it to playerLoses or retireEnemyCar.
 * Retiring an enemy also releases the next parked car, using the position kept in GameManager.
 * Set-up faults throw, while a contact in a scene without a level controller is logged once and
 * ignored.
 */
#include "game/combat/combat_shared.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Canvas.h"
#include "engine/vehicle/VehicleController.h"
#include "game/combat/carHealth.h"
#include "game/level/car_parking.h"
#include "game/level/level_slots.h"
#include "game/level/level_tables.h"
#include "game/play/gameControler.h"
#include "game/state/GameManager.h"
#include "game/state/gameConstants.h"

namespace game {

namespace {

// The indicator is a recipe: every hit gets a fresh copy.
engine::GameObject* spawnIndicator(engine::Scene& scene,
                                   const std::shared_ptr<engine::ObjectTemplate>& recipe) {
    if (!recipe) {
        throw engine::Error("level build: gameControler.damage2 is not set");
    }
    return &scene.instantiate(*recipe);
}

}  // namespace

carHealth* healthOf(const engine::GameObject& part) {
    return part.getComponentInParent<carHealth>();
}

engine::VehicleController* controllerOf(const engine::GameObject& part) {
    return part.getComponentInParent<engine::VehicleController>();
}

engine::GameObject& carRootOf(const engine::Collider& collider) {
    // A part volume attached to the car's body resolves to the body's object, so all such
    // colliders of one car give the same root and can be compared by address.
    if (engine::Rigidbody* body = collider.attachedRigidbody()) {
        return body->gameObject();
    }
    return collider.gameObject();
}

gameControler& levelControler(std::string_view who) {
    gameControler* level = gameControler::Instance();
    if (level == nullptr) {
        throw engine::Error(std::string(who) + ": the scene has no level controller");
    }
    return *level;
}

gameControler* levelInPlay(engine::Log& log, std::string_view who) {
    gameControler* level = gameControler::Instance();
    if (level == nullptr) {
        reportOnce(log, std::string(who) + ": the scene has no level controller; ignored");
    }
    return level;
}

void reportOnce(engine::Log& log, std::string_view text) {
    // The log itself is the memory of what was reported. Texts that include an object's path are
    // therefore warned about separately for each object.
    if (!log.contains(text)) {
        log.warning(text);
    }
}

namespace {

// The enemy set whose parked cars are released one by one, or null in football.
LevelEnemies* releasingSet(gameControler& level) {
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

// The car's part volumes leave play with it: a retired car takes no more part damage.
void untagParts(engine::GameObject& car) {
    for (engine::GameObject* child : car.children()) {
        if (child->compareTag("Enemy")) {
            child->setTag("Untagged");
        }
        untagParts(*child);
    }
}

}  // namespace

void retireEnemyCar(gameControler& level, engine::GameObject& car) {
    // Only a car still hunting is retired: a second retirement would count it twice.
    if (!car.compareTag("Enemy")) {
        return;
    }
    // The first child is picked and hidden before the death effect is attached, so the effect
    // can't be the child that gets switched off.
    setCarDrive(car, false);
    if (engine::GameObject* first = car.child(0)) {
        first->setActive(false);
    }
    // Clearing the root's tag is what makes the guard above reject a second call for this car.
    car.setTag("Untagged");
    untagParts(car);
    spawnDeathEffect(level, car);
    GameManager::Instance().enemyCounter += 1;
    releaseNextParkedCar(level);
}

void releaseNextParkedCar(gameControler& level) {
    const LevelEnemies* set = releasingSet(level);
    if (set == nullptr) {
        return;
    }
    // nextAICarNumber lives in GameManager, so each call continues where the previous one stopped.
    GameManager& state = GameManager::Instance();
    const auto& cars = set->eachLevelEnemies;
    // A set with fewer than three entries releases nothing here.
    if (cars.size() < 3) {
        return;
    }
    while (hasEntry(cars, state.nextAICarNumber)) {
        engine::GameObject* car = cars[static_cast<size_t>(state.nextAICarNumber)].get();
        // The number advances before the null test, so a missing car can't hold up the loop. With
        // 3 stored and entry 3 gone, the number becomes 4, the log names 4 - 1 = 3, and entry 4 is
        // released, leaving 5 for the next call.
        state.nextAICarNumber += 1;
        if (car == nullptr) {
            level.log().warning("parked enemy car " + std::to_string(state.nextAICarNumber - 1) +
                                " is gone; the next one is released");
            continue;
        }
        // Free mode also has to switch the car's object on before releasing it; in the other mode
        // only releaseCar acts on it.
        if (state.freeMode) {
            car->setActive(true);
        }
        releaseCar(*car);
        return;
    }
}

void playerLoses(gameControler& level) {
    // The loss is already under way: running it again would repeat the popup and the ad.
    if (level.gameOver) {
        return;
    }
    // gameOver is set before the effect and setGameOver, so another call made from then on returns
    // at the guard. After a win the flag stays clear and setGameOver is skipped.
    if (!level.gameWin) {
        level.gameOver = true;
    }
    if (engine::GameObject* car = level.playerCar()) {
        spawnDeathEffect(level, *car);
    }
    if (!level.gameWin) {
        level.setGameOver();
    }
    level.log().debug("PlayerGame Over");
}

int currentLevelIndex() {
    const int stored = gameConstants::store().getInt(gameConstants::currentLevel);
    // Stored levels count from 1 and table entries from 0: level 3 reads entry 2, while levels 1,
    // 0 and below all read entry 0.
    return stored < 1 ? 0 : stored - 1;
}

LevelEnemies& currentLevelEntry(gameControler& level) {
    return tableEntry(level.levelEnemies, currentLevelIndex(), "gameControler.levelEnemies");
}

float speedOf(const engine::VehicleController& controller) {
    return controller.speed;
}

float speedRatio(const engine::VehicleController& controller) {
    // A speed of 60 with a top speed of 120 gives 0.5. Testing maxSpeed first also avoids dividing
    // by zero.
    return controller.maxSpeed > 0.0f ? controller.speed / controller.maxSpeed : 1.0f;
}

void spawnDeathEffect(gameControler& level, engine::GameObject& car) {
    if (!level.deathParticle) {
        throw engine::Error("level build: gameControler.deathParticle is not set");
    }
    // As a child of the car the effect moves with it, and the offset below is measured in the
    // car's own space.
    engine::GameObject& effect = car.scene().instantiate(*level.deathParticle, &car);
    effect.transform().setLocalPosition({0.0f, 1.0f, 0.0f});
}

void showDamageIndicator(gameControler& level) {
    engine::GameObject* indicator = spawnIndicator(level.scene(), level.damage2);
    if (indicator == nullptr) {
        return;
    }
    engine::Canvas& controls =
        required(tableEntry(level.gameCanvas, canvas::controls, "gameControler.gameCanvas"),
                 "gameControler.gameCanvas[controls]");
    indicator->setParent(&controls.gameObject(), true);
    // Placed after parenting, so the world position holds whatever the canvas's own offset is.
    indicator->transform().setPosition({0.0f, 0.0f, 0.0f});
}

void hurtByHazard(gameControler& level, carHealth& health, bool player,
                  engine::GameObject* enemyCar) {
    const LevelEnemies& amounts = currentLevelEntry(level);
    // Life is tested before the damage, so the hit that empties the health doesn't end the car;
    // the next contact does. With 5 health and an amount of 20, the first hit leaves -15 and the
    // second goes to the branches below.
    if (health.alive()) {
        health.currentHealth -=
            player ? amounts.playerDamageByBarrier : amounts.enemyDamageByBarrier;
        if (player) {
            showDamageIndicator(level);
        }
    } else if (player) {
        playerLoses(level);
    } else if (enemyCar != nullptr) {
        retireEnemyCar(level, *enemyCar);
    }
}

void collectBoost(engine::GameObject& pickup, std::string_view who) {
    engine::GameObject* sound = pickup.scene().find("CollectSound");
    if (auto* source = sound != nullptr ? sound->getComponent<engine::AudioSource>() : nullptr) {
        source->play();
    } else {
        reportOnce(pickup.scene().app().log(),
                   std::string(who) + " on \"" + pickup.path() +
                       "\": no active \"CollectSound\" audio source in the scene");
    }
    pickup.setActive(false);
}

bool slowTheGame(engine::Time& time, float scale) {
    // A scale of exactly zero means frozen. The false result tells the caller that no slow motion
    // began.
    if (time.timeScale == 0.0f) {
        return false;
    }
    time.timeScale = scale;
    return true;
}

void restoreGameSpeed(engine::Time& time) {
    // Whatever non-zero scale is running, the game returns to 1 and not to an earlier value.
    if (time.timeScale != 0.0f) {
        time.timeScale = 1.0f;
    }
}

}  // namespace game
