#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/app.h"

namespace engine {
class VehicleController;
}

namespace play {

// What the bot asks of the car in one frame: pedals held and the share of full steering.
struct Pedals {
    bool throttle = false;
    bool brake = false;
    bool reverse = false;
    float steer = 0.0f;  // -1 .. 1
};

// Applies `pedals` to the player's current car through the on-screen controls, as the bot
// does; false when there is no car to drive.
bool applyPedals(engine::App& app, const Pedals& pedals);

// Drives the player's car the way a person would: through the on-screen controls (the held
// accelerate and brake buttons and the chosen steering type: buttons, wheel or tilt), once per
// frame; without them (a scene built in code) through the car controller's inputs. In the car modes
// it hunts the nearest active enemy car (an object tagged "Enemy" with a vehicle controller) and
// rams it; in football it lines up behind the ball and pushes it toward the AI's goal (tagged
// "enemyPool"). When the car is held up (slower than walking pace for a while, as after a ram) it
// backs off, swinging its nose toward the aim, and charges again. On a mission level with a route
// (the children of an object named "botRoute", in order, round and round) it drives from one
// marker to the next instead.
class DrivingBot {
public:
    bool enabled = false;

    // Sets the inputs for the coming frame and gives what it applied; does nothing (and gives
    // nothing) when switched off or without a level or a player car.
    std::optional<Pedals> drive(engine::App& app, float deltaTime);

private:
    bool aimPoint(engine::App& app, const glm::vec3& carPosition, float speed, glm::vec3& aim);
    // The objects with a vehicle controller, found again when objects come or go.
    void refreshCars(engine::Scene& scene);
    bool nearestEnemy(const glm::vec3& from, float ownSpeed, glm::vec3& aim) const;
    bool nextRouteMarker(const glm::vec3& from, glm::vec3& aim);
    Pedals steerToward(const engine::VehicleController& car, float angle, float deltaTime);

    float stuckFor_ = 0.0f;
    float reverseLeft_ = 0.0f;
    float circlingFor_ = 0.0f;
    std::vector<engine::Ref<engine::GameObject>> cars_;
    std::vector<engine::Ref<engine::GameObject>> route_;
    size_t routeIndex_ = 0;
    size_t scannedObjects_ = 0;
    const void* sceneMark_ = nullptr;
};

}  // namespace play
