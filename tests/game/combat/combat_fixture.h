/*
 * Prepares the gameplay scene for combat tests and gives them short ways to reach and set up cars.
 * A test calls play() first, because it opens the scene and adds the components that health() and
 * damage() look up. contactWith() builds a collision by hand, so handlers can be called directly
 * without making bodies touch.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleController.h"
#include "game/combat/carDamageControler.h"
#include "game/combat/carHealth.h"
#include "game/play/gameControler.h"
#include "game/state/GameManager.h"
#include "tests/support/gameplay_fixture.h"

using namespace game;

namespace combat_testing {

using testing_support::GameplayOptions;
using testing_support::PlayMode;

// The gameplay scene with combat cars: the player's car carries a carHealth and a
// carDamageControler, every enemy of the played set a carHealth; every car has 100 health and a
// wreck as its Replacement. Enemies deal 10 per full-speed hit, the player's car 20.
class CombatTest : public testing_support::GameplayTest {
protected:
    static constexpr float enemyRate = 10.0f;
    static constexpr float playerRate = 20.0f;

    // The rates and components must be in place before the single frame at the end, which lets the
    // new components start with them. Calling it again within a test opens the gameplay scene
    // anew.
    gameControler& play(const GameplayOptions& chosen = {}) {
        openGameplay(chosen);
        gameControler& level = controller();
        // Every entry holds the same rate, so expected damage does not depend on the level or car
        // chosen.
        level.EnemyDamagesRate = std::vector<float>(15, enemyRate);
        level.carcontroler.carDamages = std::vector<float>(6, playerRate);
        for (const auto& car : level.carcontroler.playerCars) {
            arm(*car);
        }
        // Added to the current player car only; the other player cars get just their health.
        playerCar().addComponent<carDamageControler>();
        for (LevelEnemies& set : level.levelEnemies) {
            for (const auto& car : set.eachLevelEnemies) {
                arm(*car);
            }
        }
        frames(1);
        return level;
    }

    void arm(engine::GameObject& car) {
        auto& health = car.addComponent<carHealth>();
        health.maxHealth = 100.0f;
        health.Replacement = wreck;
    }

    // The car must already be armed, because the result of the lookup is dereferenced directly.
    static carHealth& health(engine::GameObject& car) { return *car.getComponent<carHealth>(); }
    static engine::VehicleController& drive(engine::GameObject& car) {
        return *car.getComponent<engine::VehicleController>();
    }
    // Changes only the reading on the controller, not the velocity of the body.
    static void setSpeed(engine::GameObject& car, float speed) { drive(car).speed = speed; }
    // Reports exactly the object passed in: given a child, the contact names that child and not
    // the car above it.
    static engine::Collision contactWith(engine::GameObject& other) {
        engine::Collision contact;
        contact.collider = other.getComponent<engine::Collider>();
        contact.gameObject = &other;
        return contact;
    }
    carDamageControler& damage() { return *playerCar().getComponent<carDamageControler>(); }

    // A trigger volume named `name`, tagged `tag`, on `car`.
    engine::BoxCollider& part(engine::GameObject& car, const std::string& name,
                              const std::string& tag) {
        engine::GameObject& volume = make(name, &car);
        volume.setTag(tag);
        auto& collider = volume.addComponent<engine::BoxCollider>();
        collider.isTrigger = true;
        return collider;
    }

    int wrecks() {
        int count = 0;
        for (const auto& object : app.scene().objects()) {
            // An object queued for destruction can still be in the list, so it is left out of the
            // count.
            count += object->name() == "wreck" && !object->destroyQueued() ? 1 : 0;
        }
        return count;
    }

    // One template shared by all armed cars. Its builder does nothing, so a copy is a bare object
    // that wrecks() recognises by name.
    std::shared_ptr<engine::ObjectTemplate> wreck =
        std::make_shared<engine::ObjectTemplate>("wreck", [](engine::GameObject&) {});
};

}  // namespace combat_testing
