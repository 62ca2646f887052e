#include "game/combat/combat_shared.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Canvas.h"
#include "engine/vehicle/VehicleController.h"
#include "game/combat/carDamageControler.h"
#include "game/combat/carHealth.h"
#include "game/play/gameControler.h"
#include "game/play/level_tables.h"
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

carDamageControler& playerDamageControler(std::string_view who) {
    engine::GameObject* car = levelControler(who).playerCar();
    carDamageControler* damage = car != nullptr ? car->getComponent<carDamageControler>() : nullptr;
    if (damage == nullptr) {
        throw engine::Error(std::string(who) +
                            ": the player's current car has no carDamageControler");
    }
    return *damage;
}

int currentLevelIndex() {
    const int stored = gameConstants::store().getInt(gameConstants::currentLevel);
    return stored < 1 ? 0 : stored - 1;
}

LevelEnemies& currentLevelEntry(gameControler& level) {
    return tableEntry(level.levelEnemies, currentLevelIndex(), "gameControler.levelEnemies");
}

float speedOf(const engine::VehicleController& controller) {
    return controller.speed;
}

float speedRatio(const engine::VehicleController& controller) {
    return controller.maxSpeed > 0.0f ? controller.speed / controller.maxSpeed : 1.0f;
}

void spawnDeathEffect(gameControler& level, engine::GameObject& car) {
    if (!level.deathParticle) {
        throw engine::Error("level build: gameControler.deathParticle is not set");
    }
    engine::GameObject& effect = car.scene().instantiate(*level.deathParticle, &car);
    effect.transform().setLocalPosition({0.0f, 1.0f, 0.0f});
}

void showDamageIndicator(gameControler& level) {
    engine::GameObject* indicator = spawnIndicator(level.scene(), level.damage2);
    if (indicator == nullptr) {
        return;
    }
    engine::Canvas& canvas = required(tableEntry(level.gameCanvas, 0, "gameControler.gameCanvas"),
                                      "gameControler.gameCanvas[0]");
    indicator->setParent(&canvas.gameObject(), true);
    indicator->transform().setPosition({0.0f, 0.0f, 0.0f});
}

void hurtByHazard(std::string_view who, carHealth& health, bool player,
                  engine::GameObject* enemyCar) {
    gameControler& level = levelControler(who);
    const LevelEnemies& amounts = currentLevelEntry(level);
    if (health.alive()) {
        health.currentHealth -=
            player ? amounts.playerDamageByBarrier : amounts.enemyDamageByBarrier;
        if (player) {
            showDamageIndicator(level);
        }
    } else if (player) {
        playerDamageControler(who).PlayerGameOver();
    } else if (enemyCar != nullptr) {
        playerDamageControler(who).deactivateEnemyAI(*enemyCar);
    }
}

void collectBoost(engine::GameObject& pickup, std::string_view who) {
    engine::GameObject* sound = pickup.scene().find("CollectSound");
    auto* source = sound != nullptr ? sound->getComponent<engine::AudioSource>() : nullptr;
    if (source == nullptr) {
        throw engine::Error(std::string(who) + " on \"" + pickup.path() +
                            "\": no active \"CollectSound\" audio source in the scene");
    }
    source->play();
    pickup.setActive(false);
}

}  // namespace game
