#include "game/combat/powerUpScript.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "game/combat/carHealth.h"
#include "game/combat/combat_shared.h"
#include "game/level/level_slots.h"
#include "game/level/level_tables.h"
#include "game/play/gameControler.h"
#include "game/presentation/handleHighlighter.h"
#include "game/state/GameManager.h"

namespace game {

namespace {

constexpr const char* self = "powerUpScript";

constexpr int iceMaterial = groundMat::ice;
constexpr int mudMaterial = groundMat::mud;

// The ground renderer of the mode being played: the free-mode one, else the stored level's.
engine::Renderer& groundOf(gameControler& level) {
    const int index =
        GameManager::Instance().freeMode ? gameControler::freeModeSet : currentLevelIndex();
    return required(tableEntry(level.groundMeshes, index, "gameControler.groundMeshes"),
                    "a ground mesh");
}

}  // namespace

void powerUpScript::describe(engine::TypeBuilder<powerUpScript>& type) {
    type.name("powerUpScript").field("powers", &powerUpScript::powers);
}

void powerUpScript::onTriggerEnter(engine::Collider& other) {
    // Several colliders of one car can enter in the same step: the pickup is used up by the first.
    if (!gameObject().activeInHierarchy() || !carRootOf(other).compareTag("Player")) {
        return;
    }
    gameControler* level = levelInPlay(log(), self);
    if (level == nullptr) {
        return;
    }
    if (engine::AudioSource* sound = level->powerUpSound.get()) {
        sound->play();
    }
    applyPower(*level);
    // The outline marks a timed power, which takes it off when it ends, and starts the next
    // pickup's wait. A health refill starts none: the car flashed for the rest of the level and
    // no pickup came again.
    if (powers == powerType::health) {
        level->nextPowerCycle();
    } else if (engine::GameObject* car = level->playerCar()) {
        if (auto* outline = car->getComponentInChildren<handleHighlighter>()) {
            outline->addHighlighter();
        }
    }
    gameObject().setActive(false);
}

void powerUpScript::applyPower(gameControler& level) {
    switch (powers) {
        case powerType::health:
            addHealth(level);
            break;
        case powerType::slip:
            startTimedPower(level, "slip", iceMaterial, "ice");
            break;
        case powerType::slowDown:
            startTimedPower(level, "slowdown", mudMaterial, "mud");
            break;
    }
}

void powerUpScript::addHealth(gameControler& level) {
    engine::GameObject* car = level.playerCar();
    if (auto* health = car != nullptr ? car->getComponent<carHealth>() : nullptr) {
        // The cap is the game's fixed 100, not the car's own maxHealth: a car built with more
        // is brought to 100 by a pickup, as the game has always done.
        health->currentHealth = std::min(health->currentHealth + healthGain, healthCap);
    }
}

void powerUpScript::startTimedPower(gameControler& level, const char* power, int groundMaterial,
                                    const char* logLine) {
    GameManager::Instance().power = power;
    level.ChangeBehaviour();
    groundOf(level).setMaterial(
        tableEntry(level.groundMats, groundMaterial, "gameControler.groundMats"));
    log().debug(logLine);
}

}  // namespace game
