#pragma once

#include <memory>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/engine.h"

namespace engine {
class Collider;
class VehicleController;
}  // namespace engine

namespace game {

class carDamageControler;
class carHealth;
class gameControler;
struct LevelEnemies;

// Look-ups shared by the combat components. A car is found from any of its parts: its health
// record and its vehicle controller are the nearest ones at or above the touching object.

carHealth* healthOf(const engine::GameObject& part);
engine::VehicleController* controllerOf(const engine::GameObject& part);

// The object that stands for the car a collider belongs to: the owner of its body, or the
// collider's own object when it has none. Cars sit under grouping objects in the scenes, so the
// top of the hierarchy would never carry the car's tag.
engine::GameObject& carRootOf(const engine::Collider& collider);

// The level controller; an Error naming `who` when the scene has none.
gameControler& levelControler(std::string_view who);

// The carDamageControler of the player's current car; an Error naming `who` when the car is
// missing or carries none.
carDamageControler& playerDamageControler(std::string_view who);

// The enemy entry of the stored campaign level, which also serves the free mode. A stored level
// below 1 (free mode before any campaign level was chosen) reads the first level's entry.
LevelEnemies& currentLevelEntry(gameControler& level);
// The entry index that currentLevelEntry reads, for the other per-level tables.
int currentLevelIndex();

// Reported speed of a controller, km/h.
float speedOf(const engine::VehicleController& controller);
// speed / maxSpeed, the share of a full-speed hit; a car without a top speed counts as full.
float speedRatio(const engine::VehicleController& controller);

// A copy of the level's death effect as a child of `car`, one unit above its origin.
void spawnDeathEffect(gameControler& level, engine::GameObject& car);

// The on-screen damage flash: a copy of the level's indicator on the first game canvas, at the
// world origin. It removes itself (destDamageImage).
void showDamageIndicator(gameControler& level);

// A hazard touches a car (barrier or fire): a live car loses the level's hazard amount and the
// player sees the damage indicator; a dead player car loses the level; a dead enemy car (when
// one was found) is retired.
void hurtByHazard(std::string_view who, carHealth& health, bool player,
                  engine::GameObject* enemyCar);

// A boost pickup taken: the scene's "CollectSound" plays and the pickup is switched off.
void collectBoost(engine::GameObject& pickup, std::string_view who);

}  // namespace game
