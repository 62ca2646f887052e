#pragma once

#include <memory>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/engine.h"

namespace engine {
class Collider;
class Log;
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

// The level controller; an Error naming `who` when the scene has none. For set-up only: a
// contact or a frame asks levelInPlay instead.
gameControler& levelControler(std::string_view who);

// The level controller, or null: a contact or a frame in a scene without one is a state, not an
// error, and is written to the log once.
gameControler* levelInPlay(engine::Log& log, std::string_view who);

// Writes a warning the first time this text comes up in the run's log.
void reportOnce(engine::Log& log, std::string_view text);

// Retires an enemy car still hunting (tagged "Enemy"): no control, engine off, first child
// hidden, untagged with its part volumes, death effect, counted, next parked car released.
// Anything else is left alone, so a car is never counted twice.
void retireEnemyCar(gameControler& level, engine::GameObject& car);

// Releases the next parked car of the mode's enemy set (campaign or free mode), if one is left.
// An entry that is gone (destroyed) is skipped, with a log line.
void releaseNextParkedCar(gameControler& level);

// Ends the level as lost: `gameOver`, the death effect on the player's current car (if it is
// still there), `setGameOver`. Once a loss is under way, or after a win, it does nothing more
// than the effect.
void playerLoses(gameControler& level);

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
void hurtByHazard(gameControler& level, carHealth& health, bool player,
                  engine::GameObject* enemyCar);

// A boost pickup taken: the scene's "CollectSound" plays and the pickup is switched off.
void collectBoost(engine::GameObject& pickup, std::string_view who);

// The slow-motion burst of a hard hit and its restore. A frozen game (paused, or a result on
// screen) stays frozen: a burst or a restore in the same frame would start its clock again and
// leave a lost level running with no popup. True when the game was slowed.
bool slowTheGame(engine::Time& time, float scale);
void restoreGameSpeed(engine::Time& time);

}  // namespace game
